/*
 * Checks the viewer's settings through the store, through page addresses and through key events.
 * The store cases count the names a save leaves, or put in a few values and see that the missing
 * ones keep their defaults. The address case moves one grid's state into another grid by way of an
 * XURI. The key case loads two bindings and sends events through MapRecordKey.
 */
#include "viewerprefs.h"

#include <gtest/gtest.h>

#include "preftestsupport.h"
#include "xuri.h"

namespace {

char const* const kViewerKey = "Software\\Quorvel";

using ViewerPrefsTest = PrefsTest;

TEST_F(ViewerPrefsTest, SaveStoresTheNamedItemsOfEveryGroup)
{
    ViewerPrefs prefs;
    prefs.LoadSave(false);
    prefs.LoadSave(true);
    std::set<std::string> const names = Names("HKCU.txt", kViewerKey);
    // The chapters give 48 + 28 + 19 + 13 + 11 = 119, and their search texts 4 more. The set's own
    // items add 23: four each for the game counters, the record keys and the statistics grid, and
    // eleven single values. The version value makes 147.
    EXPECT_EQ(names.size(), 147u);
    EXPECT_EQ(Names("HKLM.txt", kViewerKey), names);
    XString version;
    Raw(kViewerKey).ReadString("Version", version);
    EXPECT_STREQ(version.Get(), "2.0.0.0");

    // Stored names per group, by their first words.
    struct Group {
        char const* prefix;
        // The student count is 5 pages, 4 list values, 9 grids of 4 and 3 contact values: 48.
        // Class has 3 pages, 4 list values and 3 grids: 19. The space ending each prefix keeps it
        // to whole words.
        size_t count;
    } const groups[] = {{"Student ", 48}, {"Staff ", 28}, {"Class ", 19}, {"CndIn ", 13}, {"CndOut ", 11}};
    for (Group const& g : groups) {
        size_t count = 0;
        for (std::string const& name : names)
            count += name.compare(0, strlen(g.prefix), g.prefix) == 0;
        EXPECT_EQ(count, g.count) << g.prefix;  // the search text starts with "Search "
    }
    // An incident's list sort stays in memory only; its outcomes grid is "Out".
    EXPECT_EQ(names.count("CndIn Sort Text"), 0u);
    EXPECT_EQ(names.count("CndIn Out Sort Descending"), 1u);
    // Without stored names the sort still works in memory and keeps its default field.
    EXPECT_STREQ(prefs.Chapter(ChapterPrefs::kIncident).m_listSort.m_spec.Field().Get(), "Last Name");
    EXPECT_EQ(names.count("Stats Sort Desc"), 1u);
    EXPECT_EQ(GetLong(kViewerKey, "Question Delay"), 2000u);
    EXPECT_EQ(GetLong(kViewerKey, "Schedule Preferred Mode"), 1u);
}

TEST_F(ViewerPrefsTest, ListSortAndCellLoadWhereStoredAndKeepDefaultsWhereMissing)
{
    PutText(kViewerKey, "Version", "2.0.0.0");
    PutText(kViewerKey, "Student Sort Text", "ID Number");
    PutLong(kViewerKey, "Student Sort Descending", 1);
    // The row is left out on purpose: the cell must take column 3 and keep its default row of -1,
    // so each half loads by itself.
    PutLong(kViewerKey, "Student Col", 3);
    ViewerPrefs prefs;
    prefs.LoadSave(false);
    ChapterPrefs& student = prefs.Chapter(ChapterPrefs::kStudent);
    EXPECT_STREQ(student.m_listSort.m_spec.Field().Get(), "ID Number");
    EXPECT_TRUE(student.m_listSort.m_spec.Descending());
    EXPECT_EQ(student.m_listCell.m_row, -1);
    EXPECT_EQ(student.m_listCell.m_col, 3);
    EXPECT_EQ(student.m_listCell.TitleRows(), 1);
    EXPECT_STREQ(prefs.Chapter(ChapterPrefs::kStaff).m_listSort.m_spec.Field().Get(), "Last Name");
    EXPECT_STREQ(student.m_contactAddress.Get(), "Home Address");
    EXPECT_STREQ(prefs.m_attFilter.Get(), "No Filter");
}

TEST_F(ViewerPrefsTest, GridStateTravelsThroughAnAddressButARowOfMinusOneDoesNot)
{
    ViewerPrefs prefs;
    GridStatePref& grid = prefs.Chapter(ChapterPrefs::kStudent).m_grids[ChapterPrefs::kAttendanceGrid];
    grid.m_row = 4;
    grid.m_col = 2;
    grid.m_sort.SetField("Date");
    grid.m_sort.SetDescending(true);
    XURI address("xui1://Students/Record");
    grid.SaveToURI(address);
    EXPECT_STREQ(address.GetString("GridSelRow", XString()).Get(), "4");
    EXPECT_STREQ(address.GetString("GridSelCol", XString()).Get(), "2");
    EXPECT_STREQ(address.GetString("GridSortText", XString()).Get(), "Date");
    EXPECT_STREQ(address.GetString("GridSortDescending", XString()).Get(), "True");

    // The address keys name neither chapter nor grid, so state saved from a student's attendance
    // grid can be loaded into the staff notes grid.
    GridStatePref& other = prefs.Chapter(ChapterPrefs::kStaff).m_grids[ChapterPrefs::kNotesGrid];
    other.LoadFromURI(address);
    EXPECT_EQ(other.m_row, 4);
    EXPECT_EQ(other.m_col, 2);
    EXPECT_EQ(other.m_sort, grid.m_sort);

    // A row of -1 means no selected row. The same address is used again, and the other grid must
    // keep its 4 instead of taking the -1.
    grid.m_row = -1;
    grid.SaveToURI(address);
    other.LoadFromURI(address);
    EXPECT_EQ(other.m_row, 4);
}

TEST_F(ViewerPrefsTest, RecordKeysMapToPageUpAndPageDown)
{
    // Nothing is loaded here, so the bindings are at their defaults and key 194 must not page.
    ViewerPrefs fresh;
    XUIKeyEvent untouched(WM_KEYDOWN, 194, 0);
    fresh.MapRecordKey(untouched);
    EXPECT_NE(untouched.command, XUIKeyEvent::kPageUp);

    PutText(kViewerKey, "Version", "2.0.0.0");
    // A binding is two values, a command and a character. Key 194 is bound as an application key,
    // while the next-record key below is bound as the typed character 'n'.
    PutLong(kViewerKey, "Prev Record Key", XUIKeyEvent::kAppKey);
    PutLong(kViewerKey, "Prev Record Char", 194);
    PutLong(kViewerKey, "Next Record Key", XUIKeyEvent::kCharacter);
    PutLong(kViewerKey, "Next Record Char", 'n');
    ViewerPrefs prefs;
    prefs.LoadSave(false);

    XUIKeyEvent press(WM_KEYDOWN, 194, 0);
    prefs.MapRecordKey(press);
    EXPECT_EQ(press.command, XUIKeyEvent::kPageUp);
    EXPECT_EQ(press.firedCommand, XUIKeyEvent::kPageUp);
    // The release carries the same key code as the press but must not match, otherwise one stroke
    // would page twice.
    XUIKeyEvent release(WM_KEYUP, 194, 0);  // the press already fired
    prefs.MapRecordKey(release);
    EXPECT_EQ(release.command, XUIKeyEvent::kAppKey);
    // Differs from the binding in the key code alone, so a matching command isn't enough.
    XUIKeyEvent otherKey(WM_KEYDOWN, 195, 0);
    prefs.MapRecordKey(otherKey);
    EXPECT_EQ(otherKey.command, XUIKeyEvent::kAppKey);

    XUIKeyEvent n(WM_CHAR, 'n', 0);
    prefs.MapRecordKey(n);
    EXPECT_EQ(n.command, XUIKeyEvent::kPageDown);
    EXPECT_EQ(n.firedCommand, XUIKeyEvent::kPageDown);
    // 'm' arrives as a character just as 'n' does, but keeps its own command because the character
    // differs.
    XUIKeyEvent m(WM_CHAR, 'm', 0);
    prefs.MapRecordKey(m);
    EXPECT_EQ(m.command, XUIKeyEvent::kCharacter);

    // Saved back as command and character.
    prefs.LoadSave(true);
    EXPECT_EQ(GetLong(kViewerKey, "Prev Record Key"), uint32_t(XUIKeyEvent::kAppKey));
    EXPECT_EQ(GetLong(kViewerKey, "Next Record Char"), uint32_t('n'));
}

}  // namespace
