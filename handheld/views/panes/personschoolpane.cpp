/*
 * Builds the School page of a student or staff member; a flag set at construction picks the record
 * type, the tables and the fields. BuildFields adds the shared fields and calls BuildStudentFields
 * partway, so the student fields land between Track and Parking Spot. Lockers and plates are
 * separate owned records that are joined into one text before they become a field. The flag must
 * agree with the bound record, because the static casts rely on it.
 */
#include "personschoolpane.h"

#include "qvdblocker.h"
#include "qvdbschooldatabase.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "xcurrency.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdbownedstring.h"

PersonSchoolPane::PersonSchoolPane(QVDBSchoolDatabase* school, bool students, DetailSources const& sources)
    : DetailPane("School", sources), m_school(school), m_students(students)
{
}

void PersonSchoolPane::Bind(XDBRecord* record)
{
    BindRecord(record, true);
}

void PersonSchoolPane::BuildFields(int32_t& counter)
{
    auto const& person = static_cast<QVDBMainPerson const&>(*Record());
    AddField(counter, "ID Number", kFieldFlags, person.GetIDNumber());
    AddField(counter, "State ID", kFieldFlags, person.GetStateID());
    if (m_students) {
        AddField(counter, "Grade Level", kFieldFlags, static_cast<QVDBStudent const&>(person).GetGradeLevel());
    } else {
        auto const& staff = static_cast<QVDBStaff const&>(person);
        AddField(counter, "Position", kFieldFlags, staff.GetPosition());
        AddField(counter, "Department", kFieldFlags, staff.GetDepartment());
    }
    AddField(counter, "Track", kFieldFlags, person.GetTrack());
    if (m_students)
        BuildStudentFields(counter);
    AddField(counter, "Parking Spot", kFieldFlags, person.GetParkingSpot());
    AddField(counter, "Parking Permit", kFieldFlags, person.GetParkingPermit());

    XDBTable* const plates = m_students ? m_school->m_STUD_LICP : m_school->m_STAF_LICP;
    XString plateText;
    ForEachOwned(plates, person.GetRecordIdx(), [&](std::unique_ptr<XDBRecord>& record) {
        char const* value = static_cast<XDBOwnedString const&>(*record).GetValue();
        // Blank plates are skipped so that they leave no empty line in the joined text.
        if (value[0] != '\0')
            DetailAppendLine(plateText, "\r", value);
    });
    AddField(counter, "License Plate", kFieldFlags, plateText.Get());

    XDBTable* const values = m_students ? m_school->m_STUD_CUST : m_school->m_STAF_CUST;
    // Holds the value and definition tables across both calls below, so that the two groups are
    // read within one hold.
    CustomTablesHeld held(values, m_school->m_CDEF);
    BuildFieldList(counter, values, m_school->m_CDEF, person.GetRecordIdx(), 2);
    BuildFieldList(counter, values, m_school->m_CDEF, person.GetRecordIdx(), 3);
}

void PersonSchoolPane::BuildStudentFields(int32_t& counter)
{
    auto const& student = static_cast<QVDBStudent const&>(*Record());
    // A student without a counselor gets no field, as there is no staff record to link to.
    if (student.GetCounselorIdx() != XDBTable::kNoRecord)
        AddPersonField(counter, "Counselor", kLinkStaff, student.GetCounselorIdx(), "");

    XString lockers;
    ForEachOwned(m_school->m_STUD_LOCK, student.GetRecordIdx(), [&](std::unique_ptr<XDBRecord>& record) {
        auto const& locker = static_cast<QVDBLocker const&>(*record);
        // A locker without a number is left out even if it has a combination, since the
        // combination would then stand alone.
        if (locker.GetLockerNum()[0] == '\0')
            return;
        XString entry(locker.GetLockerNum());
        // Number L795 with combination 26-36-15 becomes "L795 (26-36-15)"; without a combination
        // the number stands alone.
        if (locker.GetCombo()[0] != '\0')
            entry += XString(" (") + locker.GetCombo() + ")";
        DetailAppendLine(lockers, "\r", entry.Get());
    });
    AddField(counter, "Locker", kFieldFlags, lockers.Get());
    AddField(counter, "Bus In", kFieldFlags, student.GetBusIn());
    AddField(counter, "Bus Out", kFieldFlags, student.GetBusOut());
    // The builder stores the balance as a two's-complement word (credit
    // less debit); read unsigned, a debt would show as a huge credit.
    uint32_t const balance = student.GetFeeBalance();
    // kNoRecord means that no balance is stored. Otherwise the word 4293594796 becomes -1372500 as
    // int32_t, which shows as ($137.25); widening to int64_t before the signed cast would lose the
    // sign.
    if (balance != XDBTable::kNoRecord)
        AddField(counter, "Fee Balance", kFieldFlags,
                 XCurrency(int64_t(int32_t(balance))).ToLocalizedString().Get());
}
