/*
 * Exercises QVSchoolConf in memory: defaults, copying, comparisons, list searches, the settings
 * merged over a list, the checks run before an import, and the demo data settings. A test either
 * works on a school of its own on the stack or fills a SchoolList, whose destructor deletes what
 * it holds. Tests that need files create them in an XTestFolder, except the one on demo data
 * paths, which uses a real folder beside the program. Within a test the statements build on one
 * another: a setting made for one expectation is still in force for the next, so they can't be
 * reordered freely.
 */
#include "qvschoolconf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qvsis.h"
#include "xtestfolder.h"

namespace {

// Copies by pointer and length, so a NUL inside the text would survive and show up as a
// difference. As std::string the value compares with plain literals and prints readably on
// failure.
std::string S(XString const& s) { return std::string(s.Get(), s.Length()); }

// A list of schools that frees them when it goes.
struct SchoolList {
    // With a compare function the list places schools by it as they are added; without one, as in
    // several tests here, no order is given.
    explicit SchoolList(XVectorCompareFunc compare = nullptr) : list(5, compare) {}
    // The vector holds bare pointers and doesn't own them, so the schools are deleted here. The
    // entries may include null, as in NullEntriesAreSkipped.
    ~SchoolList() { QVSchoolConf::DeleteAll(list); }
    // Sets the identity before adding, because a list ordered by name and serial compares those
    // fields to find the place. The returned pointer lets a test change further settings; the list
    // keeps ownership, so it must not be deleted and is valid until the SchoolList goes.
    QVSchoolConf* Add(char const* name, char const* serial)
    {
        QVSchoolConf* school = new QVSchoolConf;
        school->SetSiteName(XString(name));
        school->SetSerial(XString(serial));
        list.Add(school);
        return school;
    }
    XVector list;
};

// The temporary stream closes at the end of the statement, so the file is on disk before the next
// check looks for it. An existing file is overwritten.
void Touch(std::string const& path) { std::ofstream(path) << "x"; }

}  // namespace

TEST(SchoolConf, NewSchoolHoldsTheDefaults)
{
    QVSchoolConf s;
    EXPECT_TRUE(s.Import);
    EXPECT_EQ(nullptr, s.SIS);
    EXPECT_EQ(nullptr, s.Vendor);
    EXPECT_EQ(kQVPhotoIndexType_StudentNumber, s.StudPhotoIndexType);
    EXPECT_EQ(kQVPhotoIndexType_StudentNumber, s.StaffPhotoIndexType);
    // The same value is the lower bound that GetMinPasswordChars applies to a list, so a default
    // school doesn't raise the merged length.
    EXPECT_EQ(4u, s.MinPasswordChars);
    EXPECT_EQ(0u, s.LockoutAttempts);
    // Also what GetLockoutMinutes returns for an empty list; see the merging rules in
    // MergedPasswordPolicy.
    EXPECT_EQ(10000u, s.LockoutMinutes);
    EXPECT_EQ(0u, s.SISSchoolType);
    EXPECT_EQ(0u, s.SISVersion.Get());
    EXPECT_TRUE(s.SISInactiveCutoff.IsNull());
    EXPECT_TRUE(s.SISAttChangeTime.IsNull());
    EXPECT_TRUE(s.SISImportFolder.IsNull());
    EXPECT_TRUE(s.StudPhotoImportFolder.IsNull());
    for (bool flag : {s.UseClones, s.UseStdKeyMask, s.UseStaffKeyMask, s.UseDemoData, s.StudPhotoImport,
                      s.StudPhotoUseIndexFile, s.StudPhotoCrop, s.StaffPhotoImport, s.StaffPhotoUseStudSettings,
                      s.StaffPhotoUseIndexFile, s.StaffPhotoCrop, s.VerifyRequested})
        EXPECT_FALSE(flag);
    for (XString const* text : std::initializer_list<XString const*>{
             &s.SISName, &s.SchoolNumber, &s.SISPassword, &s.VerifyChecks, &s.SiteName, &s.Serial})
        EXPECT_EQ(0u, text->Length());
}

TEST(SchoolConf, IdentityIsStoredTrimmedAndTheSerialCheckedForPaths)
{
    QVSchoolConf s;
    s.SetSiteName(XString("  North High \t"));
    s.SetSerial(XString(" 12 "));
    EXPECT_EQ("North High", S(s.SiteName));
    EXPECT_EQ("12", S(s.Serial));
    EXPECT_TRUE(s.HasValidSerial());
    // A serial must be able to stand as a single path component. " " is trimmed to nothing and so
    // fails like "", the dots name existing folders, and the last two contain a separator.
    for (char const* bad : {"", " ", ".", "..", "a/b", "/"}) {
        s.SetSerial(XString(bad));
        EXPECT_FALSE(s.HasValidSerial()) << '"' << bad << '"';
    }
    // The explicit length brings the embedded NUL into the string. Without it the literal would
    // end after "a", which is a valid serial.
    s.SetSerial(XString("a\0b", 3));
    EXPECT_FALSE(s.HasValidSerial());
}

TEST(SchoolConf, CopiesLeaveTheRunTimeFieldsAlone)
{
    // Linked by address and not owned by the schools. It is declared first so that it outlives
    // those pointing to it.
    QVSIS sis;
    QVSchoolConf a;
    a.SIS = &sis;
    a.SetSiteName(XString("A"));
    a.SetSerial(XString("1"));
    a.SISPassword = "pw";
    a.StaffPhotoUseStudSettings = true;
    a.LockoutAttempts = 3;
    a.VerifyRequested = true;
    a.VerifyChecks = "abc";
    a.VerifyLimit = "10";

    // The copy constructor takes over the settings and the SIS pointer itself, so both schools
    // share one entry, while the three Verify fields start out at their defaults.
    QVSchoolConf copy(a);
    EXPECT_EQ(&sis, copy.SIS);
    EXPECT_EQ("A", S(copy.SiteName));
    EXPECT_EQ("1", S(copy.Serial));
    EXPECT_EQ("pw", S(copy.SISPassword));
    EXPECT_TRUE(copy.StaffPhotoUseStudSettings);
    EXPECT_EQ(3u, copy.LockoutAttempts);
    EXPECT_FALSE(copy.VerifyRequested);
    EXPECT_EQ(0u, copy.VerifyChecks.Length());
    EXPECT_EQ(0u, copy.VerifyLimit.Length());

    // Assignment differs from construction: the target keeps the Verify values it already had
    // instead of getting defaults.
    QVSchoolConf target;
    target.VerifyRequested = true;
    target.VerifyLimit = "5";
    // Makes source and target differ. With both flags true, the check below would pass even if
    // assignment copied the flag.
    a.VerifyRequested = false;
    target = a;
    EXPECT_EQ("A", S(target.SiteName));
    EXPECT_TRUE(target.VerifyRequested);
    EXPECT_EQ("5", S(target.VerifyLimit));
    EXPECT_EQ(0u, target.VerifyChecks.Length());
}

TEST(SchoolConf, PhotoIndexTypeNames)
{
    // Types 0 to 2 read the same for students and staff; type 3 is where the wording differs.
    // Values outside the range, here 7 and -1, fall back to the wording of type 3.
    struct Case {
        int32_t type;
        char const* student;
        char const* staff;
    } const cases[] = {
        {0, "Photo ID", "Photo ID"},
        {1, "SSN", "SSN"},
        {2, "State ID", "State ID"},
        {3, "Student Number", "Staff Number"},
        {7, "Student Number", "Staff Number"},
        {-1, "Student Number", "Staff Number"},
    };
    for (Case const& c : cases) {
        // The cast is needed to pass numbers such as 7 that have no enumerator, as could come from
        // stored data.
        QVPhotoIndexType const type = static_cast<QVPhotoIndexType>(c.type);
        EXPECT_STREQ(c.student, QVSchoolConf::GetStudPhotoIndexTypeName(type));
        EXPECT_STREQ(c.staff, QVSchoolConf::GetStaffPhotoIndexTypeName(type));
    }
    // Both wordings of type 3 lead back to it, and so does unknown text. The match is exact: "ssn"
    // fails on case and "State ID " on its trailing space, so both end up as 3 rather than 1 and
    // 2.
    struct Back {
        char const* name;
        int32_t type;
    } const backs[] = {
        {"Photo ID", 0}, {"SSN", 1}, {"State ID", 2}, {"Student Number", 3},
        {"Staff Number", 3}, {"", 3}, {"ssn", 3}, {"State ID ", 3},
    };
    for (Back const& b : backs)
        EXPECT_EQ(b.type, QVSchoolConf::GetPhotoIndexTypeFromName(XString(b.name))) << b.name;
}

// The typed SISName is used while no entry is linked or the linked one has Other set. Otherwise
// the entry's own name wins, and the typed text stays stored but unused.
TEST(SchoolConf, SISNameComesFromTheLinkedEntryUnlessItIsOther)
{
    QVSIS named;
    named.Name = "PowerSchool";
    QVSIS other;
    other.Name = "Other";
    other.Other = true;

    QVSchoolConf s;
    s.SISName = "Typed";
    EXPECT_EQ("Typed", S(s.GetSISName()));
    s.SIS = &other;
    EXPECT_EQ("Typed", S(s.GetSISName()));
    s.SIS = &named;
    EXPECT_EQ("PowerSchool", S(s.GetSISName()));
}

TEST(SchoolConf, PhotoImportTexts)
{
    QVSchoolConf s;
    EXPECT_EQ("Not importing student photos.", S(s.GetStudPhotoImportText()));
    EXPECT_EQ("Not importing staff photos.", S(s.GetStaffPhotoImportText()));

    s.StudPhotoImport = true;
    s.StudPhotoCrop = true;
    s.StudPhotoIndexType = kQVPhotoIndexType_SSN;
    EXPECT_EQ("Importing cropped student photos by SSN from:", S(s.GetStudPhotoImportText()));
    // Staff still use their own settings here, so the student crop and SSN choice don't appear and
    // the default index type gives "Staff Number".
    s.StaffPhotoImport = true;
    EXPECT_EQ("Importing staff photos by Staff Number from:", S(s.GetStaffPhotoImportText()));

    // The staff text follows the student settings when told to, even with
    // the staff import itself off.
    s.StaffPhotoImport = false;
    s.StaffPhotoUseStudSettings = true;
    EXPECT_EQ("Importing cropped staff photos by SSN from:", S(s.GetStaffPhotoImportText()));
}

TEST(SchoolConf, ComparisonsChainTheirFields)
{
    QVSchoolConf a, b;
    // Equal numbers force the longer comparisons on to the next field: first the districts decide,
    // "East" before "West", and once those are equal too, the SIS names do.
    a.SchoolNumber = b.SchoolNumber = "7";
    a.SISSchoolDistrict = "East";
    b.SISSchoolDistrict = "West";
    EXPECT_EQ(0, QVSchoolConf::CompareSISSchoolNumber(&a, &b));
    EXPECT_LT(QVSchoolConf::CompareSISSchoolNumberAndDistrict(&a, &b), 0);
    b.SISSchoolDistrict = "East";
    a.SISName = "B";
    b.SISName = "A";
    EXPECT_GT(QVSchoolConf::CompareSISSchoolNumberDistrictAndSISName(&a, &b), 0);
    a.SetSiteName(XString("Same"));
    b.SetSiteName(XString("Same"));
    a.SetSerial(XString("2"));
    b.SetSerial(XString("10"));
    EXPECT_EQ(0, QVSchoolConf::CompareName(&a, &b));
    EXPECT_GT(QVSchoolConf::CompareNameAndSerial(&a, &b), 0);  // text order: "10" < "2"
    EXPECT_GT(QVSchoolConf::CompareSISSchoolNumberDistrictNameAndSerial(&a, &b), 0);
    // Case-sensitive, signed bytes: "a" after "B", byte 0xE9 before "A".
    a.SetSiteName(XString("a"));
    b.SetSiteName(XString("B"));
    EXPECT_GT(QVSchoolConf::CompareName(&a, &b), 0);
    // As a signed byte 0xE9 is 233 - 256 = -23, which is below "A" at 65. An unsigned comparison
    // would reverse the result and with it the order of names with accented letters.
    a.SetSiteName(XString("\xE9"));
    b.SetSiteName(XString("A"));
    EXPECT_LT(QVSchoolConf::CompareName(&a, &b), 0);
}

TEST(SchoolConf, SearchesTrimTheSoughtNameButKeepItsCase)
{
    SchoolList schools(QVSchoolConf::CompareNameAndSerial);
    QVSchoolConf* north = schools.Add("North", "1");
    QVSchoolConf* south = schools.Add("South", "2");
    // The leading space is deliberate: school numbers are matched as stored, so "9" misses below
    // and " 9" hits, unlike names and serials, whose sought text is trimmed.
    south->SchoolNumber = " 9";

    EXPECT_TRUE(QVSchoolConf::NameInUse(schools.list, XString("  North "), nullptr));
    EXPECT_FALSE(QVSchoolConf::NameInUse(schools.list, XString("north"), nullptr));
    // The last argument is a school to leave out of the search, so that a school being edited
    // doesn't clash with its own name or serial.
    EXPECT_FALSE(QVSchoolConf::NameInUse(schools.list, XString("North"), north));
    EXPECT_TRUE(QVSchoolConf::SerialInUse(schools.list, XString(" 2"), north));
    EXPECT_FALSE(QVSchoolConf::SerialInUse(schools.list, XString("2"), south));

    EXPECT_EQ(south, QVSchoolConf::FindByNameAndSerial(schools.list, XString("South "), XString("2")));
    EXPECT_EQ(nullptr, QVSchoolConf::FindByNameAndSerial(schools.list, XString("South"), XString("1")));
    EXPECT_EQ(north, QVSchoolConf::FindBySerial(schools.list, XString("1")));
    EXPECT_EQ(nullptr, QVSchoolConf::FindBySerial(schools.list, XString("3")));

    // A marker value: it shows that a failed search leaves the index alone, so callers must look
    // at the returned pointer before using it.
    uint32_t index = 99;
    EXPECT_EQ(nullptr, QVSchoolConf::FindBySchoolNumber(schools.list, XString("9"), index));
    EXPECT_EQ(99u, index);
    EXPECT_EQ(south, QVSchoolConf::FindBySchoolNumber(schools.list, XString(" 9"), index));
    EXPECT_EQ(1u, index);

    XVector empty;
    EXPECT_EQ(nullptr, QVSchoolConf::FindBySerial(empty, XString("1")));
}

// Name and serial are chosen independently. "1" and "3" are taken, so the serial fills the gap
// with "2", while the plain name and its "2" form are taken, so the name goes on to "3".
TEST(SchoolConf, UniqueDemoNameAndSerialTakeTheFirstFreeOne)
{
    SchoolList schools;
    EXPECT_EQ("Quorvel Demo", S(QVSchoolConf::GetUniqueDemoName(schools.list)));
    EXPECT_EQ("1", S(QVSchoolConf::GetUniqueDemoSerial(schools.list)));
    schools.Add("Quorvel Demo", "1");
    schools.Add("Quorvel Demo 2", "3");
    EXPECT_EQ("Quorvel Demo 3", S(QVSchoolConf::GetUniqueDemoName(schools.list)));
    EXPECT_EQ("2", S(QVSchoolConf::GetUniqueDemoSerial(schools.list)));

    // Not in the list itself, so its own identity can't count as taken. Clearing the demo setting
    // afterwards empties both name and serial.
    QVSchoolConf temp;
    temp.MakeDemoSettings(true, &schools.list);
    EXPECT_EQ("Quorvel Demo 3", S(temp.SiteName));
    EXPECT_EQ("2", S(temp.Serial));
    temp.MakeDemoSettings(false, &schools.list);
    EXPECT_EQ(0u, temp.SiteName.Length());
    EXPECT_EQ(0u, temp.Serial.Length());
}

TEST(SchoolConf, MergedPasswordPolicy)
{
    struct Policy {
        uint32_t attempts;
        uint32_t minutes;
    };
    // The attempts are the smallest non-zero count. The minutes come from schools with non-zero
    // attempts: 0 wins over the other lengths, in either order; otherwise the longest wins, with
    // 10000 giving way to another value. So {5, 20}, {2, 10000}, {0, 0} gives 2 attempts from the
    // second school and 20 minutes from the first.
    struct Case {
        std::vector<Policy> schools;
        uint32_t attempts;
        uint32_t minutes;
    } const cases[] = {
        {{}, 0, 10000},
        {{{0, 5}, {3, 10000}}, 3, 10000},
        {{{3, 30}, {4, 60}}, 3, 60},
        {{{3, 30}, {4, 0}}, 3, 0},
        {{{4, 0}, {3, 30}}, 3, 0},
        {{{0, 0}}, 0, 10000},
        {{{5, 10000}, {0, 7}, {2, 10000}}, 2, 10000},
        {{{5, 20}, {2, 10000}, {0, 0}}, 2, 20},
    };
    for (Case const& c : cases) {
        SchoolList schools;
        for (Policy const& p : c.schools) {
            QVSchoolConf* s = schools.Add("S", "1");
            s->LockoutAttempts = p.attempts;
            s->LockoutMinutes = p.minutes;
        }
        EXPECT_EQ(c.attempts, QVSchoolConf::GetLockoutAttempts(schools.list)) << c.schools.size();
        EXPECT_EQ(c.minutes, QVSchoolConf::GetLockoutMinutes(schools.list)) << c.schools.size();
    }

    // The longest minimum wins, held between 4 and 16: 3 alone gives 4, adding 9 gives 9, and
    // adding 20 gives 16.
    SchoolList lengths;
    EXPECT_EQ(4u, QVSchoolConf::GetMinPasswordChars(lengths.list));
    lengths.Add("A", "1")->MinPasswordChars = 3;
    EXPECT_EQ(4u, QVSchoolConf::GetMinPasswordChars(lengths.list));
    lengths.Add("B", "2")->MinPasswordChars = 9;
    EXPECT_EQ(9u, QVSchoolConf::GetMinPasswordChars(lengths.list));
    lengths.Add("C", "3")->MinPasswordChars = 20;
    EXPECT_EQ(16u, QVSchoolConf::GetMinPasswordChars(lengths.list));
}

TEST(SchoolConf, SISChecksReportTheirStep)
{
    XTestFolder scratch("qvschoolconf");
    XFileSpec const folder = scratch.Spec();
    QVSIS other;
    other.Other = true;
    QVSIS named;
    named.Name = "SIRS";

    QVSchoolConf s;
    int32_t step = 0;
    // Runs the check and compares both the text and the kind of exception, since a warning and an
    // error mean different things to callers. Both handlers return, so the line after them is
    // reached only if nothing was thrown. The step is left for the caller to look at.
    auto fails = [&](char const* message, bool warning) {
        try {
            s.SISDataValid(step);
        } catch (EQVSchoolConfWarning const& e) {
            EXPECT_TRUE(warning);
            EXPECT_STREQ(message, e.what());
            EXPECT_EQ(0, e.Code());
            return;
        } catch (EQVSchoolConfError const& e) {
            EXPECT_FALSE(warning);
            EXPECT_STREQ(message, e.what());
            return;
        }
        ADD_FAILURE() << "no exception for: " << message;
    };

    // The step names the check that was reached: 2 for the SIS choice, 3 for the typed name, 4 for
    // the import folder, and 5 once they have passed. The faults are mended one at a time, in that
    // order.
    fails("Please choose an SIS for this school.", false);
    EXPECT_EQ(2, step);
    s.SIS = &other;
    fails("Other Name cannot be blank.", false);
    EXPECT_EQ(3, step);
    s.SISName = "Home-made";
    fails("SIS Import Folder cannot be blank.", false);
    EXPECT_EQ(4, step);
    s.SISImportFolder = XFileSpec((scratch.Path() + "/missing/").c_str());
    fails("SIS Import Folder does not exist.", false);
    s.SISImportFolder = folder;
    // With an entry that isn't Other, the typed name may be blank, so the check gets past step 3
    // to the folder's contents.
    s.SIS = &named;
    s.SISName = "";
    Touch(scratch.File("a.QDU"));
    fails("There are no import files (.QDE) in the Import Folder.", true);
    EXPECT_EQ(4, step);
    // The lower-case extension counts, so the match ignores case, whereas "a.QDU" above did not
    // satisfy it.
    Touch(scratch.File("school.qde"));
    // Called directly rather than through the lambda, so an exception here, even a warning, fails
    // the test.
    s.SISDataValid(step);
    EXPECT_EQ(5, step);
}

TEST(SchoolConf, PhotoChecksReportTheirStep)
{
    XTestFolder scratch("qvschoolconf");
    XFileSpec const missing((scratch.Path() + "/none/").c_str());
    XFileSpec const missingFile((scratch.Path() + "/index.txt").c_str());
    QVSchoolConf s;
    // Starts at 0 so that a check which returns early can be told apart from one that set a step.
    // Students use 7 for the folder and 8 for the index file, staff 11 and 12.
    int32_t step = 0;

    s.StudPhotoDataValid(step);
    s.StaffPhotoDataValid(step);
    EXPECT_EQ(0, step);  // nothing to check with the imports off

    s.StudPhotoImport = true;
    s.StudPhotoImportFolder = missing;
    EXPECT_THROW(s.StudPhotoDataValid(step), EQVSchoolConfError);
    EXPECT_EQ(7, step);
    s.StudPhotoImportFolder = scratch.Spec();
    s.StudPhotoUseIndexFile = true;
    s.StudPhotoIndexFile = missingFile;
    EXPECT_THROW(s.StudPhotoDataValid(step), EQVSchoolConfError);
    EXPECT_EQ(8, step);

    // Staff photos that follow the student settings are never checked.
    step = 0;
    s.StaffPhotoImport = true;
    s.StaffPhotoUseStudSettings = true;
    s.StaffPhotoImportFolder = missing;
    s.StaffPhotoDataValid(step);
    EXPECT_EQ(0, step);
    s.StaffPhotoUseStudSettings = false;
    try {
        s.StaffPhotoDataValid(step);
        ADD_FAILURE();
    } catch (EQVSchoolConfError const& e) {
        EXPECT_STREQ("Staff Photo Import Folder does not exist.", e.what());
    }
    EXPECT_EQ(11, step);
    s.StaffPhotoImportFolder = scratch.Spec();
    s.StaffPhotoUseIndexFile = true;
    s.StaffPhotoIndexFile = missingFile;
    EXPECT_THROW(s.StaffPhotoDataValid(step), EQVSchoolConfError);
    EXPECT_EQ(12, step);
    // With the file in place the same call passes, and the step stays at the last check made
    // instead of moving on.
    Touch(missingFile.Path());
    s.StaffPhotoDataValid(step);
    EXPECT_EQ(12, step);
}

TEST(SchoolConf, AtLeastOneRequiredDataValidCountsWarningsAsUsable)
{
    XTestFolder scratch("qvschoolconf");
    QVSIS sis;
    sis.Name = "SIRS";
    SchoolList schools;
    EXPECT_FALSE(QVSchoolConf::AtLeastOneRequiredDataValid(schools.list));

    schools.Add("No SIS", "1");
    EXPECT_FALSE(QVSchoolConf::AtLeastOneRequiredDataValid(schools.list));

    // A folder without import files raises just a warning, so this school counts as usable
    // although the one before it, lacking an SIS, does not.
    QVSchoolConf* empty = schools.Add("Empty folder", "2");
    empty->SIS = &sis;
    empty->SISImportFolder = scratch.Spec();
    EXPECT_TRUE(QVSchoolConf::AtLeastOneRequiredDataValid(schools.list));

    // An error in the photo settings makes the school unusable.
    Touch(scratch.File("a.QDE"));
    // The import file added above has removed the warning, so the missing photo folder is the sole
    // reason this school now fails. The first school still has no SIS, which leaves none usable.
    empty->StudPhotoImport = true;
    empty->StudPhotoImportFolder = XFileSpec((scratch.Path() + "/none/").c_str());
    EXPECT_FALSE(QVSchoolConf::AtLeastOneRequiredDataValid(schools.list));
}

TEST(SchoolConf, AtLeastOneImportedHasPhotosIgnoresUncheckedSchools)
{
    SchoolList schools;
    QVSchoolConf* s = schools.Add("A", "1");
    s->StudPhotoImport = true;
    // The photo import is on but the school itself isn't marked for import, so its photos don't
    // count.
    s->Import = false;
    EXPECT_FALSE(QVSchoolConf::AtLeastOneImportedHasPhotos(schools.list));
    s->Import = true;
    EXPECT_TRUE(QVSchoolConf::AtLeastOneImportedHasPhotos(schools.list));
    s->StudPhotoImport = false;
    s->StaffPhotoImport = true;
    s->StaffPhotoUseStudSettings = true;  // then the student switch decides
    EXPECT_FALSE(QVSchoolConf::AtLeastOneImportedHasPhotos(schools.list));
    s->StaffPhotoUseStudSettings = false;
    EXPECT_TRUE(QVSchoolConf::AtLeastOneImportedHasPhotos(schools.list));
}

TEST(SchoolConf, DemoDataSettingsFollowThePhotosInTheFolder)
{
    XTestFolder scratch("qvschoolconf");
    XFileSpec const folder = scratch.Spec();
    QVSIS first, last;
    last.Other = true;
    XVector sises;
    // The vector takes the addresses of locals, which works because it doesn't delete its entries.
    // The entry expected below is both the last one and the one with Other set.
    sises.Append(&first);
    sises.Append(&last);

    QVSchoolConf s;
    // Fills the fields with values that differ from the defaults, so that what gets cleared and
    // what is kept can be told apart below.
    s.SchoolNumber = "5";
    s.StudPhotoIndexType = kQVPhotoIndexType_SSN;
    s.StudPhotoCrop = true;
    s.StudPhotoIndexFile = XFileSpec("/tmp/index.txt");
    s.StaffPhotoImport = true;
    s.StaffPhotoUseStudSettings = true;
    s.MakeDemoDataSettings(true, folder, &sises);
    EXPECT_EQ(&last, s.SIS);
    EXPECT_EQ("Quorvel Demo Data", S(s.SISName));
    EXPECT_EQ(folder, s.SISImportFolder);
    EXPECT_EQ(0u, s.SchoolNumber.Length());
    EXPECT_FALSE(s.StudPhotoImport);
    EXPECT_FALSE(s.StaffPhotoImport);
    EXPECT_FALSE(s.StaffPhotoUseStudSettings);
    EXPECT_TRUE(s.StudPhotoImportFolder.IsNull());
    EXPECT_TRUE(s.StudPhotoIndexFile.IsNull());
    EXPECT_EQ(kQVPhotoIndexType_SSN, s.StudPhotoIndexType);  // kept
    EXPECT_TRUE(s.StudPhotoCrop);                            // kept

    // A picture in the folder is what turns the photo imports on. Both then read from that folder
    // by photo ID, replacing the SSN choice that was kept before.
    Touch(scratch.File("jane.jpg"));
    s.MakeDemoDataSettings(true, folder, &sises);
    EXPECT_TRUE(s.StudPhotoImport);
    EXPECT_TRUE(s.StaffPhotoImport);
    EXPECT_EQ(folder, s.StudPhotoImportFolder);
    EXPECT_EQ(folder, s.StaffPhotoImportFolder);
    EXPECT_EQ(kQVPhotoIndexType_PhotoID, s.StudPhotoIndexType);
    EXPECT_EQ(kQVPhotoIndexType_PhotoID, s.StaffPhotoIndexType);
    EXPECT_TRUE(s.StudPhotoCrop);
    EXPECT_FALSE(s.StaffPhotoCrop);

    // Use cleared: photo imports off, the SIS settings untouched.
    s.MakeDemoDataSettings(false, XFileSpec("/elsewhere/"), &sises);
    EXPECT_FALSE(s.StudPhotoImport);
    EXPECT_FALSE(s.StaffPhotoImport);
    EXPECT_EQ(folder, s.SISImportFolder);
    EXPECT_EQ("Quorvel Demo Data", S(s.SISName));
}

// Works on a real folder beside the test program, because that is where the path is derived from;
// a scratch folder can't stand in for it.
TEST(SchoolConf, FixDemoDataPathsPointsAtTheFolderBesideTheProgram)
{
    XFileSpec demo;
    demo.AppPath();
    demo.AppendFolder("DemoData");
    std::error_code ec;
    // Clears what an interrupted run may have left, since the first half of the test needs the
    // folder to be absent. The error code form doesn't throw.
    std::filesystem::remove_all(demo.Path(), ec);

    SchoolList schools;
    QVSchoolConf* own = schools.Add("Own", "1");
    own->SISImportFolder = XFileSpec("/data/own/");
    QVSchoolConf::FixDemoDataPaths(schools.list);  // no demo school: nothing needed
    QVSchoolConf* demoSchool = schools.Add("Demo", "2");
    demoSchool->UseDemoData = true;
    try {
        QVSchoolConf::FixDemoDataPaths(schools.list);
        ADD_FAILURE();
    } catch (XException const& e) {
        EXPECT_STREQ("Demo data is not present on this machine, please reinstall Quorvel if you wish to use it.",
                     e.what());
        EXPECT_EQ(0, e.Code());
    }

    std::filesystem::create_directory(demo.Path());
    QVSchoolConf::FixDemoDataPaths(schools.list);
    // Removed before the expectations, which compare paths and no longer need the folder on disk.
    std::filesystem::remove_all(demo.Path(), ec);
    EXPECT_EQ(demo, demoSchool->SISImportFolder);
    EXPECT_EQ(demo, demoSchool->StudPhotoImportFolder);
    EXPECT_EQ(demo, demoSchool->StaffPhotoImportFolder);
    EXPECT_EQ(XFileSpec("/data/own/"), own->SISImportFolder);
}

TEST(SchoolConf, NullEntriesAreSkipped)
{
    SchoolList schools;
    // Nulls on both sides of the one school make sure a loop neither stops at the first nor trips
    // over the last. The SchoolList destructor passes over them too.
    schools.list.Append(nullptr);
    QVSchoolConf* s = schools.Add("A", "1");
    s->LockoutAttempts = 2;
    s->LockoutMinutes = 5;
    s->MinPasswordChars = 6;
    s->StudPhotoImport = true;
    schools.list.Append(nullptr);
    EXPECT_EQ(s, QVSchoolConf::FindBySerial(schools.list, XString("1")));
    EXPECT_FALSE(QVSchoolConf::NameInUse(schools.list, XString("B"), nullptr));
    EXPECT_EQ(2u, QVSchoolConf::GetLockoutAttempts(schools.list));
    EXPECT_EQ(5u, QVSchoolConf::GetLockoutMinutes(schools.list));
    EXPECT_EQ(6u, QVSchoolConf::GetMinPasswordChars(schools.list));
    EXPECT_TRUE(QVSchoolConf::AtLeastOneImportedHasPhotos(schools.list));
    // False because the school has no SIS, not because of the nulls.
    EXPECT_FALSE(QVSchoolConf::AtLeastOneRequiredDataValid(schools.list));
    // Without a demo school this must return quietly, whether or not the demo folder exists.
    QVSchoolConf::FixDemoDataPaths(schools.list);
}
