// The conduct code tables: incident types (CDIN_TYPE), outcome types
// (CDOU_TYPE), outcome reasons (CDOU_REAS) and outcome statuses (CDOU_STAT),
// all QVDBCndType records found by key. The conduct importer creates the
// same records with only a key when a line refers to a code no table has
// brought; whichever comes first, the other completes the same record.
//
// The two positive columns read differently: an incident type is positive
// unless its value reads as false, an outcome type only when it reads as
// true; so an empty value makes an outcome type positive and an incident
// type not.
#include <memory>

#include "qvdbcndtype.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"

namespace {

using Importer = QVUniversalImport;

// What a column of a code table does.
enum CodeEffect { kCode, kName, kText, kFlagUnlessFalse, kFlagIfTrue, kSeverity, kNumber };

struct CodeColumn {
    int32_t id;
    CodeEffect effect;
    uint32_t slot;                      // kText: the string slot
    void (QVDBCndType::*putFlag)(bool);  // the flags
    void (QVDBCndType::*putNumber)(uint32_t const&);  // kSeverity, kNumber
};

CodeColumn const kIncidentTypeColumns[] = {
    {372, kCode, 0, nullptr, nullptr},
    {373, kName, 0, nullptr, nullptr},
    {374, kFlagUnlessFalse, 0, &QVDBCndType::PutIsPositive, nullptr},
    {375, kText, QVDBCndType::kCategory, nullptr, nullptr},
    {376, kText, QVDBCndType::kStateID, nullptr, nullptr},
    {377, kText, QVDBCndType::kWeaponCode, nullptr, nullptr},
    {378, kText, QVDBCndType::kViolenceCode, nullptr, nullptr},
    {379, kFlagUnlessFalse, 0, &QVDBCndType::PutAlcoholRelated, nullptr},
    {380, kFlagUnlessFalse, 0, &QVDBCndType::PutDrugRelated, nullptr},
    {381, kFlagUnlessFalse, 0, &QVDBCndType::PutFightRelated, nullptr},
    {382, kFlagUnlessFalse, 0, &QVDBCndType::PutGangRelated, nullptr},
    {383, kFlagUnlessFalse, 0, &QVDBCndType::PutHateCrime, nullptr},
};

CodeColumn const kOutcomeTypeColumns[] = {
    {385, kCode, 0, nullptr, nullptr},
    {386, kName, 0, nullptr, nullptr},
    {387, kFlagIfTrue, 0, &QVDBCndType::PutIsPositive, nullptr},
    {388, kSeverity, 0, nullptr, &QVDBCndType::PutSeverity},
    {389, kText, QVDBCndType::kCategory, nullptr, nullptr},
    {390, kNumber, 0, nullptr, &QVDBCndType::PutDemerits},
    {391, kNumber, 0, nullptr, &QVDBCndType::PutMerits},
    {392, kText, QVDBCndType::kStateID, nullptr, nullptr},
};

CodeColumn const kReasonColumns[] = {
    {491, kCode, 0, nullptr, nullptr},
    {492, kName, 0, nullptr, nullptr},
    {493, kText, QVDBCndType::kStateID, nullptr, nullptr},
};

CodeColumn const kStatusColumns[] = {
    {495, kCode, 0, nullptr, nullptr},
    {496, kName, 0, nullptr, nullptr},
    {497, kText, QVDBCndType::kStateID, nullptr, nullptr},
};

// One line of a code table: the record of the key column, each column of
// the table's own, then the put.
template <size_t N>
void StoreCodeLine(Importer& im, QVDBCndTypeTable* table, CodeColumn const (&columns)[N])
{
    std::unique_ptr<QVDBCndType> record(table->FindOrNewByAdminKey(im.KeyField->GetFullValue()));
    im.MarkRecordRead(table, record.get());
    for (Importer::QVImportField* field = im.Fields->First(); field != nullptr; field = im.Fields->Next(field)) {
        for (CodeColumn const& column : columns) {
            if (column.id != field->FieldDef->ID)
                continue;
            XString const value = field->GetFullValue();
            switch (column.effect) {
            case kCode:
                im.StoreCndTypeCode(record.get(), value);
                break;
            case kName:
                im.StoreCndTypeName(record.get(), value);
                break;
            case kText:
                record->PutString(column.slot, value.Get());
                break;
            case kFlagUnlessFalse:
                (record.get()->*column.putFlag)(!im.ValueIsFalse(value));
                break;
            case kFlagIfTrue:
                (record.get()->*column.putFlag)(im.ValueIsTrue(value));
                break;
            case kSeverity:
                (record.get()->*column.putNumber)(im.CndSeverityFromString(value));
                break;
            case kNumber:
                (record.get()->*column.putNumber)(im.ReadUInt32(value, 0));
                break;
            }
        }
    }
    if (record->GetRecordIdx() == XDBTable::kNoRecord)
        record->SetModified();
    table->Put(record.get());
}

}  // namespace

void QVUniversalImport::StoreCndInTypeFields() { StoreCodeLine(*this, SchoolDB->m_CDIN_TYPE, kIncidentTypeColumns); }

void QVUniversalImport::StoreCndOutTypeFields() { StoreCodeLine(*this, SchoolDB->m_CDOU_TYPE, kOutcomeTypeColumns); }

void QVUniversalImport::StoreCndOutReasonFields() { StoreCodeLine(*this, SchoolDB->m_CDOU_REAS, kReasonColumns); }

void QVUniversalImport::StoreCndOutStatusFields() { StoreCodeLine(*this, SchoolDB->m_CDOU_STAT, kStatusColumns); }
