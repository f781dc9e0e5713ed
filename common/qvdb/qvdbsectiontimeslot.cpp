/*
 * Packs schedule values into a pair of words and finds where a new pair belongs in a list. Each
 * value passes through Fit before it is shifted, so an oversized one cannot spill into a
 * neighbouring field.
 */
#include "qvdbsectiontimeslot.h"

#include "ilog.h"
#include "xappinfo.h"

ILog* QVDBSectionTimeslot::s_warningLog = &XAppInfo::AppLog;

uint32_t QVDBSectionTimeslot::Fit(uint32_t value, uint32_t limit, uint32_t none, char const* what)
{
    if (value < limit)
        return value;
    // kNone also fails the limit test, but it is a deliberate none and brings no warning.
    if (value != kNone && s_warningLog)
        s_warningLog->WarningF("Schedule %s %lu does not fit in its field; stored as none.", what,
                               static_cast<unsigned long>(value));
    return none;
}

uint32_t QVDBSectionTimeslot::PackFirst(uint32_t section, uint32_t room)
{
    return (Fit(section, kSectionLimit, kNoSection, "section") << 12) | Fit(room, kNoRoom, kNoRoom, "room");
}

uint32_t QVDBSectionTimeslot::PackSecond(uint32_t slot, uint32_t bell, uint32_t period)
{
    // Here each none value is also the limit: bell 4095 is refused because it would read back as
    // none.
    return (Fit(slot, kOutsideSlot, kOutsideSlot, "time slot") << 24) | (Fit(bell, kNoBell, kNoBell, "bell") << 12) |
           Fit(period, kNoPeriod, kNoPeriod, "period");
}

uint32_t QVDBSectionTimeslot::InsertPosition(uint32_t const* pairs, uint32_t count, uint32_t first,
                                             uint32_t second, bool skipDuplicate)
{
    uint32_t const slot = TimeslotIdx(second);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t const a = pairs[2 * i];
        uint32_t const b = pairs[2 * i + 1];
        if (skipDuplicate && a == first && b == second)
            return kNone;
        uint32_t const t = TimeslotIdx(b);
        // Slot 2 added to slots 1, 2, 3 gives position 2, behind its equal.
        if (slot < t && t < kOutsideSlot)
            return i;
    }
    return count;
}
