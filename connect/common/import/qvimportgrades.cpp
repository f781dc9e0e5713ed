// The grade importers: grading scores (the letter scores grades may use) and
// grades, one student's scores in one section for one grading bin per line.
// A grade line links the student to the section and the section to the bin,
// then stores the absence and tardy columns and any number of named grade
// kinds (GrdKind followed by GrdValue), each a score record under its grade
// definition. A score holds a letter score's GSCR index (top bit clear) or a
// number x 1000 with the top bit set.
#include <cstdint>
#include <cstring>
#include <memory>

#include "ilog.h"
#include "qvdbbin.h"
#include "qvdbpersonsection.h"
#include "qvdbsection.h"
#include "qvdbstudent.h"
#include "qvdbstudentbinscore.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvldbsecbin.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"
#include "xdbownedrecord.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;

// Column ids of grade lines.
constexpr int32_t kGrdExcAbsID = 277;
constexpr int32_t kGrdUnexcAbsID = 278;
constexpr int32_t kGrdTardiesID = 279;
constexpr int32_t kGrdKindID = 280;
constexpr int32_t kGrdValueID = 281;
constexpr int32_t kGrdKindTypeID = 282;
constexpr int32_t kGrdCustomID = 283;
constexpr int32_t kGrdScoreCodeID = 285;
constexpr int32_t kGrdScoreNameID = 286;
// The field type of grade definitions made from grade kinds.
constexpr uint32_t kGradeFieldType = 4;

bool IsNew(XDBRecord const* record) { return record->GetRecordIdx() == kNone; }

void AddGradeDef(QVDBBin* bin, uint32_t gradeDef)
{
    if (!bin->GetGradeDefs().Contains(gradeDef))
        bin->GetGradeDefs().Add(gradeDef);
}

// A positive real is a numeric score (at most 100000); any other value names
// a letter score, made when new.
void StoreGradeValue(QVUniversalImport& im, QVDBStudentBinScore* score, QVUniversalImport::QVImportField* field,
                     XString const& value)
{
    if (value.IsPositiveReal()) {
        if (value.IsValidGrdScore())
            score->PutScoreValue(value.ToFloat());
        else if (im.Log != nullptr)
            im.Log->WarningF("Tried to save Grade for header: %u value %s. Value too large, or negative, skipping",
                          static_cast<uint32_t>(field->FieldDef->ID), value.Get());
        return;
    }
    score->PutScore(im.GetScoreIdx(value));
}

}  // namespace

// The records one grade line works on.
struct QVUniversalImport::GradeLine {
    uint32_t student = kNone;
    uint32_t section = kNone;
    std::unique_ptr<QVDBBin> bin;
    std::unique_ptr<XDBCustomFieldDef> kind;
    std::unique_ptr<QVDBStudentBinScore> score;
};

bool QVUniversalImport::StartGradeLine(GradeLine& line)
{
    XString studentKey = KeyField->GetFullValue();
    if (studentKey.Length() == 0) {
        Log->InfoF("%sBlank student key used, line not stored.", FileLocation());
        return false;
    }
    GetRetainedStudent(studentKey);
    line.student = RetainedStudent->GetRecordIdx();

    XString sectionKey = GrdSecField->GetFullValue();
    if (CrsKeyInSecKey && CrsField != nullptr)
        BuildSecCrsKey(sectionKey, CrsField->GetFullValue());

    XDBOwnedRecordTable* links = SchoolDB->m_STUD_SECT;
    std::unique_ptr<XDBOwnedRecord> link;
    if (GradesDontCreateSections) {
        // Only sections and schedule links this import has read take grades.
        std::unique_ptr<QVDBSection> section(SchoolDB->m_SECT->FindByAdminKey(sectionKey.Get()));
        if (!section || !section->IsImportedNow())
            return false;
        line.section = section->GetRecordIdx();
        link.reset(links->FindByOwnerRecord(line.student, line.section));
        if (!link || !link->IsImportedNow())
            return false;
    } else {
        line.section = GetSectionIdx(sectionKey);
        link.reset(links->FindOrNewByOwnerRecord(line.student, line.section));
    }
    MarkRecordRead(links, link.get());
    if (IsNew(link.get()))
        PutRecord(links, link.get());

    line.bin.reset(GetBin(GrdBinField != nullptr ? GrdBinField->GetFullValue() : XString()));
    if (IsNew(line.bin.get()))
        PutRecord(SchoolDB->m_BINS, line.bin.get());

    XDBOwnedRecordTable* sectionBins = SchoolDB->m_SECT_BINI;
    std::unique_ptr<XDBOwnedRecord> sectionBin(
        sectionBins->FindOrNewByOwnerRecord(line.section, line.bin->GetRecordIdx()));
    MarkRecordRead(sectionBins, sectionBin.get());
    PutRecord(sectionBins, sectionBin.get());
    return true;
}

void QVUniversalImport::StoreFixedGrade(GradeLine& line, QVImportField* field)
{
    line.score.reset();
    XString value = field->GetFullValue();
    if (value.Length() == 0)
        return;
    XDBCustomFieldDefTable* defs = SchoolDB->m_GDEF;
    int32_t id = field->FieldDef->ID;
    std::unique_ptr<XDBCustomFieldDef> def;
    if (id == kGrdCustomID)
        def.reset(defs->FindByImportKey(field->FieldDef->ImportKey.Get()));
    else
        def.reset(static_cast<XDBCustomFieldDef*>(defs->Get(
            id == kGrdExcAbsID     ? QVLDBSchoolDatabase::kExcAbsGradeDefIdx
            : id == kGrdUnexcAbsID ? QVLDBSchoolDatabase::kUnExcAbsGradeDefIdx
                                   : QVLDBSchoolDatabase::kTardyGradeDefIdx)));
    if (!def)
        return;
    uint32_t gradeDef = def->GetRecordIdx();
    XDBTable* scores = SchoolDB->m_STUD_BSCR;
    std::unique_ptr<QVDBStudentBinScore> score(SchoolDB->m_STUD_BSCR->FindOrNewByStudentSectionBinGradeDef(
        line.student, line.section, line.bin->GetRecordIdx(), gradeDef));
    MarkRecordRead(scores, score.get());
    StoreGradeValue(*this, score.get(), field, value);
    AddGradeDef(line.bin.get(), gradeDef);
    PutRecord(scores, score.get());
}

void QVUniversalImport::StartGradeKind(GradeLine& line, XString const& value)
{
    line.score.reset();
    line.kind.reset();
    if (value.Length() == 0)
        return;
    XDBCustomFieldDefTable* defs = SchoolDB->m_GDEF;
    line.kind.reset(defs->FindByImportKey(value.Get()));
    if (line.kind)
        MarkRecordRead(defs, line.kind.get());
    else
        line.kind.reset(AddCustomTableField(value, value, kGrdCustomID, kGradeFieldType,
                                            TranslateGradeFieldValueType(XString()), defs, XString("GRD")));
    if (!line.kind)
        return;
    uint32_t gradeDef = line.kind->GetRecordIdx();
    line.score.reset(SchoolDB->m_STUD_BSCR->FindOrNewByStudentSectionBinGradeDef(
        line.student, line.section, line.bin->GetRecordIdx(), gradeDef));
    AddGradeDef(line.bin.get(), gradeDef);
}

void QVUniversalImport::StoreGradeFields()
{
    GradeLine line;
    if (!StartGradeLine(line))
        return;

    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        switch (field->FieldDef->ID) {
        case kGrdExcAbsID:
        case kGrdUnexcAbsID:
        case kGrdTardiesID:
        case kGrdCustomID:
            StoreFixedGrade(line, field);
            break;
        case kGrdKindID:
            StartGradeKind(line, field->GetFullValue());
            break;
        case kGrdValueID:
            if (line.score) {
                XString value = field->GetFullValue();
                if (value.Length() > 0) {
                    MarkRecordRead(SchoolDB->m_STUD_BSCR, line.score.get());
                    StoreGradeValue(*this, line.score.get(), field, value);
                    PutRecord(SchoolDB->m_STUD_BSCR, line.score.get());
                }
                line.score.reset();
            }
            break;
        case kGrdKindTypeID:
            if (line.kind) {
                line.kind->PutValueType(TranslateGradeFieldValueType(field->GetFullValue()));
                PutRecord(SchoolDB->m_GDEF, line.kind.get());
            }
            break;
        default:
            break;
        }
    }
    // The bin's list of grade definitions may have grown.
    PutRecord(SchoolDB->m_BINS, line.bin.get());
}

void QVUniversalImport::StoreGradeScoreFields()
{
    XString key = KeyField->GetFullValue();
    // Numeric keys would read as numeric scores; the empty key counts as one.
    if (key.Length() == 0 || key.IsPositiveReal()) {
        if (!WarnedOnce[kWarnedNumericScoreKey]) {
            WarnedOnce[kWarnedNumericScoreKey] = true;
            Log->WarningF("%sGrdScoreKey %s is numeric, numeric GrdScoreKeys are not accepted.", FileLocation(),
                          key.Get());
        }
        return;
    }
    std::unique_ptr<XDBLookupRec> score(GetScore(key));
    score->SetDefinedExplicit();
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        if (id == kGrdScoreCodeID) {
            XString value = field->GetFullValue();
            if (std::strcmp(score->GetName(), score->GetKey()) == 0)
                score->PutName(value.Get());
            score->PutCode(value.Get());
        } else if (id == kGrdScoreNameID) {
            score->PutName(field->GetFullValue().Get());
        }
    }
    PutRecord(SchoolDB->m_GSCR, score.get());
}
