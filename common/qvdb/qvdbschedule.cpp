/*
 * Compares section schedules and writes the schema of their twelve blocks. Comparison goes through
 * the base record first and then block by block, in the order the header declares them. The schema
 * functions come in pairs, one for a list of meeting cells and one for its rooms block, and a
 * macro generates both from the list's name.
 */
#include "qvdbschedule.h"

QVDBSchedule::~QVDBSchedule() {}

// The other record must be a QVDBSchedule, since the cast does not check it. A difference in the
// base part ends the comparison before any block is looked at.
int QVDBSchedule::CompareData(XDBRecord const* other) const
{
    QVDBSchedule const* o = static_cast<QVDBSchedule const*>(other);
    if (int r = XDBVariableRec::CompareData(other))
        return r;
    // Each step stores its result in r, and the || chain stops at the first nonzero one, so r
    // keeps the sign of the first difference. If all the blocks match, the last assignment leaves
    // it 0.
    int r = 0;
    (void)((r = m_BeforeTermDayMeetings.CompareData(&o->m_BeforeTermDayMeetings)) ||
           (r = m_BeforeTermDayRooms.CompareData(&o->m_BeforeTermDayRooms)) ||
           (r = m_TermDayMeetings.CompareData(&o->m_TermDayMeetings)) ||
           (r = m_TermDayRooms.CompareData(&o->m_TermDayRooms)) ||
           (r = m_AfterTermDayMeetings.CompareData(&o->m_AfterTermDayMeetings)) ||
           (r = m_AfterTermDayRooms.CompareData(&o->m_AfterTermDayRooms)) ||
           (r = m_BeforeDateTimeMeetings.CompareData(&o->m_BeforeDateTimeMeetings)) ||
           (r = m_BeforeDateTimeRooms.CompareData(&o->m_BeforeDateTimeRooms)) ||
           (r = m_DateTimeMeetings.CompareData(&o->m_DateTimeMeetings)) ||
           (r = m_DateTimeRooms.CompareData(&o->m_DateTimeRooms)) ||
           (r = m_AfterDateTimeMeetings.CompareData(&o->m_AfterDateTimeMeetings)) ||
           (r = m_AfterDateTimeRooms.CompareData(&o->m_AfterDateTimeRooms)));
    return r;
}

QVDBScheduleTable::QVDBScheduleTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag) {}

QVDBScheduleTable::~QVDBScheduleTable() {}

#ifndef X_HANDHELD
namespace {

// The schema names the two words SectionIdx and RoomIdx; an element's key
// is the room and its values are cells.
void Rooms(XXMLFile& file, char const* name)
{
    // The two words must be written between the start and end calls, which enclose them in the
    // array element.
    XDBVariableRec::SchemaMultiUInt32ArrayStart(file, name);
    XDBRecord::SchemaUInt32(file, "SectionIdx");
    XDBRecord::SchemaUInt32(file, "RoomIdx");
    XDBVariableRec::SchemaMultiUInt32ArrayEnd(file);
}

} // namespace

// For TermDay this defines SchemaTermDayMeetings and SchemaTermDayRooms, writing arrays named
// "TermDayMeetings" and "TermDayRooms". The names must match the block rows in the header, which
// refer to these functions.
#define QVDB_SCHEDULE_SCHEMA_(list, entry)                                                         \
    void QVDBSchedule::Schema##list##Meetings(XXMLFile& file)                                      \
    {                                                                                              \
        QVDBSchemaUInt32Array(file, #list "Meetings", #entry);                                     \
    }                                                                                              \
    void QVDBSchedule::Schema##list##Rooms(XXMLFile& file) { Rooms(file, #list "Rooms"); }

QVDB_SCHEDULE_SCHEMA_(BeforeTermDay, BeforeTermDayMeeting)
QVDB_SCHEDULE_SCHEMA_(TermDay, TermDayMeeting)
QVDB_SCHEDULE_SCHEMA_(AfterTermDay, AfterTermDayMeeting)
QVDB_SCHEDULE_SCHEMA_(BeforeDateTime, BeforeDateTimeMeeting)
QVDB_SCHEDULE_SCHEMA_(DateTime, DateTimeMeeting)
QVDB_SCHEDULE_SCHEMA_(AfterDateTime, AfterDateTimeMeeting)

#undef QVDB_SCHEDULE_SCHEMA_
#endif
