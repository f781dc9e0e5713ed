/*
 * Checks how the text of a header entry becomes an import column and how columns that refer to
 * each other are linked afterwards. The tests pass entries to importer.Add, which appends a column
 * and applies the modifier parts after the name, then they inspect the column and the captured
 * log. References by name, in concatenation pieces and companions, stay unresolved until
 * ConcatenateHeader runs, so tests of them add the columns first and call it last. Columns pile up
 * in importer.Fields during a test, so the expected positions and counts depend on the order of
 * the Add calls.
 */
#include "qvimportfield.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvheaderentrytest.h"
#include "xtestfolder.h"
#include "xtextfile.h"

namespace {

using Field = QVUniversalImport::QVImportField;

// Turns a list of untyped pointers into a value that EXPECT_EQ can compare and print. The cast is
// unchecked, so the elements must be XString objects.
std::vector<std::string> Strings(XVector const& values)
{
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < values.Count(); ++i)
        texts.push_back(static_cast<XString const*>(values.Get(i))->Get());
    return texts;
}

// The pieces as "separator|column" texts.
std::vector<std::string> Pieces(Field const* field)
{
    // Both halves may be empty: a name without a separator gives "|StdFirstName", and a closing
    // separator without a name gives ")|".
    std::vector<std::string> pieces;
    for (auto* piece = field->ConcatPieces->First(); piece != nullptr; piece = field->ConcatPieces->Next(piece))
        pieces.push_back(std::string(piece->Separator.Get()) + "|" + piece->ColumnName.Get());
    return pieces;
}

// The framework builds a new fixture for each test, so columns, aliases, dictionary additions and
// log lines do not carry over.
class HeaderEntry : public testing::Test {
protected:
    int32_t ID(Field const* field) const { return field->FieldDef->ID; }

    // Must stay declared before importer, which holds its address: members are destroyed in
    // reverse order, so the log outlives its user.
    XCaptureLog log;
    QVHeaderEntryTestImporter importer{&log};
};

}  // namespace

TEST_F(HeaderEntry, FixedWidths)
{
    // A suffix that is not purely digits gives width 0 rather than its leading number, so "8x" is
    // not 8. Leading zeros do not count towards the size. 4294967304 is 2^32 + 8 and would wrap to
    // a valid 8 in 32 bits, so the limit has to hold before any wrap.
    struct Case {
        char const* entry;
        int32_t width;  // -1: the error
    } const cases[] = {
        {"StdBirthdate:8", 8},        {"StdBirthdate:255", 255},    {"StdBirthdate:0008", 8},
        {"StdBirthdate:8x", 0},       {"StdBirthdate:", 0},         {"StdBirthdate:8:", 0},
        {"StdBirthdate:-8", 0},       {"StdBirthdate:256", -1},     {"StdBirthdate:4294967296", -1},
        {"StdBirthdate:4294967304", -1}, {"StdBirthdate:000000000000000000300", -1},
    };
    for (Case const& c : cases) {
        // Starts each case without columns, so that the count of 1 after an error can only be the
        // failed entry's own column.
        importer.Fields->DeleteAll();
        if (c.width < 0) {
            try {
                importer.Add(c.entry);
                // Reached only when Add did not throw; it records the failure and lets the
                // remaining cases run.
                ADD_FAILURE() << c.entry;
            } catch (EQVImpError const& e) {
                EXPECT_STREQ(e.what(), "Fixed fields cannot exceed 255 characters in width.");
            }
            // The column made so far stays among the columns.
            EXPECT_EQ(importer.Fields->Count(), 1u) << c.entry;
        } else {
            Field* field = importer.Add(c.entry);
            EXPECT_EQ(field->FixedWidth, c.width) << c.entry;
            EXPECT_EQ(ID(field), 33) << c.entry;
        }
    }
}

TEST_F(HeaderEntry, Modifiers)
{
    Field* last = importer.Add("StdLastName=Unknown");
    EXPECT_EQ(ID(last), 27);
    EXPECT_EQ(last->DefaultValue, "Unknown");
    // When a modifier is repeated, the later default replaces the earlier one.
    EXPECT_EQ(importer.Add("StdLastName=Unknown=None")->DefaultValue, "None");

    EXPECT_FALSE(importer.HasLineFilters);
    Field* active = importer.Add("StdActive?Y?N^X?Y");
    // The entry gives Y before N, but the list comes back sorted, not in entry order.
    EXPECT_EQ(Strings(*active->OnlyValues), (std::vector<std::string>{"N", "Y"}));
    EXPECT_EQ(Strings(*active->SkipValues), (std::vector<std::string>{"X"}));
    EXPECT_TRUE(importer.HasLineFilters);

    // The quotes are dropped from the name. A name the dictionary lacks still makes a column, with
    // the void definition, and its modifiers are kept.
    Field* quoted = importer.Add("\"Last Name\"-x");
    EXPECT_EQ(quoted->HeaderName, "Last Name");
    EXPECT_EQ(quoted->FieldDef, importer.VoidFieldDef);
    EXPECT_EQ(quoted->StripText, "x");

    // Blanks around the entry are trimmed before the parts are read, so the removal text is empty
    // here, not a space.
    Field* key = importer.Add(" StdKey- ");
    EXPECT_EQ(ID(key), 24);
    EXPECT_EQ(key->HeaderName, "StdKey");
    EXPECT_EQ(key->StripText, "");

    // Read part by part: % with nothing, - with a space, { with 0, } with a full stop, then two !
    // values that are again returned sorted. The & and * parts neither stop the column from
    // reading data nor give it a lookup table.
    Field* cleaned = importer.Add("StdZip%- {0}.!none!n/a&ignored*also");
    EXPECT_EQ(ID(cleaned), 40);
    EXPECT_EQ(cleaned->StripChars, "");
    EXPECT_EQ(cleaned->StripText, " ");
    EXPECT_EQ(cleaned->StripLeading, "0");
    EXPECT_EQ(cleaned->StripTrailing, ".");
    EXPECT_EQ(Strings(*cleaned->UseDefaultValues), (std::vector<std::string>{"n/a", "none"}));
    EXPECT_TRUE(cleaned->ReadsData);
    EXPECT_EQ(cleaned->Lut, nullptr);

    // The $ part stops the column from reading data and its text is dropped; the value comes from
    // the default.
    Field* constant = importer.Add("StdFullName$ignored=Smith");
    EXPECT_FALSE(constant->ReadsData);
    EXPECT_EQ(constant->DefaultValue, "Smith");
}

TEST_F(HeaderEntry, ModifierAloneIsAPartNotAName)
{
    // "-" alone is a removal part of an unnamed void column; the dictionary
    // name "-" is never looked up for it.
    importer.FieldDefs->AddNew(81, "", "");
    Field* dash = importer.Add("-");
    EXPECT_EQ(dash->FieldDef, importer.VoidFieldDef);
    EXPECT_EQ(dash->HeaderName, "-");
    EXPECT_EQ(dash->StripText, "");

    char const* cursor = "-";
    char modifier;
    XString part;
    bool quoted;
    // Each successful call moves the cursor past one part, which is why the same call below
    // returns false at the end of the text.
    ASSERT_TRUE(importer.GetFieldDescPart(cursor, modifier, part, quoted));
    EXPECT_EQ(modifier, '-');
    EXPECT_EQ(part, "");
    EXPECT_FALSE(importer.GetFieldDescPart(cursor, modifier, part, quoted));

    // Quotes let a part hold modifier characters; quoted and unquoted
    // stretches join.
    cursor = "~[Last-Name]x+";
    // The square brackets act as quotes here, so the hyphen inside them does not start a part; the
    // part runs through x to the unquoted +.
    ASSERT_TRUE(importer.GetFieldDescPart(cursor, modifier, part, quoted));
    EXPECT_EQ(modifier, '~');
    EXPECT_EQ(part, "Last-Namex");
    EXPECT_TRUE(quoted);
    ASSERT_TRUE(importer.GetFieldDescPart(cursor, modifier, part, quoted));
    EXPECT_EQ(modifier, '+');
    EXPECT_EQ(part, "");
    // The flag is set anew for each part and does not linger from the quoted one before.
    EXPECT_FALSE(quoted);
}

TEST_F(HeaderEntry, ConcatenationPieces)
{
    // A quoted piece is the separator for the name that follows it, so the space belongs to
    // StdLastName.
    Field* full = importer.Add("StdFullName$+StdFirstName+\" \"+StdLastName");
    EXPECT_FALSE(full->ReadsData);
    EXPECT_EQ(Pieces(full), (std::vector<std::string>{"|StdFirstName", " |StdLastName"}));
    // A separator with no name after it becomes a piece of its own with an empty column name.
    EXPECT_EQ(Pieces(importer.Add("X+\" (\"+Y+\")\"")), (std::vector<std::string>{" (|Y", ")|"}));
    // Adjacent separators join, giving "ab" before Y, and are then used up, so Z has none.
    EXPECT_EQ(Pieces(importer.Add("X+\"a\"+\"b\"+Y+Z")), (std::vector<std::string>{"ab|Y", "|Z"}));
}

TEST_F(HeaderEntry, LookupTables)
{
    Field* grade = importer.Add("StdGradeLevel@Grades");
    EXPECT_EQ(ID(grade), 54);
    EXPECT_EQ(grade->Lut, nullptr);
    EXPECT_TRUE(log.Has("7 Tried to use as yet undefined lookup table: Grades"));

    // Table names match without regard to case. Once the table exists the same entry finds it, and
    // the log keeps just the one line from the first attempt.
    QVUniversalImport::QVLut* grades = importer.Luts->FindOrAddLut("grades");
    EXPECT_EQ(importer.Add("StdGradeLevel@Grades")->Lut, grades);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(HeaderEntry, Aliases)
{
    importer.Aliases->FindOrAddItem("BirthDate")->Value = "StdBirthdate:8";
    importer.Aliases->FindOrAddItem("StudentID")->Value = "StdKey";
    // Aliases that name each other are applied at most twice.
    importer.Aliases->FindOrAddItem("Ping")->Value = "Pong";
    importer.Aliases->FindOrAddItem("Pong")->Value = "Ping";

    // The alias is found despite the different case, and its replacement is parsed with its own
    // width part, while the header name keeps the text as entered.
    Field* birth = importer.Add("birthdate");
    EXPECT_EQ(ID(birth), 33);
    EXPECT_EQ(birth->FixedWidth, 8);
    EXPECT_TRUE(birth->Aliased);
    EXPECT_EQ(birth->HeaderName, "birthdate");

    // The whole entry "StudentID:5" has no alias; its name part has.
    Field* key = importer.Add("StudentID:5");
    EXPECT_EQ(ID(key), 24);
    EXPECT_EQ(key->FixedWidth, 5);
    EXPECT_FALSE(key->Aliased);
    EXPECT_EQ(key->HeaderName, "StudentID");

    // Ping becomes Pong and then Ping again, where replacement stops; that name is not in the
    // dictionary, so the column is void.
    Field* loop = importer.Add("Ping");
    EXPECT_EQ(loop->FieldDef, importer.VoidFieldDef);
    EXPECT_TRUE(loop->Aliased);
    EXPECT_EQ(loop->HeaderName, "Ping");
}

TEST_F(HeaderEntry, BlankEntriesAndRepeatedColumns)
{
    // An alias to nothing makes a blank entry too.
    importer.Aliases->FindOrAddItem("Gone")->Value = "";
    Field* blank = importer.Add(" \t ");
    EXPECT_EQ(blank->FieldDef, importer.VoidFieldDef);
    EXPECT_EQ(importer.Add("gone")->FieldDef, importer.VoidFieldDef);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"4 Tried to add blank header value.",
                                                   "4 Tried to add blank header value."}));

    // The two blank entries already hold positions 0 and 1, so this column is at 2 and its repeat
    // at 3. Lookups return the first match.
    Field* first = importer.Add("StdKey");
    importer.Add("stdkey");
    ASSERT_EQ(importer.Fields->Count(), 4u);
    uint32_t position = 99;
    EXPECT_EQ(importer.Fields->FindByID(24, &position), first);
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(importer.Fields->FindByID(-1, &position), blank);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(importer.Fields->FindByID(27, &position), nullptr);
    // A failed search sets the position to the column count.
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(importer.Fields->FindByFieldDef(first->FieldDef), first);
    first->RawValue = "1234";
    EXPECT_EQ(importer.Fields->GetRawValueByID(24), "1234");
    EXPECT_EQ(importer.Fields->GetRawValueByID(27), "");
}

TEST_F(HeaderEntry, ConcatenateHeaderResolvesByHeaderName)
{
    importer.Aliases->FindOrAddItem("Given")->Value = "StdFirstName";
    Field* full = importer.Add("StdFullName$+Given+\" \"+StdLastName+Nowhere");
    Field* phone = importer.Add("StdComValue~StdComKind~stdcomkind~\"Last-Name\"");
    Field* kind = importer.Add("StdComKind");
    Field* given = importer.Add("Given");
    Field* lastName = importer.Add("StdLastName");
    Field* quoted = importer.Add("\"Last-Name\"");
    // A voided column keeps its name and is still found.
    lastName->FieldDef = importer.VoidFieldDef;
    // Leaves only what ConcatenateHeader itself logs for the comparison at the end.
    log.lines.clear();

    importer.ConcatenateHeader();
    std::vector<Field*> pieces;
    for (auto* piece = full->ConcatPieces->First(); piece != nullptr; piece = full->ConcatPieces->Next(piece))
        pieces.push_back(piece->Field);
    // The piece matches the header name Given, not the name its alias stands for. An unknown name
    // leaves a null column and logs nothing.
    EXPECT_EQ(pieces, (std::vector<Field*>{given, lastName, nullptr}));

    ASSERT_EQ(phone->Companions->Count(), 3u);
    EXPECT_EQ(phone->Companions->Get(0), kind);
    // Companion names are compared with regard to case, so stdcomkind misses StdComKind. Its slot
    // stays as null, which keeps the later companions in their places.
    EXPECT_EQ(phone->Companions->Get(1), nullptr);
    EXPECT_EQ(phone->Companions->Get(2), quoted);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"7 Could not find specified ignore field: stdcomkind"}));
}

TEST_F(HeaderEntry, SeparatorPieceNamesNoBlankColumn)
{
    Field* blank = importer.Add("");
    Field* field = importer.Add("X+\"-\"");
    importer.ConcatenateHeader();
    ASSERT_NE(blank, nullptr);
    ASSERT_EQ(field->ConcatPieces->Count(), 1u);
    // The piece has an empty column name, and that must not link it to the blank column added
    // above.
    EXPECT_EQ(field->ConcatPieces->First()->Field, nullptr);
}

TEST_F(HeaderEntry, UnresolvedCompanionsAreFreedWithTheirColumn)
{
    // A header that ends before its references are resolved (an error, or
    // no key column) deletes its columns with their placeholders.
    importer.Add("StdComValue~StdComKind~Other");
    importer.Fields->DeleteAll();
    EXPECT_EQ(importer.Fields->Count(), 0u);
}

TEST_F(HeaderEntry, MessagesNameTheFileAndLine)
{
    XTestFolder folder("qvheaderentry");
    ASSERT_FALSE(folder.Path().empty());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is opened for reading.
    std::ofstream(folder.File("x.QDE")) << "1\n2\n3\n4\n5\n6\nStdKey\n";
    XTextFile file(0, importer.OpenQuotes, importer.CloseQuotes, importer.StartQuotes, XTextFile::kPlatformWindows);
    file.OpenRead(XFileSpec(folder.File("x.QDE").c_str()));
    for (int i = 0; i < 6; ++i)
        file.SkipToNextLine();
    importer.TextFile = &file;

    importer.Add("");
    importer.Add("StdGradeLevel@Grades");
    importer.Add("StdComValue~stdcomkind");
    importer.Add("StdComKind");
    importer.ConcatenateHeader();
    // The importer belongs to the fixture and outlives the local file, so the pointer must be
    // cleared before the file goes out of scope.
    importer.TextFile = nullptr;
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "4 x.QDE, 7: Tried to add blank header value.",
                             "7 x.QDE, 7: Tried to use as yet undefined lookup table: Grades",
                             "7 x.QDE, 7: Could not find specified ignore field: stdcomkind",
                         }));
}
