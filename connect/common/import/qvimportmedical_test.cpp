/*
 * Feeds short import texts through the importer and checks the medical records, the people and the
 * log lines that result. A text can hold several tables, each with its own header line and parted
 * from the next by a line with "*". The record indexes follow the order in which keys first
 * appear, which is why the tests can address the results by position. One test goes on to run the
 * builder over the imported tables, and the last calls the word lookups without any text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qvdbhistory.h"
#include "qvdbmainperson.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvimportlinetestsupport.h"
#include "qvldboptimtablebuilder.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"

namespace {

class ImportMedicalTest : public QVImportLineTest {
protected:
    // "<type key> <severity> <note>" of each condition of the table, with
    // its owner's key.
    Lines Conditions(XDBCustomFieldTable* table, XDBTable* people)
    {
        // Indexed below by the definition index of a condition, which works because the position
        // of a type in this list is its record index. An index out of range makes at() throw.
        auto types = All<XDBCustomFieldDef>(school->m_MECT);
        people->OpenReadWrite();
        Lines out;
        for (auto const& condition : All<XDBCustomField>(table)) {
            std::unique_ptr<QVDBMainPerson> person(static_cast<QVDBMainPerson*>(people->Get(condition->GetOwnerIdx())));
            // The severity is unsigned. The cast makes the unset value 0xFFFFFFFF print as -1,
            // which sets it apart from 0 for normal.
            out.push_back(std::string(person->GetAdminKey()) + " " +
                          types.at(condition->GetFieldDefIdx())->GetImportKey() + " " +
                          std::to_string(static_cast<int32_t>(condition->GetValueType())) + " " +
                          condition->GetValue());
        }
        return out;
    }
};

TEST_F(ImportMedicalTest, ConditionTypesTakeTheirSeverityTitleAndNote)
{
    ReadText("MedConditTypeKey,MedConditTypeSeverity,MedConditTypeName,MedConditTypeNote\r\n"
             "BEE,life,Bee sting,Carries a pen\r\n"
             "PEN,,,\r\n"
             "ASTH,ALERT,,\r\n");
    auto types = All<XDBCustomFieldDef>(school->m_MECT);
    ASSERT_EQ(3u, types.size());
    EXPECT_STREQ("BEE", types[0]->GetImportKey());
    // The word "life" matches without regard to case and gives 2. ALERT gives 1, so a higher
    // number is more severe.
    EXPECT_EQ(2u, types[0]->GetValueType());
    EXPECT_STREQ("Bee sting", types[0]->GetTitle());
    EXPECT_STREQ("Carries a pen", types[0]->GetNote());
    EXPECT_TRUE(types[0]->IsImportedNow());
    // An empty name column empties the title; an empty severity is normal.
    EXPECT_STREQ("", types[1]->GetTitle());
    EXPECT_EQ(0u, types[1]->GetValueType());
    EXPECT_EQ(1u, types[2]->GetValueType());
    EXPECT_TRUE(Problems().empty());
}

TEST_F(ImportMedicalTest, SeverityAndNoteColumnsFollowTheNearestTypeColumn)
{
    // For student 5, normal goes to BEE and Severe to PEN, which is not a known word and becomes
    // 1. The second line finds the same two conditions, since bee matches BEE. For student 6,
    // "first" stands before any type column and goes to ASTH, while the empty second type leaves
    // no current condition, so "lost" is dropped.
    ReadText("MedConditTypeKey,MedConditTypeSeverity\r\n"
             "BEE,life\r\n"
             "*\r\n"
             "MedConditStdRef,MedConditTypeRef,MedConditSeverity,MedConditTypeRef,MedConditSeverity\r\n"
             "5,BEE,normal,PEN,Severe\r\n"
             "5,bee,normal,PEN,Worse\r\n"
             "*\r\n"
             "MedConditStdRef,MedConditNote,MedConditTypeRef,MedConditTypeRef,MedConditNote\r\n"
             "6,first,ASTH,,lost\r\n");
    // ASTH shows -1 because its table has no severity column. The entries for student 5 end in a
    // space because their note is empty.
    EXPECT_EQ(Lines({"5 BEE 0 ", "5 PEN 1 ", "6 ASTH -1 first"}), Conditions(school->m_STUD_MEDC, school->m_STUD));
    // One warning per header.
    EXPECT_EQ(Lines({"7 t.QDE, 5: Unrecognized medical condition severity: Severe, assuming ALERT."}), Problems());
    for (auto const& condition : All<XDBCustomField>(school->m_STUD_MEDC)) {
        EXPECT_TRUE(condition->IsDefinedExplicit());
        EXPECT_TRUE(condition->IsImportedNow());
    }

    // The builder raises each condition to its type's severity and each
    // person to the highest of theirs.
    school->CloseAllTables();
    importer.Builder->BuildTables(nullptr, &log, school.get(), 0, nullptr);
    // BEE rises from 0 to the 2 of its type, PEN keeps its 1, and the unset severity of ASTH
    // becomes 0. Student 5 then gets 2, the higher of 2 and 1, and student 6 gets 0.
    EXPECT_EQ(Lines({"5 BEE 2 ", "5 PEN 1 ", "6 ASTH 0 first"}), Conditions(school->m_STUD_MEDC, school->m_STUD));
    auto students = All<QVDBStudent>(school->m_STUD);
    EXPECT_EQ(2u, students[0]->GetMedSeverity());
    EXPECT_EQ(0u, students[1]->GetMedSeverity());
}

TEST_F(ImportMedicalTest, LinesWithoutATypeOrPersonStoreNoCondition)
{
    // The first table has no type column, so its severity and note have no condition to go to. The
    // line of student 6 has an empty type, with the same result. A line with an empty person key
    // ends before its type is looked up.
    ReadText("MedConditStdRef,MedConditSeverity,MedConditNote\r\n"
             "5,ALERT,note\r\n"
             "*\r\n"
             "MedConditStdRef,MedConditTypeRef,MedConditNote\r\n"
             "6,,note\r\n"
             ",BEE,note\r\n"
             "*\r\n"
             "MedConditStaffRef,MedConditTypeRef,MedConditSeverity\r\n"
             ",BEE,LIFE\r\n"
             "T1,BEE,LIFE\r\n");
    EXPECT_EQ(0u, All<XDBCustomField>(school->m_STUD_MEDC).size());
    // The people of the lines with a key are still looked up.
    EXPECT_EQ(2u, All<QVDBStudent>(school->m_STUD).size());
    EXPECT_EQ(Lines({"T1 BEE 2 "}), Conditions(school->m_STAF_MEDC, school->m_STAF));
    EXPECT_EQ(1u, All<QVDBStaff>(school->m_STAF).size());
    EXPECT_TRUE(log.Has("4 t.QDE, 6: Blank student key used, line not stored."));
    EXPECT_TRUE(log.Has("4 t.QDE, 9: Blank staff key used, line not stored."));
}

TEST_F(ImportMedicalTest, HistoryEntriesAreKeyedByTheirDateTimeAsWritten)
{
    // The entry key is the date-time text in proper case, so AM and am both become "Am". The first
    // two lines thus share one entry and the second overwrites the note of the first. Both N/A
    // lines share another entry in the same way.
    ReadText("MedHistStdRef,MedHistDateTime,MedHistTypeRef,MedHistTypeCategory,MedHistNote\r\n"
             "5,20250110 08:00:00 AM,FLU,exam,first\r\n"
             "5,20250110 08:00:00 am,FLU,Exam,second\r\n"
             "5,N/A,CHK,Checkup,third\r\n"
             "5,N/A,CHK,Other,fourth\r\n");
    auto entries = All<QVDBHistory>(school->m_STUD_MEDH);
    ASSERT_EQ(2u, entries.size());
    EXPECT_STREQ("20250110 08:00:00 Am", entries[0]->GetAdminKey());
    EXPECT_EQ(XDate("YYYYMMDD", "20250110"), entries[0]->GetDate());
    // Times count milliseconds from midnight: 8 hours of 3600000 each.
    EXPECT_EQ(XTime(8u * 3600000u), entries[0]->GetTime());
    EXPECT_STREQ("second", entries[0]->GetDesc());
    EXPECT_TRUE(entries[0]->IsDefinedExplicit());
    EXPECT_TRUE(entries[0]->IsImportedNow());
    // An unreadable date-time leaves the entry undated.
    EXPECT_STREQ("N/A", entries[1]->GetAdminKey());
    EXPECT_TRUE(entries[1]->GetDate().IsNull());
    EXPECT_STREQ("fourth", entries[1]->GetDesc());

    auto types = All<XDBLookupRec>(school->m_MEHT);
    ASSERT_EQ(2u, types.size());
    EXPECT_STREQ("FLU", types[0]->GetKey());
    EXPECT_EQ(1u, types[0]->GetCategory());
    // FLU was met first and has index 0, CHK has index 1. Each entry points to its type by that
    // index.
    EXPECT_EQ(0u, entries[0]->GetHistTypeIdx());
    EXPECT_EQ(0u, types[1]->GetCategory());
    EXPECT_EQ(1u, entries[1]->GetHistTypeIdx());
    // Checkup and Other are both unknown and give category 0, but only the first is reported,
    // because the warning is latched.
    EXPECT_EQ(Lines({"7 t.QDE, 4: Unrecognized medical history category: Checkup, assuming NONE."}), Problems());
}

TEST_F(ImportMedicalTest, HistoryTypesAndEntriesWithoutKeyOrType)
{
    ReadText("MedHistTypeKey,MedHistTypeName,MedHistTypeCategory,MedHistTypeNote,MedHistTypeCategoryNote\r\n"
             "VIS,Vision,IMMUN,n1,n2\r\n"
             "HEAR,Hearing,,,\r\n"
             "*\r\n"
             "MedHistStaffRef,MedHistDate,MedHistNote\r\n"
             "T1,20250110,one\r\n"
             "T1,someday,two\r\n"
             ",20250110,none\r\n");
    auto types = All<XDBLookupRec>(school->m_MEHT);
    ASSERT_EQ(2u, types.size());
    EXPECT_STREQ("Vision", types[0]->GetName());
    EXPECT_EQ(2u, types[0]->GetCategory());
    EXPECT_STREQ("n1", types[0]->GetNote1());
    EXPECT_STREQ("n2", types[0]->GetNote2());
    // The category column of HEAR is empty, which reads as 0 and not as unset.
    EXPECT_EQ(0u, types[1]->GetCategory());

    // Keyed by the date column as written; a date that does not read
    // leaves its entry undated.
    auto entries = All<QVDBHistory>(school->m_STAF_MEDH);
    ASSERT_EQ(2u, entries.size());
    EXPECT_STREQ("20250110", entries[0]->GetAdminKey());
    EXPECT_EQ(XDate("YYYYMMDD", "20250110"), entries[0]->GetDate());
    // Without a type column the entry is linked to no type, so the index stays kNone.
    EXPECT_EQ(kNone, entries[0]->GetHistTypeIdx());
    EXPECT_STREQ("Someday", entries[1]->GetAdminKey());
    EXPECT_TRUE(entries[1]->GetDate().IsNull());
    // Both stored entries belong to T1. The third line has no staff key and ends before a person
    // or an entry is made.
    EXPECT_EQ(1u, All<QVDBStaff>(school->m_STAF).size());
    EXPECT_TRUE(log.Has("4 t.QDE, 8: Blank staff key used, line not stored."));
}

TEST_F(ImportMedicalTest, WordsReadWithoutRegardToCase)
{
    // One word with the value expected from each of the two word tables, so every word is also
    // tried against the table it may not belong to.
    struct Case {
        char const* word;
        uint32_t severity;
        uint32_t category;
    };
    // The order of the words decides which ones are named in the log. An empty word gives 0 in
    // both tables without a warning. A severity word is no category and falls back to 0, while a
    // category word is no severity and falls back to 1.
    for (Case const& c : {Case{"", 0, 0}, Case{"alert", 1, 0}, Case{"Life", 2, 0}, Case{"NORMAL", 0, 0},
                          Case{"Immun", 1, 2}, Case{"exam", 1, 1}, Case{"TREAT", 1, 3}}) {
        EXPECT_EQ(c.severity, importer.SeverityFromString(XString(c.word))) << c.word;
        EXPECT_EQ(c.category, importer.MedHistTypeCategoryFromName(XString(c.word))) << c.word;
    }
    // Each table has its own latch, so the seven words give two warnings: alert is the first
    // unknown category and Immun the first unknown severity. Life, NORMAL, exam and TREAT miss
    // silently after them. No file is being read, so the messages carry no location.
    EXPECT_EQ(Lines({"7 Unrecognized medical history category: alert, assuming NONE.",
                     "7 Unrecognized medical condition severity: Immun, assuming ALERT."}),
              Problems());
}

}  // namespace
