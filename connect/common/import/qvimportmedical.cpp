// Medical importers: the condition types (MECT), the conditions of students
// and staff (STUD_MEDC, STAF_MEDC), the history types (MEHT) and the history
// entries of students and staff (STUD_MEDH, STAF_MEDH). A condition is a
// custom-field value of its person whose definition is the condition type:
// one condition per person and type, its ValueType the severity, its Value
// the note. A history entry is one per person and entry key. The builder
// later folds the types' severities into the conditions and the conditions
// into the persons.
//
// Also the word tables shared by the medical and fee importers, and the
// rule for empty person references.
#include <memory>

#include "ilog.h"
#include "qvdbhistory.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"

namespace {

using Importer = QVUniversalImport;

constexpr uint32_t kNone = 0xFFFFFFFF;

// Field ids of the medical tables.
constexpr int32_t kMedConditTypeName = 350;
constexpr int32_t kMedConditTypeSeverity = 351;
constexpr int32_t kMedConditTypeNote = 352;
constexpr int32_t kMedConditStaffRef = 354;
constexpr int32_t kMedConditTypeRef = 355;
constexpr int32_t kMedConditSeverity = 356;
constexpr int32_t kMedConditNote = 357;
constexpr int32_t kMedHistTypeName = 359;
constexpr int32_t kMedHistTypeCategory = 360;
constexpr int32_t kMedHistTypeNote = 361;
constexpr int32_t kMedHistTypeCategoryNote = 362;
constexpr int32_t kMedHistStaffRef = 364;
constexpr int32_t kMedHistDate = 366;
constexpr int32_t kMedHistTime = 367;
constexpr int32_t kMedHistDateTime = 368;
constexpr int32_t kMedHistNote = 370;

Importer::QVWordValue const kSeverities[] = {{"ALERT", 1}, {"LIFE", 2}, {"NORMAL", 0}};
Importer::QVWordValue const kHistCategories[] = {{"IMMUN", 2}, {"EXAM", 1}, {"TREAT", 3}};

// The person of a medical line: the retained student, or staff member when
// staff is set, of the key, and its table of the two given. False, with the
// info of IsBlankPersonKey, for an empty key.
template <class Table>
bool FindPerson(Importer& im, bool staff, Table* studentTable, Table* staffTable, uint32_t& owner, Table*& table)
{
    XString key = im.KeyField->GetFullValue();
    if (im.IsBlankPersonKey(key, staff))
        return false;
    if (staff) {
        im.GetRetainedStaff(key);
        owner = im.RetainedStaff->GetRecordIdx();
        table = staffTable;
    } else {
        im.GetRetainedStudent(key);
        owner = im.RetainedStudent->GetRecordIdx();
        table = studentTable;
    }
    return true;
}

// The owner's condition of the type key, found or made, marked defined
// explicitly and read; the type is found or made in MECT, marked read and put.
XDBCustomField* FindCondition(Importer& im, XDBCustomFieldTable* table, uint32_t owner, XString const& typeKey)
{
    XDBCustomFieldDefTable* types = im.SchoolDB->m_MECT;
    std::unique_ptr<XDBCustomFieldDef> type(types->FindOrNewByImportKey(typeKey.Get()));
    im.MarkRecordRead(types, type.get());
    Importer::PutRecord(types, type.get());
    XDBCustomField* condition = table->FindOrNewByOwnerFieldDef(owner, type->GetRecordIdx());
    condition->SetDefinedExplicit();
    im.MarkRecordRead(table, condition);
    return condition;
}

}  // namespace

uint32_t QVUniversalImport::WordTableValue(XString const& value, QVWordValue const* words, uint32_t count,
                                           uint32_t emptyValue, uint32_t otherValue, uint32_t latch,
                                           char const* warning)
{
    if (value.Length() == 0)
        return emptyValue;
    for (uint32_t i = 0; i < count; ++i)
        if (value.CompareCI(words[i].Word) == 0)
            return words[i].Value;
    if (!WarnedOnce[latch]) {
        WarnedOnce[latch] = true;
        Log->WarningF(warning, FileLocation(), value.Get());
    }
    return otherValue;
}

bool QVUniversalImport::IsBlankPersonKey(XString const& key, bool staff)
{
    if (key.Length() != 0)
        return false;
    Log->InfoF("%sBlank %s key used, line not stored.", FileLocation(), staff ? "staff" : "student");
    return true;
}

uint32_t QVUniversalImport::SeverityFromString(XString const& value)
{
    return WordTableValue(value, kSeverities, sizeof kSeverities / sizeof kSeverities[0], 0, 1, kWarnedMedSeverity,
                          "%sUnrecognized medical condition severity: %s, assuming ALERT.");
}

uint32_t QVUniversalImport::MedHistTypeCategoryFromName(XString const& value)
{
    return WordTableValue(value, kHistCategories, sizeof kHistCategories / sizeof kHistCategories[0], 0, 0,
                          kWarnedMedHistCategory, "%sUnrecognized medical history category: %s, assuming NONE.");
}

void QVUniversalImport::StoreMedConditTypeFields()
{
    XDBCustomFieldDefTable* types = SchoolDB->m_MECT;
    std::unique_ptr<XDBCustomFieldDef> type(types->FindOrNewByImportKey(KeyField->GetFullValue().Get()));
    MarkRecordRead(types, type.get());
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        switch (field->FieldDef->ID) {
        case kMedConditTypeName:
            type->PutTitle(field->GetFullValue().Get());
            break;
        case kMedConditTypeSeverity:
            type->PutValueType(SeverityFromString(field->GetFullValue()));
            break;
        case kMedConditTypeNote:
            type->PutNote(field->GetFullValue().Get());
            break;
        default:
            break;
        }
    }
    PutRecord(types, type.get());
}

void QVUniversalImport::StoreMedConditFields()
{
    uint32_t owner = kNone;
    XDBCustomFieldTable* table = nullptr;
    if (!FindPerson(*this, KeyField->FieldDef->ID == kMedConditStaffRef, SchoolDB->m_STUD_MEDC,
                    SchoolDB->m_STAF_MEDC, owner, table))
        return;

    // Severity and note columns apply to the condition of the nearest type
    // column to their left; those before any type column to the first's.
    std::unique_ptr<XDBCustomField> condition;
    if (MedConditTypeField != nullptr) {
        XString typeKey = MedConditTypeField->GetFullValue();
        if (typeKey.Length() != 0)
            condition.reset(FindCondition(*this, table, owner, typeKey));
    }
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        switch (field->FieldDef->ID) {
        case kMedConditSeverity:
            if (condition)
                condition->PutValueType(SeverityFromString(field->GetFullValue()));
            break;
        case kMedConditNote:
            if (condition)
                condition->PutValue(field->GetFullValue().Get());
            break;
        case kMedConditTypeRef: {
            // The first type column's condition is already the current one.
            if (!MedConditMultiType || field == MedConditTypeField)
                break;
            if (condition)
                PutRecord(table, condition.get());
            condition.reset();
            XString typeKey = field->GetFullValue();
            if (typeKey.Length() != 0)
                condition.reset(FindCondition(*this, table, owner, typeKey));
            break;
        }
        default:
            break;
        }
    }
    if (condition)
        PutRecord(table, condition.get());
}

void QVUniversalImport::StoreMedHistTypeFields()
{
    std::unique_ptr<XDBLookupRec> type(GetMedHistType(KeyField->GetFullValue()));
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        switch (field->FieldDef->ID) {
        case kMedHistTypeName:
            type->PutName(field->GetFullValue().Get());
            break;
        case kMedHistTypeCategory:
            type->PutCategory(MedHistTypeCategoryFromName(field->GetFullValue()));
            break;
        case kMedHistTypeNote:
            type->PutNote1(field->GetFullValue().Get());
            break;
        case kMedHistTypeCategoryNote:
            type->PutNote2(field->GetFullValue().Get());
            break;
        default:
            break;
        }
    }
    if (type->GetCategory() == kNone)
        type->PutCategory(0);
    PutRecord(SchoolDB->m_MEHT, type.get());
}

void QVUniversalImport::StoreMedHistFields()
{
    XString entryKey;
    if (MedHistField != nullptr)
        entryKey = CaseAsProperName(MedHistField->GetFullValue());
    uint32_t owner = kNone;
    QVDBHistoryTable* table = nullptr;
    if (!FindPerson(*this, KeyField->FieldDef->ID == kMedHistStaffRef, SchoolDB->m_STUD_MEDH, SchoolDB->m_STAF_MEDH,
                    owner, table))
        return;

    std::unique_ptr<QVDBHistory> entry(table->FindOrNewByOwnerAdminKey(owner, entryKey));
    entry->SetDefinedExplicit();
    MarkRecordRead(table, entry.get());

    std::unique_ptr<XDBLookupRec> type;
    if (MedHistTypeField != nullptr) {
        type.reset(GetMedHistType(MedHistTypeField->GetFullValue()));
        PutRecord(SchoolDB->m_MEHT, type.get());
        entry->PutHistTypeIdx(type->GetRecordIdx());
    }

    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        switch (field->FieldDef->ID) {
        case kMedHistTypeCategory:
            if (type)
                type->PutCategory(MedHistTypeCategoryFromName(field->GetFullValue()));
            break;
        case kMedHistDate: {
            XDate date;
            if (ReadDate(date, field->GetFullValue()))
                entry->PutDate(date);
            break;
        }
        case kMedHistTime: {
            XTime time;
            if (ReadTime(time, field->GetFullValue()))
                entry->PutTime(time);
            break;
        }
        case kMedHistDateTime: {
            XDateTime dateTime;
            if (ReadDateTime(dateTime, field->GetFullValue())) {
                entry->PutDate(dateTime.Date());
                entry->PutTime(dateTime.Time());
            }
            break;
        }
        case kMedHistNote:
            entry->PutDesc(field->GetFullValue());
            break;
        default:
            break;
        }
    }

    if (type) {
        if (type->GetCategory() == kNone)
            type->PutCategory(0);
        PutRecord(SchoolDB->m_MEHT, type.get());
    }
    PutRecord(table, entry.get());
}
