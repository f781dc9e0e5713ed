// Check G: the grade table of a student, one row per section and bin.
#include "qvldbverifier.h"

#include <gtest/gtest.h>

#include "qvdbbin.h"
#include "qvdbstudentbinscore.h"
#include "qvldbverifiertestsupport.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"

namespace {

// Runs the grade check end to end. A test stores students, sections, bins, definitions and scores,
// runs check G and compares the whole report text, tabs and line ends included. Store gives back
// record numbers, and AddScore ties a score to its student, section, bin and definition by these
// numbers.
class QVLDBVerifierGradesTest : public QVLDBVerifierTest {
protected:
    uint32_t AddBin(char const* key)
    {
        auto* bin = new QVDBBin(db.get());
        bin->PutAdminKey(key);
        bin->PutName(key);
        return Store(db->m_BINS, bin);
    }

    // Stores value as a number while letter is kNone; otherwise letter goes in as the raw score
    // word and value is ignored, as in the call with 0 and aPlus.
    void AddScore(uint32_t student, uint32_t section, uint32_t bin, uint32_t def, float value, uint32_t letter = kNone)
    {
        auto* score = new QVDBStudentBinScore(db.get());
        score->PutOwnerIdx(student);
        score->PutSectionIdx(section);
        score->PutBinIdx(bin);
        score->PutGradeDefIdx(def);
        if (letter != kNone)
            score->PutScore(letter);
        else
            score->PutScoreValue(value);
        Store(db->m_STUD_BSCR, score);
    }
};

} // namespace

TEST_F(QVLDBVerifierGradesTest, RowsBySectionAndBinWithNumbersLettersAndTheFirstScoreOfACell)
{
    uint32_t const s1 = AddStudent("S1");
    AddStudent("S2");
    uint32_t const x = AddSection("X");
    uint32_t const y = AddSection("Y");
    uint32_t const b1 = AddBin("B1");
    uint32_t const b2 = AddBin("B2");
    auto* def = new XDBCustomFieldDef(db.get());
    def->PutImportKey("Q1");
    def->PutTitle("Q1");
    uint32_t const q1 = Store(db->m_GDEF, def);
    auto* late = new XDBCustomFieldDef(db.get());
    late->PutImportKey("Z9");
    late->PutTitle("Z9");
    uint32_t const z9 = Store(db->m_GDEF, late);
    auto* letter = new XDBLookupRec(db.get());
    letter->PutKey("AP");
    letter->PutName("A plus");
    uint32_t const aPlus = Store(db->m_GSCR, letter);

    // Y's scores are stored before X's, yet the report lists X first: rows follow the index, not
    // the order of storing.
    AddScore(s1, y, b1, QVLDBSchoolDatabase::kExcAbsGradeDefIdx, 3.0f);
    AddScore(s1, y, b1, z9, 7.25f);
    AddScore(s1, x, b1, q1, 85.5f);
    // A second Q1 score for the same section and bin; the cell keeps 85.5.
    AddScore(s1, x, b1, q1, 70.0f);
    AddScore(s1, x, b2, q1, 0, aPlus);

    EXPECT_FALSE(Verify("G"));
    // The X rows end at the Q1 column, the last one met by then (EAbs was
    // not met yet, but it sorts before Q1); Z9, met later, widens Y's row.
    EXPECT_EQ(Report("Student Grades/S1.txt"), "Grades for LastS1, First (S1)\r\n\r\n\r\n"
                                               "Section\tBin\tEAbs\tQ1\tZ9\r\n"
                                               "X (X)\tB1 (B1)\t\t85.5000\r\n"
                                               "\tB2 (B2)\t\tA plus\r\n"
                                               "Y (Y)\tB1 (B1)\t3.0000\t\t7.2500\r\n");
    // A student without scores still gets a file, with no grade columns and no rows.
    EXPECT_EQ(Report("Student Grades/S2.txt"), "Grades for LastS2, First (S2)\r\n\r\n\r\nSection\tBin\r\n");
}

TEST_F(QVLDBVerifierGradesTest, AScoreNamingNoRecordGivesEmptyWords)
{
    uint32_t const s1 = AddStudent("S1");
    // None of 7, 8, 9 and 55 is a stored record, so the column title, section, bin and letter all
    // come out empty.
    AddScore(s1, 7, 8, 9, 0, 55);
    EXPECT_FALSE(Verify("G"));
    EXPECT_EQ(Report("Student Grades/S1.txt"),
              "Grades for LastS1, First (S1)\r\n\r\n\r\nSection\tBin\t\r\n\t\t\r\n");
}
