// The verifier's lookups of names and codes by record number.
#include "qvldbverifierlookups.h"

#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbrotday.h"
#include "qvdbschedparam.h"
#include "qvldbschooldatabase.h"

// Answers repeated text lookups from memory. Name and Code both go through Load, which keeps one
// Texts per table, while CalDateRotDayCode turns a date into a rotation day and passes that to
// Code. Sizes are fixed by the record count at the first lookup.
QVLDBVerifierLookups::QVLDBVerifierLookups(QVLDBSchoolDatabase* db) : m_SchoolDB(db) {}

QVLDBVerifierLookups::~QVLDBVerifierLookups() = default;

std::unique_ptr<QVDBCalendar> QVLDBVerifierLookups::ReadCalendar(uint32_t idx) const
{
    std::unique_ptr<QVDBCalendar> calendar(m_SchoolDB->m_CALE->Get(idx));
    // CheckPersonSchedule uses the result without a null test.
    if (!calendar)
        calendar.reset(new QVDBCalendar(m_SchoolDB));
    return calendar;
}

QVLDBVerifierLookups::Texts* QVLDBVerifierLookups::Load(XDBTable* table, uint32_t idx)
{
    Texts* texts = nullptr;
    for (auto const& t : m_Tables)
        if (t->table == table)
            texts = t.get();
    if (!texts) {
        m_Tables.emplace_back(new Texts{table, {}, {}, {}});
        texts = m_Tables.back().get();
        uint32_t const count = table->Count();
        texts->names.resize(count);
        texts->codes.resize(count);
        texts->read.assign(count, false);
    }
    // Also catches none (0xFFFFFFFF), so a caller can pass an unset link.
    if (idx >= texts->read.size())
        return nullptr;
    if (!texts->read[idx]) {
        std::unique_ptr<XDBRecord> record(table->Get(idx));
        if (record) {
            // The cast is unchecked: the table's records must derive from QVDBSchedParam.
            auto const* param = static_cast<QVDBSchedParam const*>(record.get());
            texts->names[idx] = param->GetName();
            texts->codes[idx] = param->GetCode();
        }
        // Set for a missing record too, so it is not read again.
        texts->read[idx] = true;
    }
    return texts;
}

XString const& QVLDBVerifierLookups::Name(XDBTable* table, uint32_t idx)
{
    Texts const* texts = Load(table, idx);
    return texts ? texts->names[idx] : m_Empty;
}

XString const& QVLDBVerifierLookups::Code(XDBTable* table, uint32_t idx)
{
    Texts const* texts = Load(table, idx);
    return texts ? texts->codes[idx] : m_Empty;
}

XString const& QVLDBVerifierLookups::CalDateRotDayCode(uint32_t calDateIdx)
{
    QVDBCalDateTable* dates = m_SchoolDB->m_CDAT;
    if (m_CalDateRead.empty()) {
        m_CalDateRead.assign(dates->Count(), false);
        // A date without a record keeps this value, which Load turns down as out of range.
        m_CalDateRotDays.assign(dates->Count(), 0xFFFFFFFF);
    }
    if (calDateIdx >= m_CalDateRead.size())
        return m_Empty;
    if (!m_CalDateRead[calDateIdx]) {
        std::unique_ptr<QVDBCalDate> date(dates->Get(calDateIdx));
        if (date)
            m_CalDateRotDays[calDateIdx] = date->GetRotDayIdx();
        m_CalDateRead[calDateIdx] = true;
    }
    return Code(m_SchoolDB->m_ROTD, m_CalDateRotDays[calDateIdx]);
}
