/*
 * Runs short import texts through a test importer and checks what the #alias and #column
 * directives and the lookup table lines leave behind. The results are read from the importer's
 * alias, column and lookup tables, from the fields of the last header and from the stored lines.
 * Some tests read several texts with one importer, so state left by one text can reach the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvimportfielddef.h"
#include "qvimportlinetestsupport.h"
#include "qvlut.h"

namespace {

class ImportAliasTest : public QVImportLineTest {
protected:
    // The header names and field ids of the current columns, "name=id".
    Lines Columns() const
    {
        Lines out;
        for (auto* field = importer.Fields->First(); field != nullptr; field = importer.Fields->Next(field))
            out.push_back(std::string(field->HeaderName.Get()) + "=" + std::to_string(field->FieldDef->ID));
        return out;
    }
};

// The alias is found whatever its case, and the column keeps the name written in the file:
// studentid gets id 24 but is still called studentid.
TEST_F(ImportAliasTest, AnAliasRenamesWholeEntriesAndNameParts)
{
    QVRecordKindLines students(24);
    ReadText("#alias StudentID StdKey\r\nstudentid,StdFirstName\r\n1,Ann\r\n");
    EXPECT_EQ(Lines({"studentid=24", "StdFirstName=28"}), Columns());
    EXPECT_EQ(Lines({"1|Ann"}), importer.stored);

    // Only the name part matches: the width stays.
    ReadText("#alias StudentID StdKey\r\nStudentID:5\r\n12345\r\n");
    ASSERT_NE(nullptr, importer.Fields->First());
    EXPECT_EQ(24, importer.Fields->First()->FieldDef->ID);
    EXPECT_EQ(5, importer.Fields->First()->FixedWidth);
    EXPECT_TRUE(log.lines.empty());
}

// The second directive differs from the first only in case, so it replaces the value and the count
// stays 1.
TEST_F(ImportAliasTest, AliasesLastUntilTheTableEnds)
{
    ReadText("#alias StudentID StdKey\r\n#alias studentid StdNumber\r\n");
    ASSERT_EQ(1u, importer.Aliases->Count());
    EXPECT_STREQ("StdNumber", importer.Aliases->Lookup(XString("STUDENTID")).Get());
    ReadText("#alias StudentID StdKey\r\n*\r\n");
    EXPECT_EQ(0u, importer.Aliases->Count());
    log.lines.clear();

    // Two blanks read an empty replacement; no replacement or no alias adds nothing.
    ReadText("#alias A  B\r\n#alias C\r\n#alias\r\n");
    ASSERT_EQ(1u, importer.Aliases->Count());
    EXPECT_STREQ("A", importer.Aliases->Get(0)->Key.Get());
    EXPECT_STREQ("", importer.Aliases->Get(0)->Value.Get());
}

// The entry stdactive$=y equals StdActive$=Y but for case, so the first spelling stays and two
// entries remain. They follow the header's own columns, and the text after the equals sign fills
// each line: 1,Ann is stored as 1|Ann|Y|9.
TEST_F(ImportAliasTest, ColumnsJoinTheNextHeaderInAlphabeticalOrder)
{
    ReadText("#column StdGrade$=9\r\n#column StdActive$=Y\r\n#column stdactive$=y\r\n#column\r\n");
    ASSERT_EQ(2u, importer.Columns->Count());
    EXPECT_STREQ("StdActive$=Y", importer.Columns->Get(0)->Key.Get());
    EXPECT_STREQ("StdGrade$=9", importer.Columns->Get(1)->Key.Get());

    QVRecordKindLines students(24);
    ReadText("#column StdGrade$=9\r\n#column StdActive$=Y\r\nStdKey,StdFirstName\r\n1,Ann\r\n");
    EXPECT_EQ(Lines({"StdKey=24", "StdFirstName=28", "StdActive=89", "StdGrade=54"}), Columns());
    EXPECT_EQ(Lines({"1|Ann|Y|9"}), importer.stored);
    EXPECT_EQ(0u, importer.Columns->Count());
}

// The tables outlive the "*" lines, and a value without an entry, such as U, comes back unchanged.
// In the second table the description stands before the code, so it is passed over and A keeps an
// empty text.
TEST_F(ImportAliasTest, LookupTableLinesDefineEntriesThatLaterColumnsMapThrough)
{
    QVRecordKindLines students(24);
    ReadText("LutKey,LutCode,LutDesc,LutCode,LutDesc\r\n"
             "Sex,M,MALE,F,female\r\n"
             "Sex,X,McDonald,,\r\n"
             "*\r\n"
             "LutKey,LutDesc,LutCode\r\n"
             "Other,Ignored,A\r\n"
             "*\r\n"
             "StdKey,StdSex@sex\r\n"
             "1,m\r\n2,F\r\n3,U\r\n");
    QVUniversalImport::QVLut* sex = importer.Luts->FindLut(XString("SEX"));
    ASSERT_NE(nullptr, sex);
    EXPECT_STREQ("Male", sex->Lookup(XString("m")).Get());
    EXPECT_STREQ("Female", sex->Lookup(XString("F")).Get());
    EXPECT_STREQ("McDonald", sex->Lookup(XString("x")).Get());
    EXPECT_STREQ("U", sex->Lookup(XString("U")).Get());
    QVUniversalImport::QVLut* other = importer.Luts->FindLut(XString("Other"));
    ASSERT_NE(nullptr, other);
    ASSERT_EQ(1u, other->Count());
    EXPECT_STREQ("", other->Lookup(XString("A")).Get());
    EXPECT_EQ(Lines({"1|Male", "2|Female", "3|U"}), importer.stored);
}

// The delimiter is written back as it was read, a blank in the first line and a tab in the second.
TEST_F(ImportAliasTest, DiagnosticFileGetsTheDirectives)
{
    EXPECT_EQ("#alias \"StudentID\" StdKey:5\r\n// #column\t\"StdActive$=Y\"\r\n",
              ReadTextIntoDiagnostic("#alias StudentID StdKey:5\r\n#column\tStdActive$=Y\r\n"));
}

}  // namespace
