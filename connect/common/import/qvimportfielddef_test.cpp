/*
 * Checks the field dictionary as the importer builds it: its size and order, lookup by name and by
 * id, and what a reset does to added names. Each test gets a fresh importer from the fixture, so
 * definitions added in one test do not reach another. The expected totals belong to the name table
 * and change whenever names or ids are added to it.
 */
#include "qvimportfielddef.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "qvheaderentrytest.h"
#include "xstrutil.h"

namespace {

// Members are built in the order they are declared: the importer takes the address of log, and
// defs refers to the importer's list, so neither may move up.
class FieldDictionary : public testing::Test {
protected:
    XCaptureLog log;
    QVHeaderEntryTestImporter importer{&log};
    QVUniversalImport::QVImportFieldDefList& defs = *importer.FieldDefs;
};

}  // namespace

TEST_F(FieldDictionary, HoldsEveryRowOfTheTable)
{
    std::set<int32_t> ids;
    std::set<std::string> names;
    uint32_t registeredWithHash = 0;
    for (uint32_t i = 0; i < defs.Count(); ++i) {
        QVUniversalImport::QVImportFieldDef const* def = defs.Get(i);
        ids.insert(def->ID);
        // Lowers a copy, so that names differing in case alone fall together in the set. A set as
        // large as the list then proves that no name occurs twice.
        names.insert(XString(def->Name).ToLower().Get());
        if (def->Name.Length() > 0 && *def->Name[def->Name.Length() - 1] == '#')
            ++registeredWithHash;
        EXPECT_TRUE(def->ImportKey == "" && def->Label == "" && def->Scramble) << def->Name.Get();
        if (i > 0) {
            // Strictly less, not less or equal: two equal names would leave FindByName able to
            // reach just the first of them.
            EXPECT_LT(QVUniversalImport::QVImportFieldDefList::Compare(defs.Get(i - 1), def), 0) << def->Name.Get();
        }
        // The binary search reaches every name.
        EXPECT_EQ(defs.FindByName(def->Name), def) << def->Name.Get();
    }
    EXPECT_EQ(defs.Count(), 914u);
    EXPECT_EQ(names.size(), 914u);
    // Fewer ids than names, because several names may share an id. From -2 to 552 there are 555
    // numbers, so 23 have no name; the loop below checks 13 of them.
    EXPECT_EQ(ids.size(), 532u);
    EXPECT_EQ(*ids.begin(), -2);
    EXPECT_EQ(*ids.rbegin(), 552);
    EXPECT_EQ(registeredWithHash, 8u);
    for (int32_t unused : {81, 82, 83, 84, 101, 149, 171, 225, 253, 283, 443, 455, 489})
        EXPECT_EQ(ids.count(unused), 0u) << unused;
}

// The value 999 lies outside the ids in use, so it can stand for "not found". The cases with a
// space before or after the name show that nothing is trimmed, and "StdKe" that a prefix is no
// match.
TEST_F(FieldDictionary, FindsNamesWithoutRegardToCaseAndNothingElse)
{
    struct Case {
        char const* name;
        int32_t id;  // 999: not found
    } const cases[] = {
        {"StdKey", 24},          {"stdkey", 24},           {"STDKEY", 24},          {"S01", 24},
        {"S1", 999},             {"StdKey ", 999},         {" StdKey", 999},        {"StdKe", 999},
        {"", 999},               {"StdLicensePlate#", 65}, {"StdLicensePlateN", 65}, {"StdLicensePlate", 65},
        {"StdLicPlate", 65},     {"StdSectionRefN", 78},   {"StdSecRef", 78},       {"TchLicensePlateN", 133},
        {"StaffdIDKind", 134},   {"StaffIDKind", 999},     {"Concat", -2},          {"-", -1},
        {"void", -1},            {"Ignore", -1},           {"DUMP", -1},            {"StaffProv", 116},
        {"CndInReporterTchRef", 405}, {"LunchName", 552},  {"AttAbsent", 340},      {"SchoolKey", 549},
    };
    for (Case const& c : cases) {
        QVUniversalImport::QVImportFieldDef* def = defs.FindByName(c.name);
        EXPECT_EQ(def != nullptr ? def->ID : 999, c.id) << c.name;
    }
}

TEST_F(FieldDictionary, VoidAndConcatDefinitionsAndFirstByID)
{
    ASSERT_NE(importer.VoidFieldDef, nullptr);
    EXPECT_EQ(importer.VoidFieldDef->Name, "-");
    EXPECT_EQ(importer.VoidFieldDef->ID, -1);
    EXPECT_EQ(importer.ConcatFieldDef, defs.FindByName("Concat"));
    EXPECT_EQ(defs.FindFirstByID(24)->Name, "S01");  // name order, not registration order
    EXPECT_EQ(defs.FindFirstByID(-1), importer.VoidFieldDef);

    uint32_t names134 = 0;
    for (uint32_t i = 0; i < defs.Count(); ++i)
        names134 += defs.Get(i)->ID == 134;
    // Id 134 has a single name, "StaffdIDKind", which is why the lookup of "StaffIDKind" fails in
    // the test above.
    EXPECT_EQ(names134, 1u);

    // 101 is unused; 443 (the incident's fire report) has no header name.
    for (int32_t id : {101, 443, 553}) {
        // FindFirstByID reports a missing id by throwing, so reaching ADD_FAILURE means that it
        // returned. Id 553 is one past the highest in use.
        try {
            defs.FindFirstByID(id);
            ADD_FAILURE() << id;
        } catch (EQVImpFatalError const& e) {
            EXPECT_STREQ(e.what(), "Error: somehow we have an ID without a field def.");
        }
    }
}

TEST_F(FieldDictionary, AddNewGoesBehindEqualNamesAndResetRestoresTheTable)
{
    QVUniversalImport::QVImportFieldDef* standard = defs.FindByName("StdKey");
    // Equals "StdKey" apart from case, with an id the table leaves free, so the two definitions
    // can be told apart.
    QVUniversalImport::QVImportFieldDef* added = defs.AddNew(81, "STDKEY", "Locker");
    EXPECT_EQ(added->ID, 81);
    EXPECT_EQ(added->ImportKey, "Locker");
    EXPECT_TRUE(added->Scramble);
    EXPECT_EQ(defs.FindByName("stdkey"), standard);
    uint32_t index = 0;
    // Compares pointers, since a search by name could not tell the two equal entries apart.
    while (index < defs.Count() && defs.Get(index) != standard)
        ++index;
    ASSERT_LT(index + 1, defs.Count());
    EXPECT_EQ(defs.Get(index + 1), added);

    defs.AddNew(82, "ZzzCustom", "");
    // Deletes standard and added as well, so neither may be used from here on; the checks below
    // look names up afresh.
    importer.ResetFieldDefs();
    EXPECT_EQ(defs.Count(), 914u);
    EXPECT_EQ(defs.FindByName("ZzzCustom"), nullptr);
    EXPECT_EQ(importer.VoidFieldDef, defs.FindByName("-"));
}
