// The term tree of each calendar.
#include "qvldboptimtablebuilder.h"

void QVLDBOptimTableBuilder::RecalcCalendarTerms(QVDBCalendar*) {}
void QVLDBOptimTableBuilder::RecalcTermTree(uint32_t, QVDBTermTable*, uint32_t& rootIdx, uint32_t& termOwnerIdx)
{
    rootIdx = kNone;
    termOwnerIdx = 0;
}
