// The calendar model: phase 3 of the builder run.
#include "qvldboptimtablebuilder.h"

#include "qvdbcalendar.h"
#include "qvldbschooldatabase.h"

void QVLDBOptimTableBuilder::RecalcCalendars() {}

void QVLDBOptimTableBuilder::RecalcPeriodsAndTimeFrames(QVLDBSchoolDatabase* db) { m_SchoolDB = db; }

uint32_t QVLDBOptimTableBuilder::CountVisibleSchedParamRecords(XDBIndex*, uint32_t&) { return 0; }
void QVLDBOptimTableBuilder::RecalcCalendarDateTimeRange(QVDBCalendar*) {}
void QVLDBOptimTableBuilder::RecalcCalendarTimeFrames(QVDBCalendar*) {}
void QVLDBOptimTableBuilder::CheckCalendarPeriodTimeSlotMatching(QVDBCalendar*) {}
void QVLDBOptimTableBuilder::SanityCheckCalendarParams(QVDBCalendar*) {}
uint32_t QVLDBOptimTableBuilder::LimitTimeSlotCount(QVDBCalendar const*, uint32_t count) { return count; }
