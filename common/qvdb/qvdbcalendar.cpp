/*
 * Compares calendars, describes their blocks for the XML schema, counts the days they span and
 * finds or creates them by AdminKey. Each block has its own schema method, whose columns follow
 * the order of the words in an entry.
 */
#include "qvdbcalendar.h"

using namespace QVDBOrder;

QVDBCalDateArray::~QVDBCalDateArray() {}
QVDBCalendarTermArray::~QVDBCalendarTermArray() {}

QVDBCalendar::~QVDBCalendar() {}

uint32_t QVDBCalendar::DateRange(uint32_t startDate, uint32_t endDate)
{
    // The order check must come before the subtraction, which is unsigned and would turn a
    // reversed range into a huge count.
    if (startDate == QVDB_NONE || endDate == QVDB_NONE || endDate < startDate)
        return 0;
    // Both ends count: 10 to 12 gives 3, and a single day gives 1.
    return endDate - startDate + 1;
}

int QVDBCalendar::CompareData(XDBRecord const* other) const
{
    QVDBCalendar const* o = static_cast<QVDBCalendar const*>(other);
    // The first difference decides, so later blocks are reached only when everything before them
    // is equal. A new block needs its own step here, or calendars differing only in it would
    // compare equal.
    if (int r = XDBVariableRec::CompareData(other))
        return r;
    if (int r = m_CalDates.CompareData(&o->m_CalDates))
        return r;
    if (int r = m_Terms.CompareData(&o->m_Terms))
        return r;
    if (int r = m_LeafTerms.CompareData(&o->m_LeafTerms))
        return r;
    if (int r = m_Bins.CompareData(&o->m_Bins))
        return r;
    if (int r = m_RotDays.CompareData(&o->m_RotDays))
        return r;
    if (int r = m_Periods.CompareData(&o->m_Periods))
        return r;
    return m_TimeFrames.CompareData(&o->m_TimeFrames);
}

int QVDBCalendar::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }

QVDBCalendarTable::QVDBCalendarTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag) {}

QVDBCalendarTable::~QVDBCalendarTable() {}

#ifndef X_HANDHELD
void QVDBCalendar::SchemaCalDates(XXMLFile& file)
{
    SchemaQuadUInt32ArrayStart(file, "CalDates");
    SchemaUInt32(file, "CalDateIdx");
    SchemaUInt32(file, "TumbleIdx");
    SchemaUInt32(file, "BellIdx");
    // The value is kept in hundredths, so two decimals are declared: the word 100 stands for 1.00.
    SchemaFixedInt(file, "AttValue", 2);
    SchemaQuadUInt32ArrayEnd(file);
}

// The fourth word of an entry is not described.
void QVDBCalendar::SchemaTerms(XXMLFile& file)
{
    SchemaQuadUInt32ArrayStart(file, "Terms");
    SchemaUInt32(file, "TermIdx");
    SchemaDate(file, "StartDate");
    SchemaDate(file, "EndDate");
    SchemaQuadUInt32ArrayEnd(file);
}

// The five plain lists hold one record number per entry, so one column name is enough for each.
void QVDBCalendar::SchemaLeafTerms(XXMLFile& file) { QVDBSchemaUInt32Array(file, "LeafTerms", "TermIdx"); }
void QVDBCalendar::SchemaBins(XXMLFile& file) { QVDBSchemaUInt32Array(file, "Bins", "BinIdx"); }
void QVDBCalendar::SchemaRotDays(XXMLFile& file) { QVDBSchemaUInt32Array(file, "RotDays", "RotDayIdx"); }
void QVDBCalendar::SchemaPeriods(XXMLFile& file) { QVDBSchemaUInt32Array(file, "Periods", "PeriodIdx"); }
void QVDBCalendar::SchemaTimeFrames(XXMLFile& file) { QVDBSchemaUInt32Array(file, "TimeFrames", "TimeFrameIdx"); }

QVDBCalendar* QVDBCalendarTable::FindByAdminKey(char const* key)
{
    return QVDBFind<QVDBCalendar>(Index(Idx::ADMK), GetDatabase(), [&](QVDBCalendar& r) { r.PutAdminKey(key); });
}

QVDBCalendar* QVDBCalendarTable::FindOrNewByAdminKey(char const* key)
{
    // The lambda also sets the name. The index compares only AdminKey, so the name plays no part
    // in the match.
    return QVDBFindOrNew<QVDBCalendar>(Index(Idx::ADMK), GetDatabase(), [&](QVDBCalendar& r) {
        r.PutAdminKey(key);
        r.PutName(key);
    });
}
#endif
