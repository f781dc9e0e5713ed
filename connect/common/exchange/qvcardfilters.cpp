// The filtering routines: the tables whose records the privacy switches
// change on the way to the card (people, custom fields, grades, lockers,
// aggregates). Each runs under its link's gate, copies every record at its
// own number through CopyRecords with its table's RecordFilter and moves the
// job bar only.
//
// What a switch withholds from a student or a staff member is a list of
// rows, walked in order for every record: the switch, then what the record
// gets while the switch is off (a word set to a value, a text emptied, or the
// record hidden when it is not active). A row without a switch always
// applies. The work per record is the rows, whatever the table's size.
//
// A custom field's category is the FieldType of its definition in the
// desktop CDEF table. The definitions are read once per routine into a table
// indexed by record number that says which fields to hide, so each field
// costs one look-up. A field whose definition does not exist has no known
// category: it is hidden as soon as any category switch of its table is off,
// so that a withheld category cannot reach the card through it.
#include <memory>

#include "qvcarddataexchange.h"
#include "qvcardtableopen.h"
#include "qvdblocker.h"
#include "qvdbschooldatabase.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentaggr.h"
#include "qvdbstudentbinscore.h"
#include "qvldbschooldatabase.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdbtable.h"

namespace {

typedef QVCardDataExchange::Switch Switch;

// One step of a person filter.
struct PersonRow {
    enum Change { kWord, kText, kHideInactive };
    Switch include; // null: always
    Change change;
    uint32_t number; // the word (kWord) or the string slot (kText)
    uint32_t value;  // the word's value (kWord)
};

#define QV_WORD(sw, field, value) {&QVCardUpdatePrefs::sw, PersonRow::kWord, QVDBStudent::k##field, value}
#define QV_TEXT(sw, field) {&QVCardUpdatePrefs::sw, PersonRow::kText, QVDBStudent::k##field, 0}
#define QV_HIDE_INACTIVE(sw) {&QVCardUpdatePrefs::sw, PersonRow::kHideInactive, 0, 0}

// The student steps in order. The four unexcused counters stay on the card
// with attendance off.
PersonRow const kStudentRows[] = {
    QV_HIDE_INACTIVE(IncludeStudInactive),
    QV_WORD(IncludeStudDemogs, BirthDate, QVDB_NONE),
    QV_TEXT(IncludeStudDemogs, GradeLevel),
    QV_TEXT(IncludeStudDemogs, StateID),
    QV_WORD(IncludeStudSchoolInfo, EnterDate, QVDB_NONE),
    QV_WORD(IncludeStudSchoolInfo, LeaveDate, QVDB_NONE),
    QV_TEXT(IncludeStudBus, BusIn),
    QV_TEXT(IncludeStudBus, BusOut),
    QV_WORD(IncludeStudConduct, CndSeverity, 2),
    QV_WORD(IncludeStudMedical, MedSeverity, 0),
    QV_WORD(IncludeStudNotes, NoteSeverity, 0),
    QV_TEXT(IncludeStudParking, ParkingSpot),
    QV_TEXT(IncludeStudParking, ParkingPermit),
    QV_TEXT(IncludeStudSSN, SSN),
    QV_WORD(IncludeStudPhoto, PhotoIdx, QVDB_NONE),
    QV_WORD(IncludeStudAttendance, DateTimeAbsences, 0),
    QV_WORD(IncludeStudAttendance, DateTimeTardies, 0),
    QV_WORD(IncludeStudAttendance, TimeFrameAbsences, 0),
    QV_WORD(IncludeStudAttendance, TimeFrameTardies, 0),
    QV_WORD(IncludeStudFees, FeeBalance, QVDB_NONE),
    QV_WORD(IncludeStudLunch, LunchIdx, QVDB_NONE),
};

#undef QV_WORD
#undef QV_TEXT
#define QV_WORD(sw, field, value) {&QVCardUpdatePrefs::sw, PersonRow::kWord, QVDBStaff::k##field, value}
#define QV_TEXT(sw, field) {&QVCardUpdatePrefs::sw, PersonRow::kText, QVDBStaff::k##field, 0}
#define QV_ALWAYS_WORD(field, value) {nullptr, PersonRow::kWord, QVDBStaff::k##field, value}

// The staff steps in order. Staff conduct never reaches the card: every
// staff member carries the neutral conduct severity 2.
PersonRow const kStaffRows[] = {
    QV_HIDE_INACTIVE(IncludeStaffInactive),
    QV_WORD(IncludeStaffDemogs, BirthDate, QVDB_NONE),
    QV_WORD(IncludeStaffDemogs, Sex, 0),
    QV_TEXT(IncludeStaffDemogs, IDNumber),
    QV_TEXT(IncludeStaffDemogs, StateID),
    QV_TEXT(IncludeStaffDemogs, Salutation),
    QV_TEXT(IncludeStaffDemogs, MiddleName),
    QV_TEXT(IncludeStaffDemogs, GoesByName),
    QV_TEXT(IncludeStaffDemogs, Language),
    QV_WORD(IncludeStaffSchoolInfo, EnterDate, QVDB_NONE),
    QV_WORD(IncludeStaffSchoolInfo, LeaveDate, QVDB_NONE),
    QV_TEXT(IncludeStaffSchoolInfo, Department),
    QV_TEXT(IncludeStaffSchoolInfo, Position),
    QV_TEXT(IncludeStaffParking, ParkingSpot),
    QV_TEXT(IncludeStaffParking, ParkingPermit),
    QV_TEXT(IncludeStaffSSN, SSN),
    QV_WORD(IncludeStaffPhoto, PhotoIdx, QVDB_NONE),
    QV_ALWAYS_WORD(CndSeverity, 2),
    QV_WORD(IncludeStaffMedical, MedSeverity, 0),
    QV_WORD(IncludeStaffNotes, NoteSeverity, 0),
};

#undef QV_WORD
#undef QV_TEXT
#undef QV_ALWAYS_WORD
#undef QV_HIDE_INACTIVE

template <size_t N>
void ApplyPersonRows(PersonRow const (&rows)[N], QVCardUpdatePrefs const& prefs, XDBVariableRec& person)
{
    for (PersonRow const& row : rows) {
        if (row.include != nullptr && prefs.*row.include)
            continue;
        switch (row.change) {
        case PersonRow::kWord:
            person.PutUInt32(row.number, row.value);
            break;
        case PersonRow::kText:
            person.PutString(row.number, "");
            break;
        case PersonRow::kHideInactive:
            if (!person.IsActive())
                person.ClearVisible();
            break;
        }
    }
}

// The category switches of the two custom-field tables. Students always
// keep their demographic fields (the table of staff fields reaches the card
// only with staff demographics on).
QVCardDataExchange::FieldCategorySwitches const kStudentCategories = {
    nullptr, &QVCardUpdatePrefs::IncludeStudCom, &QVCardUpdatePrefs::IncludeStudSchoolInfo,
    &QVCardUpdatePrefs::IncludeStudMedical};
QVCardDataExchange::FieldCategorySwitches const kStaffCategories = {
    &QVCardUpdatePrefs::IncludeStaffDemogs, &QVCardUpdatePrefs::IncludeStaffCom,
    &QVCardUpdatePrefs::IncludeStaffSchoolInfo, &QVCardUpdatePrefs::IncludeStaffMedical};

} // namespace

// ---------------------------------------------------------------------------
// People

void QVCardDataExchange::FilterStudent(XDBRecord& record)
{
    ApplyPersonRows(kStudentRows, m_exchangePrefs, static_cast<QVDBStudent&>(record));
}

void QVCardDataExchange::FilterStaff(XDBRecord& record)
{
    ApplyPersonRows(kStaffRows, m_exchangePrefs, static_cast<QVDBStaff&>(record));
}

void QVCardDataExchange::TransferStaffTableToCard(XDBTable* local, XDBTable* card)
{
    CopyRecords(local, card, &QVCardDataExchange::FilterStaff);
}

void QVCardDataExchange::TransferStudentTableToCard(XDBTable* local, XDBTable* card)
{
    CopyRecords(local, card, &QVCardDataExchange::FilterStudent);
}

// ---------------------------------------------------------------------------
// Custom fields

bool QVCardDataExchange::CategoryWithheld(FieldCategorySwitches const& categories, uint32_t category) const
{
    if (category >= kFieldCategoryCount)
        return false;
    Switch const include = categories[category];
    return include != nullptr && !(m_exchangePrefs.*include);
}

void QVCardDataExchange::ReadFieldCategories(FieldCategorySwitches const& categories)
{
    m_undefinedFieldHidden = false;
    for (uint32_t category = 0; category < kFieldCategoryCount; category++)
        m_undefinedFieldHidden = m_undefinedFieldHidden || CategoryWithheld(categories, category);

    XDBCustomFieldDefTable* definitions = m_localSchoolDB->m_CDEF;
    QVCardTableOpen open(definitions, QVCardTableOpen::kRead);
    uint32_t const count = definitions->Count();
    m_fieldDefHidden.assign(count, m_undefinedFieldHidden);
    for (uint32_t n = 0; n < count; n++) {
        std::unique_ptr<XDBCustomFieldDef> definition(definitions->Get(n));
        if (definition)
            m_fieldDefHidden[n] = CategoryWithheld(categories, definition->GetFieldType());
    }
    open.Close();
}

void QVCardDataExchange::FilterCustomField(XDBRecord& record)
{
    uint32_t const definition = static_cast<XDBCustomField&>(record).GetFieldDefIdx();
    bool const hidden =
        definition < m_fieldDefHidden.size() ? m_fieldDefHidden[definition] : m_undefinedFieldHidden;
    if (hidden)
        record.ClearVisible();
}

void QVCardDataExchange::TransferCustomFields(XDBTable* local, XDBTable* card,
                                              FieldCategorySwitches const& categories)
{
    ReadFieldCategories(categories);
    CopyRecords(local, card, &QVCardDataExchange::FilterCustomField);
}

void QVCardDataExchange::TransferStaffCustomFieldTableToCard(XDBTable* local, XDBTable* card)
{
    TransferCustomFields(local, card, kStaffCategories);
}

void QVCardDataExchange::TransferStudCustomFieldTableToCard(XDBTable* local, XDBTable* card)
{
    TransferCustomFields(local, card, kStudentCategories);
}

// ---------------------------------------------------------------------------
// Grades, lockers, aggregates

void QVCardDataExchange::FilterGrade(XDBRecord& record)
{
    // The attendance grades are kept at their numbers, hidden.
    uint32_t const definition = static_cast<QVDBStudentBinScore&>(record).GetGradeDefIdx();
    if (!m_exchangePrefs.IncludeStudAttendance &&
        (definition == QVLDBSchoolDatabase::kExcAbsGradeDefIdx ||
         definition == QVLDBSchoolDatabase::kUnExcAbsGradeDefIdx ||
         definition == QVLDBSchoolDatabase::kTardyGradeDefIdx))
        record.ClearVisible();
}

void QVCardDataExchange::FilterLocker(XDBRecord& record)
{
    if (!m_exchangePrefs.IncludeStudLockerCombo)
        static_cast<QVDBLocker&>(record).PutCombo("");
}

void QVCardDataExchange::FilterAggregate(XDBRecord& record)
{
    QVDBStudentAggr& aggregate = static_cast<QVDBStudentAggr&>(record);
    if (!m_exchangePrefs.IncludeStudGrades) {
        aggregate.PutFirstGrade("");
        aggregate.PutSecondGrade("");
    }
    if (!m_exchangePrefs.IncludeStudAttendance)
        aggregate.SetAggregateMeetingCount(0);
}

void QVCardDataExchange::TransferGradesTableToCard(XDBTable* local, XDBTable* card)
{
    CopyRecords(local, card, &QVCardDataExchange::FilterGrade);
}

void QVCardDataExchange::TransferStudentLockerTableToCard(XDBTable* local, XDBTable* card)
{
    CopyRecords(local, card, &QVCardDataExchange::FilterLocker);
}

void QVCardDataExchange::TransferStudAggrTableToCard(XDBTable* local, XDBTable* card)
{
    CopyRecords(local, card, &QVCardDataExchange::FilterAggregate);
}
