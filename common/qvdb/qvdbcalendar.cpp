#include "qvdbcalendar.h"

#include "qvdbschema.h"

using namespace QVDBOrder;

QVDBCalDateArray::~QVDBCalDateArray() {}
QVDBCalendarTermArray::~QVDBCalendarTermArray() {}

QVDBCalendar::~QVDBCalendar() {}

uint32_t QVDBCalendar::DateRange(uint32_t startDate, uint32_t endDate)
{
    if (startDate == QVDB_NONE || endDate == QVDB_NONE || endDate < startDate)
        return 0;
    return endDate - startDate + 1;
}

int QVDBCalendar::CompareData(XDBRecord const* other) const
{
    QVDBCalendar const* o = static_cast<QVDBCalendar const*>(other);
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

QVDBCalendar* QVDBCalendarTable::Get(uint32_t idx) { return QVDBGetVariable<QVDBCalendar>(this, idx); }

#ifndef X_HANDHELD
namespace {

void IdxList(XXMLFile& file, char const* name, char const* field)
{
    QVDBSchema::ArrayStart(file, name, "uint32array");
    QVDBSchema::Field(file, field, "uint32");
    QVDBSchema::ArrayEnd(file);
}

} // namespace

void QVDBCalendar::SchemaCalDates(XXMLFile& file)
{
    QVDBSchema::ArrayStart(file, "CalDates", "quaduint32array");
    QVDBSchema::Field(file, "CalDateIdx", "uint32");
    QVDBSchema::Field(file, "TumbleIdx", "uint32");
    QVDBSchema::Field(file, "BellIdx", "uint32");
    QVDBSchema::FixedInt(file, "AttValue", 2);
    QVDBSchema::ArrayEnd(file);
}

// The fourth word of an entry is not described.
void QVDBCalendar::SchemaTerms(XXMLFile& file)
{
    QVDBSchema::ArrayStart(file, "Terms", "quaduint32array");
    QVDBSchema::Field(file, "TermIdx", "uint32");
    QVDBSchema::Field(file, "StartDate", "date");
    QVDBSchema::Field(file, "EndDate", "date");
    QVDBSchema::ArrayEnd(file);
}

void QVDBCalendar::SchemaLeafTerms(XXMLFile& file) { IdxList(file, "LeafTerms", "TermIdx"); }
void QVDBCalendar::SchemaBins(XXMLFile& file) { IdxList(file, "Bins", "BinIdx"); }
void QVDBCalendar::SchemaRotDays(XXMLFile& file) { IdxList(file, "RotDays", "RotDayIdx"); }
void QVDBCalendar::SchemaPeriods(XXMLFile& file) { IdxList(file, "Periods", "PeriodIdx"); }
void QVDBCalendar::SchemaTimeFrames(XXMLFile& file) { IdxList(file, "TimeFrames", "TimeFrameIdx"); }

void QVDBCalendarTable::SchemaRecord(XXMLFile& file)
{
    QVDBCalendar::SchemaFixed(file);
    QVDBCalendar::SchemaVariable(file);
}

void QVDBCalendarTable::SchemaIndexes(XXMLFile& file)
{
    XDBVariableRecTable::SchemaIndexes(file);
    SchemaIndexesOwn(file);
}

QVDBCalendar* QVDBCalendarTable::FindByAdminKey(char const* key)
{
    return QVDBFind<QVDBCalendar>(Index(Idx::ADMK), GetDatabase(), [&](QVDBCalendar& r) { r.PutAdminKey(key); });
}

QVDBCalendar* QVDBCalendarTable::FindOrNewByAdminKey(char const* key)
{
    return QVDBFindOrNew<QVDBCalendar>(Index(Idx::ADMK), GetDatabase(), [&](QVDBCalendar& r) {
        r.PutAdminKey(key);
        r.PutName(key);
    });
}
#endif
