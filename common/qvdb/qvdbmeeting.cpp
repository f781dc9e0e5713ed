/*
 * Orders meetings by section, term, rotation day and period, and finds them by those four values.
 * Both lookups fill their record through MeetingKey, which must set the same fields that
 * CompareOwnerTermDayPeriod compares, so change the two together.
 */
#include "qvdbmeeting.h"

using namespace QVDBOrder;

QVDBMeeting::~QVDBMeeting() {}

int QVDBMeeting::CompareTerm(void const* a, void const* b) { return QVDBChain<Word<kTermIdx>>(a, b); }
int QVDBMeeting::CompareRotDay(void const* a, void const* b) { return QVDBChain<Word<kRotDayIdx>>(a, b); }
int QVDBMeeting::ComparePeriod(void const* a, void const* b) { return QVDBChain<Word<kPeriodIdx>>(a, b); }
int QVDBMeeting::CompareOwnerTermDayPeriod(void const* a, void const* b)
{
    return QVDBChain<Owner, Word<kTermIdx>, Word<kRotDayIdx>, Word<kPeriodIdx>>(a, b);
}

QVDBMeetingTable::QVDBMeetingTable(XDBDatabase* database, char const* tag)
    : XDBFixedRecTable(database, tag, QVDBMeeting::kFixedSize)
{
    RegisterIndexes();
}

QVDBMeetingTable::~QVDBMeetingTable() {}

#ifndef X_HANDHELD
namespace {

auto MeetingKey(uint32_t section, uint32_t term, uint32_t day, uint32_t period)
{
    // Captures by value because the parameters are gone by the time the returned lambda runs.
    // RoomIdx is not set, so a newly made meeting keeps the default QVDB_NONE.
    return [=](QVDBMeeting& r) {
        r.PutOwnerIdx(section);
        r.PutTermIdx(term);
        r.PutRotDayIdx(day);
        r.PutPeriodIdx(period);
    };
}

} // namespace

// The match is exact: a search for rotation day 2 does not return a meeting stored for every day
// (0xFFFFFFFF).
QVDBMeeting* QVDBMeetingTable::FindByOwnerTermDayPeriod(uint32_t section, uint32_t term, uint32_t day,
                                                        uint32_t period)
{
    return QVDBFind<QVDBMeeting>(Index(Idx::OTDP), GetDatabase(), MeetingKey(section, term, day, period));
}

QVDBMeeting* QVDBMeetingTable::FindOrNewByOwnerTermDayPeriod(uint32_t section, uint32_t term, uint32_t day,
                                                             uint32_t period)
{
    return QVDBFindOrNew<QVDBMeeting>(Index(Idx::OTDP), GetDatabase(), MeetingKey(section, term, day, period));
}
#endif
