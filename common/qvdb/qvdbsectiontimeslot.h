// QVDBSectionTimeslot: the pair of words in which the student term and daily
// schedules keep one section of a time slot, and the rule that places a new
// pair in a list of pairs.
//
//   first:  section (bits 31-12, 20 bits) | room (bits 11-0, 0xFFF: none)
//   second: slot (bits 31-24; 255 marks a before- or after-school entry) |
//           bell (bits 23-12, 0xFFF: none) | period (bits 11-0, 0xFFF: none)
//
// A before- or after-school entry has the second word 0xFFFFFFFF. A value
// that does not fit its field (a section of 2^20 or more, a room, bell or
// period of 4095 or more, a regular slot of 255 or more) is stored as that
// field's "none" and a warning goes to the warning log (the application
// log by default), so that it never
// reads back as another section, room or slot. 0xFFFFFFFF passed for any
// value means none and is stored silently. Nothing here owns anything; the
// warning log belongs to whoever sets it.
#pragma once

#include <cstdint>

class ILog;

class QVDBSectionTimeslot {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    // The field values that mean none.
    static constexpr uint32_t kNoSection = 0xFFFFF;
    static constexpr uint32_t kSectionLimit = 0x100000;
    static constexpr uint32_t kNoRoom = 0xFFF;
    static constexpr uint32_t kNoBell = 0xFFF;
    static constexpr uint32_t kNoPeriod = 0xFFF;
    // The slot of a before- or after-school entry.
    static constexpr uint32_t kOutsideSlot = 255;
    // The second word of a before- or after-school entry.
    static constexpr uint32_t kOutsideSecond = 0xFFFFFFFF;

    // The words of a pair.
    static uint32_t PackFirst(uint32_t section, uint32_t room);
    static uint32_t PackSecond(uint32_t slot, uint32_t bell, uint32_t period);

    static uint32_t SectionIdx(uint32_t first) { return first >> 12; }
    static uint32_t RoomIdx(uint32_t first) { return first & 0xFFF; }
    static uint32_t TimeslotIdx(uint32_t second) { return second >> 24; }
    static uint32_t BellIdx(uint32_t second) { return (second >> 12) & 0xFFF; }
    static uint32_t PeriodIdx(uint32_t second) { return second & 0xFFF; }

    // Where a regular pair goes in a list of count pairs (pairs[2i] first
    // word, pairs[2i + 1] second word): before the first pair whose slot t
    // is greater than the new pair's slot and below 255; count when no pair
    // stops the scan. Before- and after-school entries never stop it, and
    // pairs of equal slot keep the order they were added in. With
    // skipDuplicate, a pair equal in both words met before that position
    // gives kNone: the pair is there already.
    static uint32_t InsertPosition(uint32_t const* pairs, uint32_t count, uint32_t first, uint32_t second,
                                   bool skipDuplicate);

    // The log that hears about values that do not fit: the application log
    // unless set otherwise; null drops the warnings.
    static void SetWarningLog(ILog* log) { s_warningLog = log; }
    static ILog* GetWarningLog() { return s_warningLog; }

private:
    static uint32_t Fit(uint32_t value, uint32_t limit, uint32_t none, char const* what);

    static ILog* s_warningLog;
};
