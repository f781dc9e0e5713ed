// Ordinals of the schedule parameters and the calendars' bin and period lists.
#include "qvldboptimtablebuilder.h"

void QVLDBOptimTableBuilder::RecalcOrdinals(uint32_t, QVDBSchedParamTable*, int (*)(void const*, void const*),
                                            int (*)(void const*, void const*))
{
}
void QVLDBOptimTableBuilder::RecalcBellTimeOrdinals(uint32_t, QVDBBellTimeTable*) {}
void QVLDBOptimTableBuilder::RecalcBinOrdinals(uint32_t, QVDBBinTable*) {}
void QVLDBOptimTableBuilder::RecalcPeriodOrdinals(uint32_t, QVDBPeriodTable*) {}
void QVLDBOptimTableBuilder::RecalcBellScheduleOrdinals() {}
void QVLDBOptimTableBuilder::RecalcTumbleOrdinals() {}
void QVLDBOptimTableBuilder::RecalcCalendarBins(QVDBCalendar*) {}
void QVLDBOptimTableBuilder::RecalcCalendarPeriods(QVDBCalendar*) {}
