// Rotation days and the date/time schedule of each calendar.
#include "qvldboptimtablebuilder.h"

void QVLDBOptimTableBuilder::RecalcCalendarRotDays(QVDBCalendar*) {}
void QVLDBOptimTableBuilder::BuildCalendarDateTimeSchedParams(QVDBCalendar*) {}
