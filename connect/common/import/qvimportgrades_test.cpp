/*
 * Feeds small grade files through the importer of the line-test fixture and then reads the school
 * tables back to see what each line stored. A test calls ReadText, checks the captured log, and
 * looks records up by their keys through the fixture's helpers. The importer, the log and the
 * school database are shared by all ReadText calls of a test, so a later text meets the records
 * and definitions an earlier one made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qvdbbin.h"
#include "qvdbpersonsection.h"
#include "qvdbsection.h"
#include "qvdbstudent.h"
#include "qvdbstudentbinscore.h"
#include "qvimportfielddef.h"
#include "qvimportlinetestsupport.h"
#include "qvldbsecbin.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"

namespace {

class ImportGradesTest : public QVImportLineTest {
protected:
    // Runs before the base class is torn down, so the student record the importer keeps from line
    // to line is let go while the fixture is still whole.
    ~ImportGradesTest() override { importer.ResetRetainedRecords(); }

    // A header opens the tables its columns need and closes the others, so after ReadText a table
    // may be shut. Each lookup helper calls this first and can then be used at any point of a
    // test.
    void OpenAll()
    {
        for (XDBTable* table : {static_cast<XDBTable*>(school->m_STUD), static_cast<XDBTable*>(school->m_SECT),
                                static_cast<XDBTable*>(school->m_STUD_SECT), static_cast<XDBTable*>(school->m_SECT_BINI),
                                static_cast<XDBTable*>(school->m_STUD_BSCR), static_cast<XDBTable*>(school->m_GSCR),
                                static_cast<XDBTable*>(school->m_BINS), static_cast<XDBTable*>(school->m_GDEF)})
            table->OpenReadWrite();
    }

    uint32_t StudentIdx(char const* key)
    {
        OpenAll();
        return QVImportLineTest::StudentIdx(key);
    }
    uint32_t SectionIdx(char const* key)
    {
        OpenAll();
        std::unique_ptr<QVDBSection> section(school->m_SECT->FindByAdminKey(key));
        return section ? section->GetRecordIdx() : kNone;
    }
    std::unique_ptr<QVDBBin> Bin(char const* key)
    {
        OpenAll();
        return std::unique_ptr<QVDBBin>(school->m_BINS->FindByAdminKey(key));
    }
    uint32_t GradeDefIdx(char const* key)
    {
        OpenAll();
        std::unique_ptr<XDBCustomFieldDef> def(school->m_GDEF->FindByImportKey(key));
        return def ? def->GetRecordIdx() : kNone;
    }
    // A letter score is stored as this record index, so tests compare the result directly with
    // Score().
    uint32_t ScoreIdx(char const* key)
    {
        OpenAll();
        std::unique_ptr<XDBLookupRec> score(school->m_GSCR->FindByKey(key));
        return score ? score->GetRecordIdx() : kNone;
    }
    // The score of (student 5, the section, bin, definition); kNone - 1 without a record.
    uint32_t Score(char const* bin, uint32_t gradeDef, char const* sectionKey = "S1")
    {
        OpenAll();
        std::unique_ptr<QVDBBin> b(Bin(bin));
        // A record that exists but never got a value reads as kNone, so a missing record needs a
        // different number.
        if (!b)
            return kNone - 1;
        std::unique_ptr<QVDBStudentBinScore> score(school->m_STUD_BSCR->FindByStudentSectionBinGradeDef(
            StudentIdx("5"), SectionIdx(sectionKey), b->GetRecordIdx(), gradeDef));
        return score ? score->GetScore() : kNone - 1;
    }

    using Lines = std::vector<std::string>;
};

TEST_F(ImportGradesTest, FixedColumnsLinkAndScore)
{
    ReadText("GrdStdRef,GrdSecRef,GrdBinRef,GrdExcAbs,GrdUnexcAbs,GrdTardies\n5,S1,Q1,2,0,A\n");
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    OpenAll();
    uint32_t student = StudentIdx("5");
    uint32_t section = SectionIdx("S1");
    auto bin = Bin("Q1");
    ASSERT_NE(kNone, student);
    ASSERT_NE(kNone, section);
    ASSERT_TRUE(bin);
    std::unique_ptr<XDBOwnedRecord> link(school->m_STUD_SECT->FindByOwnerRecord(student, section));
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->IsImportedNow());
    std::unique_ptr<XDBOwnedRecord> sectionBin(school->m_SECT_BINI->FindByOwnerRecord(section, bin->GetRecordIdx()));
    EXPECT_TRUE(sectionBin);
    // 2 is stored as 2 x 1000 = 2000 = 0x7D0 with the top bit set. Zero counts as a number too and
    // leaves just the top bit.
    EXPECT_EQ(0x800007D0u, Score("Q1", QVLDBSchoolDatabase::kExcAbsGradeDefIdx));
    EXPECT_EQ(0x80000000u, Score("Q1", QVLDBSchoolDatabase::kUnExcAbsGradeDefIdx));
    EXPECT_EQ(ScoreIdx("A"), Score("Q1", QVLDBSchoolDatabase::kTardyGradeDefIdx));
    // Rules out that the comparison above held only because both sides were kNone.
    EXPECT_NE(kNone, ScoreIdx("A"));
    EXPECT_EQ(3u, bin->GetGradeDefs().Count());
}

TEST_F(ImportGradesTest, GradeKindsMakeDefinitionsAndColumns)
{
    ReadText("GrdStdRef,GrdSecRef,GrdBinRef,GrdExcAbs,GrdKind,GrdValue,GrdKind,GrdValue\n"
             "5,S1,Q1,2,Quarter1,B+,Final,87.5\n");
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    uint32_t quarter = GradeDefIdx("Quarter1");
    uint32_t final = GradeDefIdx("Final");
    ASSERT_NE(kNone, quarter);
    ASSERT_NE(kNone, final);
    EXPECT_EQ(0x800007D0u, Score("Q1", QVLDBSchoolDatabase::kExcAbsGradeDefIdx));
    EXPECT_EQ(ScoreIdx("B+"), Score("Q1", quarter));
    // 87.5 x 1000 = 87500 = 0x155CC, plus the top bit.
    EXPECT_EQ(0x800155CCu, Score("Q1", final));
    auto bin = Bin("Q1");
    // A definition joins the bin's list when its column is reached, so the list follows the column
    // order: excused absences, Quarter1, Final.
    ASSERT_EQ(3u, bin->GetGradeDefs().Count());
    EXPECT_EQ(0u, bin->GetGradeDefs().Get(0));
    EXPECT_EQ(quarter, bin->GetGradeDefs().Get(1));
    EXPECT_EQ(final, bin->GetGradeDefs().Get(2));
    std::unique_ptr<XDBCustomFieldDef> def(school->m_GDEF->FindByImportKey("Quarter1"));
    EXPECT_EQ(4u, def->GetFieldType());
    EXPECT_EQ(kNone, def->GetValueType());
    // A new kind also becomes an import column, named GRD plus the kind in capitals. Its ID 283
    // sends the column to StoreFixedGrade, which finds the definition by its import key.
    for (char const* name : {"GRDQUARTER1", "GRDFINAL"}) {
        QVUniversalImport::QVImportFieldDef* column = importer.FieldDefs->FindByName(XString(name));
        ASSERT_NE(nullptr, column) << name;
        EXPECT_EQ(283, column->ID);
    }

    // A later line finds the kind, and a later header names it as a column;
    // the kind type word sets its value type.
    ReadText("GrdStdRef,GrdSecRef,GrdBinRef,GrdKind,GrdKindType,GrdValue\n5,S1,Q1,Quarter1,LetterGrade,A\n"
             "*\nGrdStdRef,GrdSecRef,GrdBinRef,GRDFINAL\n5,S1,Q1,91\n");
    // GrdKindType stands between the kind and its value here. It changes the definition but leaves
    // the pending score alone, so the A still lands under Quarter1.
    EXPECT_EQ(quarter, GradeDefIdx("Quarter1"));
    EXPECT_EQ(ScoreIdx("A"), Score("Q1", quarter));
    EXPECT_EQ(0x80000000u + 91000u, Score("Q1", final));
    def.reset(school->m_GDEF->FindByImportKey("Quarter1"));
    EXPECT_EQ(4u, def->GetValueType());
}

TEST_F(ImportGradesTest, PendingKindsEndAtFixedColumnsAndEmptyValues)
{
    // K1 starts a pending score, but GrdExcAbs drops it, so A has nowhere to go. The empty second
    // kind starts none, so B is dropped as well. K2 gets a pending score that is never written
    // because its value is empty.
    ReadText("GrdStdRef,GrdSecRef,GrdKind,GrdExcAbs,GrdValue,GrdKind,GrdValue,GrdKind,GrdValue\n"
             "5,S1,K1,2,A,,B,K2,\n");
    // A kind without its value stores no score.
    EXPECT_NE(kNone, GradeDefIdx("K1"));
    EXPECT_EQ(kNone - 1, Score("", GradeDefIdx("K1")));
    EXPECT_EQ(kNone - 1, Score("", GradeDefIdx("K2")));
    // A dropped value never reaches GetScoreIdx, so no letter score is made for it.
    EXPECT_EQ(kNone, ScoreIdx("A"));
    EXPECT_EQ(kNone, ScoreIdx("B"));
}

TEST_F(ImportGradesTest, NumericValuesAndTheirLimits)
{
    // 100000 becomes 100000000, which still fits below the top bit. 100000.5 is refused with a
    // warning, but StoreFixedGrade writes the new record anyway, so the score reads kNone. An
    // empty value returns before a record is looked up and gives kNone - 1.
    struct Case {
        char const* value;
        uint32_t score;  // kNone - 1: no record; kNone: unchanged blank
        Lines log;
    } const cases[] = {
        {"87.5", 0x800155CC, {}},
        {"100000", 0x80000000u + 100000000u, {}},
        {"100000.5", kNone, {"7 Tried to save Grade for header: 277 value 100000.5. Value too large, or negative, skipping"}},
        {"", kNone - 1, {}},
    };
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.value);
        log.lines.clear();
        // A section of its own for each case, N1 to N4, keeps one case from finding the score
        // record of another.
        std::string section = "N" + std::to_string(++n);
        ReadText("GrdStdRef,GrdSecRef,GrdExcAbs\n5," + section + "," + c.value + "\n");
        EXPECT_EQ(c.log, log.lines);
        EXPECT_EQ(c.score, Score("", QVLDBSchoolDatabase::kExcAbsGradeDefIdx, section.c_str()));
    }
    ReadText("GrdStdRef,GrdSecRef,GrdExcAbs\n5,S1,87.5\n");
    // A too-large value keeps the score stored before.
    ReadText("GrdStdRef,GrdSecRef,GrdExcAbs\n5,S1,100000.5\n");
    EXPECT_EQ(0x800155CCu, Score("", QVLDBSchoolDatabase::kExcAbsGradeDefIdx));
    // A negative value is a letter score's key.
    ReadText("GrdStdRef,GrdSecRef,GrdExcAbs\n5,S1,-5\n");
    EXPECT_NE(kNone, ScoreIdx("-5"));
    EXPECT_EQ(ScoreIdx("-5"), Score("", QVLDBSchoolDatabase::kExcAbsGradeDefIdx));
}

TEST_F(ImportGradesTest, GradingScores)
{
    ReadText("GrdScoreKey,GrdScoreCode\nA,A+\n90,N\nB,B\n95,N\n");
    // 90 and 95 are both refused, but the warning appears once per header: the flag set by 90 is
    // cleared only by the next header line.
    EXPECT_EQ(Lines({"7 t.QDE, 3: GrdScoreKey 90 is numeric, numeric GrdScoreKeys are not accepted."}), log.lines);
    OpenAll();
    EXPECT_EQ(2u, school->m_GSCR->Count());
    std::unique_ptr<XDBLookupRec> a(school->m_GSCR->FindByKey("A"));
    ASSERT_TRUE(a);
    EXPECT_STREQ("A+", a->GetCode());
    // The name still equalled the key A when the code was stored, so it took the code's text.
    EXPECT_STREQ("A+", a->GetName());
    EXPECT_TRUE(a->IsDefinedExplicit());

    // A name of its own is kept.
    ReadText("GrdScoreKey,GrdScoreName,GrdScoreCode\nC,Fair,C1\n");
    std::unique_ptr<XDBLookupRec> c(school->m_GSCR->FindByKey("C"));
    ASSERT_TRUE(c);
    EXPECT_STREQ("C1", c->GetCode());
    EXPECT_STREQ("Fair", c->GetName());
}

TEST_F(ImportGradesTest, GradesDontCreateSectionsNeedsThisImportsSectionAndLink)
{
    // A section and link known only from an earlier import run.
    ReadText("GrdStdRef,GrdSecRef,GrdExcAbs\n5,S1,1\n");
    OpenAll();
    // Stands for the start of a new run: S1 and its link stay in the tables but no longer count as
    // imported now.
    school->PreProcessImportedTable(school->m_SECT);
    school->PreProcessImportedTable(school->m_STUD_SECT);
    ReadText("#pragma gradesdontcreatesections\nGrdStdRef,GrdSecRef,GrdExcAbs\n5,S1,3\n5,S2,3\n");
    // Still the 1 of the first text. Both lines with 3 end in StartGradeLine before a score is
    // touched, and S2 is looked up without being made.
    EXPECT_EQ(0x80000000u + 1000u, Score("", QVLDBSchoolDatabase::kExcAbsGradeDefIdx));
    EXPECT_EQ(kNone, SectionIdx("S2"));

    // Once this import has read both, the grade is stored.
    importer.ResetPragmas();
    ReadText("GrdStdRef,GrdSecRef,GrdExcAbs\n5,S1,1\n");
    ReadText("#pragma gradesdontcreatesections\nGrdStdRef,GrdSecRef,GrdExcAbs\n5,S1,3\n");
    EXPECT_EQ(0x80000000u + 3000u, Score("", QVLDBSchoolDatabase::kExcAbsGradeDefIdx));
}

TEST_F(ImportGradesTest, BlankStudentKeyStoresNothing)
{
    ReadText("GrdStdRef,GrdSecRef,GrdExcAbs\n,S1,1\n");
    EXPECT_EQ(Lines({"4 t.QDE, 2: Blank student key used, line not stored."}), log.lines);
    OpenAll();
    EXPECT_EQ(0u, school->m_STUD_BSCR->Count());
    // The student key is checked before the section is looked up, so S1 is not made either.
    EXPECT_EQ(0u, school->m_SECT->Count());
}

}  // namespace
