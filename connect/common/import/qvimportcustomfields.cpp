// Custom fields: school-specific data beside the fixed fields. A directive
// (#custombasicfield and its siblings) declares a field: header names for it
// in the field dictionary, which live until the next top-level file, and a
// definition record in the school database. Generic triplets of columns (a
// kind naming the field, a value, an optional value type) make definitions
// on the fly. StoreCustomField stores every custom column of the student,
// staff, contact, section and conduct importers, which set the owner
// context (PersonTable, CustomTable, CustomDefTable) before they call it.
#include <memory>

#include "ilog.h"
#include "qvdbcndin.h"
#include "qvdbschooldatabase.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"
#include "xcurrency.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xfile.h"
#include "xtextfile.h"

namespace {

// Marks several absences: a record not stored yet, a definition without a field type, and a value
// without a link.
constexpr uint32_t kNone = XDBRecord::kNoIdx;

// The kind of a custom column, by its field id.
enum class CustomColumn { kNotCustom, kKind, kValue, kValueType, kDeclared };

// The first three groups are triplets with consecutive ids, such as 69 for the kind, 70 for the
// value and 71 for the value type. StoreCustomValue counts on the type's id being the value's id
// plus one, so a new triplet must keep that order.
CustomColumn ClassifyCustomColumn(int32_t id)
{
    switch (id) {
    case 69: case 137: case 204: case 260: case 452: case 486:
        return CustomColumn::kKind;
    case 70: case 138: case 205: case 261: case 453: case 487:
        return CustomColumn::kValue;
    case 71: case 139: case 206: case 262: case 454: case 488:
        return CustomColumn::kValueType;
    // Each of these four rows belongs to one owner and holds the ids its Add...CustomField method
    // passes to TargetID. An id used there but absent here would count as not custom, and
    // StoreCustomField would refuse the column.
    case 81: case 82: case 83: case 84:
    case 149: case 150: case 151: case 152:
    case 215: case 216: case 217: case 218:
    case 253: case 254: case 255: case 256:
    case 455: case 489:
        return CustomColumn::kDeclared;
    default:
        return CustomColumn::kNotCustom;
    }
}

// Kind columns of the communication triplets (the others are conduct's).
bool IsCommunicationKind(int32_t id) { return id == 69 || id == 137 || id == 204 || id == 260; }

// Declared columns whose values are cleaned like communication values:
// communication and hidden fields, and the basic fields of sections.
bool CleansLikeCommunication(int32_t id) { return id == 82 || id == 150 || id == 216 || id == 254 || id == 253; }

// The target field ids of a directive kind: basic, communication, school
// and medical fields; any other kind (the hidden fields) goes with the
// communication fields.
int32_t TargetID(uint32_t kind, int32_t basic, int32_t communication, int32_t school, int32_t medical)
{
    // With the student ids 81 to 84, kind 0 gives 81, kind 1 gives 82, kind 2 gives 83 and kind 3
    // gives 84.
    switch (kind) {
    case 0:
        return basic;
    case 2:
        return school;
    case 3:
        return medical;
    default:
        return communication;
    }
}

// The value words of the type column and directives.
struct ValueTypeWord {
    char const* word;
    uint32_t type;
};

// NOFORMAT is 0, which is not the same as no type: a 0 from a type column overrides the
// definition's type in StoreCustomValue, while kValueTypeNone lets it through. The grade types
// have no words here; TranslateGradeFieldValueType handles them.
ValueTypeWord const kValueTypeWords[] = {
    {"NOFORMAT", 0}, {"PHONENUMBER", 1}, {"PHONE", 1}, {"TELEPHONE", 1}, {"EMAIL", 2},     {"E-MAIL", 2},
    {"STUDENT", 5},  {"STAFF", 6},       {"TEACHER", 6}, {"SECTION", 7},  {"INCIDENT", 8}, {"OUTCOME", 9},
    {"CURRENCY", 10}, {"MONEY", 10},
};

// A new value record of the owner for the definition.
std::unique_ptr<XDBCustomField> NewCustomValue(XDBTable* table, XDBRecord const* owner, XDBRecord const* def)
{
    // Both owner and definition must have been stored before, since the value record refers to
    // them by index. The new record itself is not stored here.
    std::unique_ptr<XDBCustomField> record(new XDBCustomField(table->GetDatabase()));
    record->PutOwnerIdx(owner->GetRecordIdx());
    record->PutFieldDefIdx(def->GetRecordIdx());
    return record;
}

// An amount written the way the user's locale shows it; other values as they are.
XString LocalizedAmount(XString const& value)
{
    XCurrency amount;
    return amount.FromString(value.Get()) ? amount.ToLocalizedString() : value;
}

}  // namespace

// ---- Directives --------------------------------------------------------------

uint32_t QVUniversalImport::CustomFieldValueTypeFromValue(XString const& value) const
{
    // The whole word must match, in either case: Phone gives 1, phones gives kValueTypeNone.
    for (ValueTypeWord const& entry : kValueTypeWords)
        if (value.CompareCI(entry.word) == 0)
            return entry.type;
    return kValueTypeNone;
}

uint32_t QVUniversalImport::TranslateGradeFieldValueType(XString const& text) const
{
    if (text.CompareCI("numeric") == 0)
        return kValueTypeNumericGrade;
    if (text.CompareCI("lettergrade") == 0)
        return kValueTypeLetterGrade;
    return kValueTypeNone;
}

// Reads up to three words, normally name, title and value type, and returns how many were there.
// Words that were not read stay empty. With a diagnostic file open, each word is echoed in quotes
// after the directive's delimiter, whether or not it was quoted in the input.
uint32_t QVUniversalImport::ReadCustomFieldWords(char delimiter, XString words[3], bool echoEmpty)
{
    uint32_t read = 0;
    for (; read < 3; ++read) {
        // The call works on a copy, so the delimiter written to the diagnostic file stays the
        // directive's own even if the call changes its argument.
        char d = delimiter;
        if (!TextFile->GetNextWordDelim(words[read], d, 0))
            break;
        if (DiagFile != nullptr && (echoEmpty || words[read].Length() > 0)) {
            DiagFile->WriteChar(delimiter);
            DiagFile->WriteChar('"');
            DiagFile->WriteString(words[read]);
            DiagFile->WriteChar('"');
        }
    }
    if (DiagFile != nullptr)
        DiagFile->WriteString("\r\n");
    return read;
}

void QVUniversalImport::ProcessCustomField(char delimiter, uint32_t kind)
{
    XString words[3];
    // The count can be ignored: a missing word is left empty, and the test below then declares
    // nothing. A missing third word simply means no value type.
    ReadCustomFieldWords(delimiter, words, false);
    if (words[0].Length() > 0 && words[1].Length() > 0)
        AddCustomField(kind, words[0], words[1], CustomFieldValueTypeFromValue(words[2]));
}

void QVUniversalImport::ProcessCustomTableField(char delimiter, int32_t fieldID, uint32_t kind,
                                                XDBCustomFieldDefTable* table, char const* prefix)
{
    XString words[3];
    if (ReadCustomFieldWords(delimiter, words, true) < 2)
        return;
    // Grade fields have words of their own: lettergrade is a type for them and unknown to the
    // general table, while currency is the reverse.
    uint32_t valueType = kind == kFieldTypeGrade ? TranslateGradeFieldValueType(words[2])
                                                 : CustomFieldValueTypeFromValue(words[2]);
    // The returned record belongs to the caller, who has no use for it here; deleting a null
    // result does nothing.
    delete AddCustomTableField(words[0], words[1], fieldID, kind, valueType, table, XString(prefix));
}

// One directive serves every owner: Allergy becomes STDALLERGY, TCHALLERGY, STAFFALLERGY,
// CONALLERGY and SECALLERGY, all sharing the single definition stored below. Without an open
// school the header names are still declared, but no definition is written.
void QVUniversalImport::AddCustomField(uint32_t kind, XString const& name, XString const& title, uint32_t valueType)
{
    AddStdCustomField(kind, name, title, valueType);
    AddTchCustomField(kind, name, title, valueType);
    AddConCustomField(kind, name, title, valueType);
    AddSecCustomField(kind, name, title, valueType);
    if (SchoolDB == nullptr)
        return;
    XDBCustomFieldDefTable* table = SchoolDB->m_CDEF;
    std::unique_ptr<XDBCustomFieldDef> def(table->FindOrNewByImportKey(name.Get()));
    def->PutTitle(CaseAsProperNameMinLen(title, 4).Get());
    def->PutFieldType(kind);
    def->PutValueType(valueType);
    // The counter moves on with each declaration, also for a definition that existed before, so
    // the ordinals follow the order of the directives. Starting at 7, two directives get 7 and 8
    // and leave 9.
    def->PutOrdinal(CustomFieldDefOrdinal++);
    // The mark is set before the put so that it goes into the stored record.
    MarkRecordRead(table, def.get());
    PutRecord(table, def.get());
}

void QVUniversalImport::AddStdCustomField(uint32_t kind, XString const& name, XString const& title,
                                          uint32_t valueType)
{
    AddCustomFieldPrefixed(kind, "STD", TargetID(kind, 81, 82, 83, 84), name, title, valueType);
}

void QVUniversalImport::AddTchCustomField(uint32_t kind, XString const& name, XString const& title,
                                          uint32_t valueType)
{
    // Both staff prefixes share one target id, so TCHPAGER and STAFFPAGER columns are stored the
    // same way.
    int32_t target = TargetID(kind, 149, 150, 151, 152);
    AddCustomFieldPrefixed(kind, "TCH", target, name, title, valueType);
    AddCustomFieldPrefixed(kind, "STAFF", target, name, title, valueType);
}

void QVUniversalImport::AddConCustomField(uint32_t kind, XString const& name, XString const& title,
                                          uint32_t valueType)
{
    AddCustomFieldPrefixed(kind, "CON", TargetID(kind, 215, 216, 217, 218), name, title, valueType);
}

void QVUniversalImport::AddSecCustomField(uint32_t kind, XString const& name, XString const& title,
                                          uint32_t valueType)
{
    AddCustomFieldPrefixed(kind, "SEC", TargetID(kind, 253, 254, 255, 256), name, title, valueType);
}

// The label tells standard entries from declared ones: a standard entry has none, and
// ResetCustomFields relies on the same rule. The clash is tested for each prefix on its own, so
// GoesByName is refused for students and staff but still declared for contacts and sections. The
// first parameter is not used.
void QVUniversalImport::AddCustomFieldPrefixed(uint32_t, char const* prefix, int32_t targetID, XString const& name,
                                               XString const& title, uint32_t valueType)
{
    XString headerName = XString(prefix) + name;
    headerName.ToUpper();
    QVImportFieldDef* def = FieldDefs->FindByName(headerName);
    if (def != nullptr && def->Label.Length() == 0) {
        // A nickname column is common enough in extracts that its clash is only noted.
        if (name.CompareCI("NickName") == 0)
            Log->InfoF("%sTried to redefine standard field \"%s\".", FileLocation(), headerName.Get());
        else
            Log->WarningF("%sTried to redefine standard field \"%s\".", FileLocation(), headerName.Get());
        return;
    }
    if (def != nullptr) {
        // An entry declared earlier is changed in place, so columns that already point to it stay
        // valid.
        def->ID = targetID;
    } else {
        // The name without its prefix becomes the entry's import key, by which AssignCustomFields
        // later finds the definition.
        def = FieldDefs->AddNew(targetID, headerName, name);
        if (QVDBSchoolDatabase::CustomFieldValueTypeIsLinked(valueType))
            def->Scramble = false;  // record keys: scrambling them would break the links
    }
    def->Label = CaseAsProperNameMinLen(title, 4);
}

// Declares one header name and its definition in the given table. The caller owns the returned
// record. Null has two meanings: the name belongs to a standard field and nothing was declared, or
// there was no school or table and only the header name was.
XDBCustomFieldDef* QVUniversalImport::AddCustomTableField(XString const& name, XString const& title, int32_t targetID,
                                                          uint32_t fieldType, uint32_t valueType,
                                                          XDBCustomFieldDefTable* table, XString const& prefix)
{
    // StartsWithCI answers 0 for a match, as a comparison does. Thus Weapon and CNDINWeapon both
    // end up as CNDINWEAPON, without a doubled prefix.
    XString headerName = name.StartsWithCI(prefix) == 0 ? name : prefix + name;
    headerName.ToUpper();
    QVImportFieldDef* entry = FieldDefs->FindByName(headerName);
    if (entry != nullptr && entry->Label.Length() == 0) {
        Log->WarningF("%sTried to redefine standard field \"%s\".", FileLocation(), headerName.Get());
        return nullptr;
    }
    if (entry != nullptr)
        entry->ID = targetID;
    else
        entry = FieldDefs->AddNew(targetID, headerName, name);
    entry->Label = CaseAsProperNameMinLen(title, 4);

    if (SchoolDB == nullptr || table == nullptr)
        return nullptr;
    // The key is the name as the directive wrote it, not the prefixed header name, and equals the
    // import key of a newly added entry.
    XDBCustomFieldDef* def = table->FindOrNewByImportKey(name.Get());
    def->PutTitle(entry->Label.Get());
    def->PutFieldType(fieldType);
    def->PutValueType(valueType);
    def->PutOrdinal(CustomFieldDefOrdinal++);
    MarkRecordRead(table, def);
    PutRecord(table, def);
    return def;
}

void QVUniversalImport::ResetCustomFields()
{
    ClearPendingCustomField();
    // Columns of the last header that still name a removed entry become
    // void, so that nothing reads a deleted definition.
    for (uint32_t i = FieldDefs->Count(); i > 0; --i) {
        // Counting down keeps the entries still to be visited at their places when one is removed.
        // The index is i - 1 because an unsigned i could not go below zero to end the loop.
        QVImportFieldDef* def = FieldDefs->Get(i - 1);
        if (def->Label.Length() == 0)
            continue;
        for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field))
            if (field->FieldDef == def)
                field->FieldDef = VoidFieldDef;
        // The entry leaves the dictionary first and is deleted afterwards, so FindByName cannot
        // return a deleted one.
        FieldDefs->Remove(i - 1);
        delete def;
    }
}

// ---- Storing custom columns ---------------------------------------------------

void QVUniversalImport::ClearPendingCustomField()
{
    // The importer owns the pending definition, and deleting null does nothing, so this may be
    // called at any time. The value type goes with it, or it would apply to the next kind.
    delete CustomFieldDef;
    CustomFieldDef = nullptr;
    CustomValueType = kValueTypeNone;
}

// Looks up the definition of each column once and keeps it with the column, which saves
// StoreDeclaredCustomField a search on every line. CustomDefTable must be set before; columns
// without an import key or a matching definition get null and are skipped later.
void QVUniversalImport::AssignCustomFields()
{
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        // The column owns its definition record, so an earlier one is released before it is
        // replaced.
        delete field->CustomDef;
        field->CustomDef = nullptr;
        XString const& key = field->FieldDef->ImportKey;
        if (CustomDefTable != nullptr && key.Length() > 0)
            field->CustomDef = CustomDefTable->FindByImportKey(key.Get());
    }
    CustomFieldsAssigned = true;
}

bool QVUniversalImport::HasNonMatchingCustomFieldTag()
{
    // Which value table is open depends on the header: a student header with a kind column but no
    // value column leaves it closed, and nothing can be stored.
    if (CustomTable != nullptr && CustomTable->IsOpen())
        return false;
    if (!WarnedOnce[kWarnedNonMatchingCustomField]) {
        WarnedOnce[kWarnedNonMatchingCustomField] = true;
        Log->WarningF("%sTried to import non-matching custom field header.", FileLocation());
    }
    return true;
}

// True means the column was dealt with, even if nothing came of it, as with an empty value. False
// leaves it to the caller: it is no custom column, or the value table is not open.
bool QVUniversalImport::StoreCustomField(XDBRecord* owner, QVImportField* column)
{
    CustomColumn kind = ClassifyCustomColumn(column->FieldDef->ID);
    // The kind is tested first, so that ordinary columns do not set off the warning of the second
    // test.
    if (kind == CustomColumn::kNotCustom || HasNonMatchingCustomFieldTag())
        return false;
    switch (kind) {
    case CustomColumn::kKind:
        StoreCustomKind(column);
        break;
    case CustomColumn::kValueType:
        // A type counts only while a kind is pending. A type column after its value finds the kind
        // already cleared once the value is stored, which is why StoreCustomValue looks ahead.
        if (CustomFieldDef != nullptr)
            CustomValueType = CustomFieldValueTypeFromValue(column->GetFullValue());
        break;
    case CustomColumn::kValue:
        StoreCustomValue(owner, column);
        break;
    default:
        StoreDeclaredCustomField(owner, column);
        break;
    }
    return true;
}

// Makes the named definition the pending one for the value and type columns that follow. An empty
// kind leaves nothing pending, and its value is then ignored.
void QVUniversalImport::StoreCustomKind(QVImportField* column)
{
    ClearPendingCustomField();
    XString value = column->GetFullValue();
    if (value.Length() == 0)
        return;
    // Casing makes cell phone and Cell Phone one definition.
    XString name = CaseAsProperName(value);
    XDBCustomFieldDef* def = CustomDefTable->FindOrNewByImportKey(name.Get());
    // The member takes ownership at once, so ClearPendingCustomField is what frees the record.
    CustomFieldDef = def;
    if (def->GetRecordIdx() == kNone)
        def->PutOrdinal(0);
    MarkRecordRead(CustomDefTable, def);
    // Only a missing field type is filled in; one set by a directive is kept.
    if (def->GetFieldType() == kNone)
        def->PutFieldType(IsCommunicationKind(column->FieldDef->ID) ? 1 : 0);
    // Stored before any value, because a value record needs the index of its definition.
    PutRecord(CustomDefTable, def);
}

// A new owner has no index until it is put, and value records refer to it by index. An owner
// already stored is left alone here; saving its other changes is up to the caller.
void QVUniversalImport::PutCustomOwner(XDBRecord* owner)
{
    if (owner->GetRecordIdx() == kNone)
        PutRecord(PersonTable, owner);
}

void QVUniversalImport::StoreCustomValue(XDBRecord* owner, QVImportField* column)
{
    XDBCustomFieldDef* def = static_cast<XDBCustomFieldDef*>(CustomFieldDef);
    if (def == nullptr)
        return;
    PutCustomOwner(owner);
    if (CustomValueType == kValueTypeNone) {
        // Only the very next column is looked at, and only if its id follows the value's, as 71
        // follows 70.
        QVImportField* next = Fields->Next(column);
        if (next != nullptr && next->FieldDef->ID == column->FieldDef->ID + 1)
            CustomValueType = CustomFieldValueTypeFromValue(next->GetFullValue());
    }
    // A type given on the line beats the definition's. The clean-up below may then replace it by
    // what the value looks like.
    uint32_t type = CustomValueType != kValueTypeNone ? CustomValueType : def->GetValueType();
    XString value = CleanUpAndIdentifyComValue(column->GetFullValue(), type);
    // Generic values stay unlinked: the classification above has already
    // turned a linked type into none, phone or e-mail.
    if (type == kValueTypeCurrency)
        value = LocalizedAmount(value);

    XDBCustomFieldTable* table = static_cast<XDBCustomFieldTable*>(CustomTable);
    std::unique_ptr<XDBCustomField> record(table->FindByOwnerFieldDef(owner->GetRecordIdx(), def->GetRecordIdx()));
    if (record == nullptr) {
        // An empty value makes no record, but it does empty one that exists.
        if (value.Length() == 0)
            return;
        record = NewCustomValue(table, owner, def);
    }
    record->PutValue(value.Get());
    record->PutValueType(type);
    record->PutLinkedIdx(kNone);
    PutRecord(table, record.get());
    // The kind is used up, so a further value column without its own kind stores nothing.
    ClearPendingCustomField();
}

// Turns the key in a linked value into a record index, with kNone for no link. The numbers are
// those of kValueTypeWords: 5 student, 6 staff, 7 section, 8 incident.
uint32_t QVUniversalImport::LinkedCustomValueIdx(uint32_t valueType, XString const& key)
{
    // An empty key names nobody; a kind whose table the header did not open
    // stays unlinked rather than ending the import.
    if (key.Length() == 0)
        return kNone;
    XDBTable* target = nullptr;
    switch (valueType) {
    case 5:
        target = SchoolDB->m_STUD;
        break;
    case 6:
        target = SchoolDB->m_STAF;
        break;
    case 7:
        target = SchoolDB->m_SECT;
        break;
    case 8:
        target = SchoolDB->m_CDIN;
        break;
    default:
        return kNone;  // an outcome needs its incident: not linked
    }
    // The table is checked before the lookup, since the lookup may add the record it is asked for,
    // as staff key T9 shows in the tests.
    if (!target->IsOpenReadWrite())
        return kNone;
    switch (valueType) {
    case 5:
        return GetStudentIdx(key);
    case 6:
        return GetStaffIdx(key);
    case 7:
        return GetSectionIdx(key);
    // Only type 8 gets here, as the first switch has returned for the others.
    default:
        return GetCndInIdx(key);
    }
}

void QVUniversalImport::StoreDeclaredCustomField(XDBRecord* owner, QVImportField* column)
{
    // The definitions are looked up with the first declared column to be stored, when the owner
    // context is known to be set.
    if (!CustomFieldsAssigned)
        AssignCustomFields();
    // The pointer is borrowed from the column and must not be deleted here.
    XDBCustomFieldDef* def = column->CustomDef;
    if (def == nullptr)
        return;
    PutCustomOwner(owner);
    XDBCustomFieldTable* table = static_cast<XDBCustomFieldTable*>(CustomTable);
    std::unique_ptr<XDBCustomField> record(table->FindByOwnerFieldDef(owner->GetRecordIdx(), def->GetRecordIdx()));
    XString value = column->GetFullValue();
    // As with generic values, an empty column clears a record that exists but creates none.
    if (record == nullptr && value.Length() == 0)
        return;

    // Three results are worked out before the record is touched: the cleaned value, the type to
    // store and the link. The stored type may differ from the declared one, because cleaning can
    // recognise a phone number in a field declared without a type.
    uint32_t declared = def->GetValueType();
    uint32_t type = kValueTypeNone;
    uint32_t linked = kNone;
    if (CleansLikeCommunication(column->FieldDef->ID)) {
        type = declared;
        value = CleanUpAndIdentifyComValue(value, type);
    }
    if (type == kValueTypeNone) {
        // A staff field with T9 keeps T9 as its text, gets type 6 and the index of that staff
        // member as its link.
        if (QVDBSchoolDatabase::CustomFieldValueTypeIsLinked(declared)) {
            type = declared;
            linked = LinkedCustomValueIdx(declared, value);
        } else if (declared == kValueTypeCurrency) {
            type = kValueTypeCurrency;
            value = LocalizedAmount(value);
        } else {
            // Plain text is cased: PEANUTS becomes Peanuts, while EPI PEN stays as it is.
            value = CaseAsProperNameMinLen(value, 4);
        }
    } else if (declared == kValueTypeCurrency) {
        // Cleaning has settled on some type, but a declared currency takes precedence over it.
        type = kValueTypeCurrency;
        value = LocalizedAmount(value);
    }

    if (record == nullptr)
        record = NewCustomValue(table, owner, def);
    record->PutValue(value.Get());
    record->PutValueType(type);
    // Written even when it is kNone, so that a link from an earlier import does not outlive the
    // value it belonged to.
    record->PutLinkedIdx(linked);
    PutRecord(table, record.get());
}
