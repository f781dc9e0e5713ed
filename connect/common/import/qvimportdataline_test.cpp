/*
 * Runs small import texts through the reader and compares the stored rows and the log lines
 * exactly. A row is written as its column values joined by bars in header order, and a log line
 * carries its level, file and line number, so a shifted column or a miscounted line shows up as a
 * mismatch. Rows and log lines add up over several reads, which is why tests clear them between
 * inputs. The last test skips the reader and works on the column list directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvimportfielddef.h"
#include "qvimportlinetestsupport.h"
#include "qvlut.h"

namespace {

class ImportDataLineTest : public QVImportLineTest {};

TEST_F(ImportDataLineTest, LinesSplitIntoTheColumnsInHeaderOrder)
{
    QVRecordKindLines rooms(21);
    // The short line "x,y" must end in a blank and not in the z of the line before it. Of the two
    // lines with a fourth value only the first is noted, and a comma inside quotes stays part of
    // its value.
    ReadText("RoomKey,RoomName,RoomDesc\n"
             "x,,z\n"
             "x,y\n"
             "x,y,z,w\n"
             "a,b,c,d\n"
             "\"q,1\",'r' ,  s  \n");
    EXPECT_EQ(Lines({"x||z", "x|y|", "x|y|z", "a|b|c", "q,1|r|s"}), importer.stored);
    EXPECT_EQ(Lines({"4 t.QDE, 4: Data field present past end of header: w"}), log.lines);
    EXPECT_TRUE(importer.HadData);

    // Each table notes its first extra value.
    log.lines.clear();
    ReadText("RoomKey\tRoomName\r\nx\ty\tw\r\n*\r\nRoomKey\tRoomName\r\nx\ty\tv\r\n");
    EXPECT_EQ(Lines({"4 t.QDE, 2: Data field present past end of header: w",
                     "4 t.QDE, 5: Data field present past end of header: v"}),
              log.lines);
}

TEST_F(ImportDataLineTest, EachTableReadsIntoItsOwnHeadersColumns)
{
    // Lines are read whole into the columns that read data; a new header,
    // a column that reads none and a fixed-width header each change them.
    importer.Luts->FindOrAddLut(XString("Names"))->FindOrAddItem(XString("c"))->Value = "Cee";
    QVRecordKindLines rooms(21);
    // RoomDesc$ takes no value from the line, so the b of "2,b" goes to RoomName while RoomDesc
    // shows its default D. In "3,c,extra" the c is looked up as Cee. The widths 1 and 2 split
    // "4EE", and the last header shows that reading whole lines resumes after a fixed-width table.
    ReadText("RoomKey,RoomName,RoomDesc\n"
             "1,A,a\n"
             "*\n"
             "RoomKey,RoomDesc$=D,RoomName@Names\n"
             "2,b\n"
             "3,c,extra\n"
             "*\n"
             "RoomKey:1,RoomName:2\n"
             "4EE\n"
             "*\n"
             "RoomName,RoomKey\n"
             "F,5\n");
    EXPECT_EQ(Lines({"1|A|a", "2|D|b", "3|D|Cee", "4|EE", "F|5"}), importer.stored);
    EXPECT_EQ(Lines({"4 t.QDE, 6: Data field present past end of header: extra"}), log.lines);
}

TEST_F(ImportDataLineTest, FirstLineOfOneValueWarnsOfAnotherDelimiter)
{
    // In the first case both data lines hold a single value, yet only the first warns. "a\tb c"
    // contains two foreign delimiters and gives both warnings in table order. No record kind is
    // set up, as the check comes before anything is stored.
    struct Case {
        char const* text;
        Lines warnings;
    } const cases[] = {
        {"RoomKey\tRoomName\na,b,c\na,b\n",
         {"7 t.QDE, 2: The header has tab delimited format, but the data appears to be CSV."}},
        {"RoomKey\tRoomName\na b\n",
         {"7 t.QDE, 2: The header has tab delimited format, but the data appears to be fixed format."}},
        {"RoomKey,RoomName\na\tb c\n",
         {"7 t.QDE, 2: The header has CSV format, but the data appears to be tab delimited.",
          "7 t.QDE, 2: The header has CSV format, but the data appears to be fixed format."}},
        {"RoomKey RoomName\na\tb\n",
         {"7 t.QDE, 2: The header has fixed format, but the data appears to be tab delimited."}},
        {"RoomKey RoomName\r\na,b\r\n",
         {"7 t.QDE, 2: The header has fixed format, but the data appears to be CSV."}},
        // Two values, or a later line: nothing.
        {"RoomKey\tRoomName\na,b\tc\n", {}},
        {"RoomKey\tRoomName\na\tb\na,b\n", {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        log.lines.clear();
        ReadText(c.text);
        EXPECT_EQ(c.warnings, log.lines);
    }
}

TEST_F(ImportDataLineTest, ColumnValuesApplyTheirModifiers)
{
    importer.Luts->FindOrAddLut(XString("Sex"))->FindOrAddItem(XString("M"))->Value = "Male";
    // The lookup finds M for m, but the list of values to default is exact, so y stays y. Removing
    // "ab" from "aabb" leaves nothing because the pair that closes up is removed as well. The 000
    // cases show the default being applied after the removals.
    struct Case {
        char const* column;
        char const* raw;
        char const* value;
    } const cases[] = {
        {"RoomName=X", "", "X"},
        {"RoomName=X", "Y", "Y"},
        {"RoomName=X!Y", "Y", "X"},
        {"RoomName=X!Y", "y", "y"},
        {"RoomName@Sex", "m", "Male"},
        {"RoomName@Sex", "F", "F"},
        {"RoomName-ab", "aabb", ""},
        {"RoomName-ab", "xabyab", "xy"},
        {"RoomName%xy", "axbyc", "abc"},
        {"RoomName{0", "0012", "12"},
        {"RoomName}0", "1200", "12"},
        {"RoomName}0", "000", ""},
        {"RoomName}0=none", "000", "none"},
        {"RoomName@Sex-al", "M", "Me"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.raw);
        importer.stored.clear();
        QVRecordKindLines rooms(21);
        // The key in front gives every case a row to compare, even when the raw value is empty.
        ReadText(std::string("RoomKey,") + c.column + "\n1," + c.raw + "\n");
        EXPECT_EQ(Lines({std::string("1|") + c.value}), importer.stored);
        EXPECT_TRUE(log.lines.empty());
    }
}

TEST_F(ImportDataLineTest, ConcatenationAndCompanionsBuildFullValues)
{
    QVRecordKindLines students(24), rooms(21);
    ReadText("StdKey,StdFirstName,StdLastName,StdFullName$+StdFirstName+\" \"+StdLastName\n"
             "1,Ann,Smith\n"
             "2,Ann,\n"
             "3,,Smith\n");
    EXPECT_EQ(Lines({"1|Ann|Smith|Ann Smith", "2|Ann||Ann", "3||Smith| Smith"}), importer.stored);

    // A column is blank on a line where its companion is; columns that are
    // each other's companions give each other their own values.
    importer.stored.clear();
    ReadText("RoomKey,RoomName~RoomDesc,RoomDesc\n1,A,\n2,A,D\n*\n"
             "RoomKey,RoomName~RoomDesc,RoomDesc~RoomName\n3,A,B\n4,,B\n");
    EXPECT_EQ(Lines({"1||", "2|A|D", "3|A|B", "4||"}), importer.stored);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportDataLineTest, FiltersKeepOnlyTheLinesTheyName)
{
    QVRecordKindLines students(24);
    ReadText("StdKey,StdActive?Y?N\n1,Y\n2,N\n3,y\n4,\n*\n"
             "StdKey,StdActive^N\n5,Y\n6,N\n7,\n");
    EXPECT_EQ(Lines({"1|Y", "2|N", "5|Y", "7|"}), importer.stored);

    // Only the current school's lines, by its number exactly.
    importer.stored.clear();
    importer.SchoolKey = "0042";
    ReadText("StdKey,SchlKey\n1,0042\n2,42\n3, 0042 \n4,\n");
    EXPECT_EQ(Lines({"1|0042", "3|0042"}), importer.stored);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportDataLineTest, FixedWidthValueStopsAtTheLineEnd)
{
    QVRecordKindLines rooms(21);
    // The second line lost its trailing blanks; the third is as wide as the
    // columns; the fourth ends inside the first column.
    ReadText("RoomKey:3,RoomName:6\r\n"
             "101Alpha \r\n"
             "102Be\r\n"
             "103Gamma!\r\n"
             "10\r\n"
             "104Delta!X\r\n");
    // "10" fills only part of the key, and RoomName then finds the line end and stays blank.
    // "103Gamma!" uses all nine bytes, so nothing is left over to note.
    EXPECT_EQ(Lines({"101|Alpha", "102|Be", "103|Gamma!", "10|", "104|Delta!"}), importer.stored);
    EXPECT_EQ(Lines({"4 t.QDE, 6: Data field present past end of header: X"}), log.lines);
}

TEST_F(ImportDataLineTest, HeaderOfOnlyNonReadingColumnsStoresNothing)
{
    QVRecordKindLines rooms(21);
    // Without a reading column all values count as extra. Only the first is noted, and none of
    // them sets HadData.
    ReadText("RoomKey$,RoomName$\n1,2\n3\n");
    EXPECT_EQ(Lines({"4 t.QDE, 2: Data field present past end of header: 1"}), log.lines);
    EXPECT_TRUE(importer.stored.empty());
    EXPECT_FALSE(importer.HadData);
}

TEST_F(ImportDataLineTest, WarningOfAStoreRoutineEndsItsLineOnly)
{
    QVRecordKindLines rooms(21);
    importer.refuse = "2";
    ReadText("RoomKey,RoomName\n1,A\n2,B\n3,C\n");
    EXPECT_EQ(Lines({"1|A", "3|C"}), importer.stored);
    EXPECT_EQ(Lines({"7 t.QDE, 3: Refused 2"}), log.lines);
}

TEST_F(ImportDataLineTest, WithoutDatabaseWritesOnlyLookupTablesAreStored)
{
    QVRecordKindLines luts(534), rooms(21);
    importer.WriteDB = false;
    // Both kinds are set up, so the missing room row is due to WriteDB alone.
    ReadText("RoomKey,RoomName\n1,A\n*\nLutKey,LutCode,LutDesc\nSex,M,Male\n");
    EXPECT_EQ(Lines({"Sex|M|Male"}), importer.stored);
    importer.WriteDB = true;
}

TEST_F(ImportDataLineTest, ValuesByIdAndByDefinition)
{
    QVUniversalImport::QVImportFieldList& fields = *importer.Fields;
    QVUniversalImport::QVImportFieldDef* name = importer.FieldDefs->FindByName(XString("RoomName"));
    fields.PutValueByFieldDef(name, XString("A"));
    ASSERT_EQ(1u, fields.Count());
    EXPECT_STREQ("A", fields.GetFullValueByID(22).Get());
    fields.First()->DefaultValue = "D";
    // The second put reuses the column, so the default set in between still applies and the empty
    // value reads as D.
    fields.PutValueByFieldDef(name, XString(""));
    EXPECT_EQ(1u, fields.Count());
    EXPECT_STREQ("D", fields.GetFullValueByID(22).Get());
    // No column has this id, which gives empty text and no failure.
    EXPECT_STREQ("", fields.GetFullValueByID(23).Get());
}

}  // namespace
