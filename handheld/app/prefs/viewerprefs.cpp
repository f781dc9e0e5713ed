/*
 * Builds the viewer's settings from tables of stored names and turns the user's record keys into
 * page commands. The constructor hands each chapter its row of the name table, and the chapter
 * passes those names to its items by position, so table order and initialiser order must agree.
 * The items get the set as their owner, through which they read and write. A null name keeps an
 * item in memory, which lets the five chapters share one class although they store different
 * things.
 */
#include "viewerprefs.h"

#include "xdate.h"

namespace {

uint32_t const kCreator = 0x514F6666;  // 'QOff'

// Adjacent string literals are joined at compile time, so both arguments must be literals:
// GRID("Student", "Att") yields "Student Att Row", "Student Att Col" and so on. The four names
// follow the order of GridNames' fields.
#define GRID(chapter, grid) {chapter " " grid " Row", chapter " " grid " Col", chapter " " grid " Sort Text", \
                             chapter " " grid " Sort Descending"}
#define LIST(chapter) {chapter " Row", chapter " Col", chapter " Sort Text", chapter " Sort Descending"}
// Four null names: the grid still exists in the chapter and can be used, but its state isn't
// stored.
#define NONE {nullptr, nullptr, nullptr, nullptr}

// The stored names of the five chapters. Grids in the order schedule,
// grades, attendance, medical conditions, medical history, conduct
// incidents, conduct outcomes, notes, fees.
ChapterNames const kChapterNames[ChapterPrefs::kChapterCount] = {
    {{"Student Chapter", "Student Default Page", "Student Note Page", "Student Medical Page",
      "Student Conduct Page"},
     LIST("Student"),
     {GRID("Student", "Sched"), GRID("Student", "Grades"), GRID("Student", "Att"), GRID("Student", "Med Condit"),
      GRID("Student", "Med Hist"), GRID("Student", "Cnd In"), GRID("Student", "Cnd Out"), GRID("Student", "Note"),
      GRID("Student", "Fee")},
     "Search Student Text",
     {"Student Con String", "Student Con Rel", "Student Con Address"}},
    {{"Staff Chapter", "Staff Default Page", "Staff Note Page", "Staff Medical Page", "Staff Conduct Page"},
     LIST("Staff"),
     {GRID("Staff", "Sched"), NONE, NONE, GRID("Staff", "Med Condit"), GRID("Staff", "Med Hist"), NONE, NONE,
      GRID("Staff", "Note"), NONE},
     "Search Staff Text",
     {"Staff Con String", "Staff Con Rel", "Staff Con Address"}},
    {{"Class Chapter", "Class Default Page", "Class Note Page", nullptr, nullptr},
     LIST("Class"),
     {GRID("Class", "Sched"), GRID("Class", "Grades"), NONE, NONE, NONE, NONE, NONE, GRID("Class", "Note"), NONE},
     "Search Class Text",
     {nullptr, nullptr, nullptr}},
    // An incident's list sort is never stored; its outcomes grid is "Out".
    {{"CndIn Chapter", "CndIn Default Page", "CndIn Note Page", nullptr, nullptr},
     {"CndIn Row", "CndIn Col", nullptr, nullptr},
     {NONE, NONE, NONE, NONE, NONE, NONE, GRID("CndIn", "Out"), GRID("CndIn", "Note"), NONE},
     nullptr,
     {nullptr, nullptr, nullptr}},
    {{"CndOut Chapter", "CndOut Default Page", "CndOut Note Page", nullptr, nullptr},
     LIST("CndOut"),
     {NONE, NONE, NONE, NONE, NONE, NONE, NONE, GRID("CndOut", "Note"), NONE},
     "Search CndOut Text",
     {nullptr, nullptr, nullptr}},
};

#undef GRID
#undef LIST
#undef NONE

// Indexed by chapter id, in the same order as kChapterNames; a change to one needs the same change
// to the other and to the enum.
char const* const kChapterWords[ChapterPrefs::kChapterCount] = {"Student", "Staff", "Class", "CndIn", "CndOut"};

}  // namespace

// C++ initialises members in the order the class declares them, whatever the order written here,
// so moving an item in the chain means moving its declaration. The word is kept as a bare pointer
// and must outlive the chapter, as the literals in kChapterWords do.
ChapterPrefs::ChapterPrefs(RegistryPrefs* owner, int32_t id, char const* word, ChapterNames const& names)
    : m_lastGroup(owner, names.pages[0]),
      m_defaultPage(owner, names.pages[1]),
      m_notePage(owner, names.pages[2]),
      m_medicalPage(owner, names.pages[3]),
      m_conductPage(owner, names.pages[4]),
      m_listCell(owner, names.list.row, names.list.col, 1, 0),
      m_listSort(owner, names.list.sortText, names.list.sortDescending, "Last Name", false),
      m_grids{{owner, names.grids[0]}, {owner, names.grids[1]}, {owner, names.grids[2]},
              {owner, names.grids[3]}, {owner, names.grids[4]}, {owner, names.grids[5]},
              {owner, names.grids[6]}, {owner, names.grids[7]}, {owner, names.grids[8]}},
      m_searchText(owner, names.searchText),
      m_date(owner, nullptr),
      m_contactString(owner, names.contacts[0]),
      m_contactRel(owner, names.contacts[1]),
      m_contactAddress(owner, names.contacts[2], "Home Address"),
      m_id(id),
      m_word(word)
{
    // The date has no stored name, so its value starts here at construction and a load doesn't
    // replace it.
    m_date.Set(XDate::Today());
}

// One item looks after two values: the guess count goes under the item's own name, the correct
// count under a second name kept here. Both that name and the game's are held as pointers, so they
// must outlive the item.
GameScore::GameScore(RegistryPrefs* owner, char const* game, char const* guessName, char const* correctName)
    : PrefItem(owner, guessName), m_guessCount(0), m_correctCount(0), m_game(game), m_correctName(correctName)
{
}

void GameScore::LoadSave(bool save)
{
    if (save) {
        Owner()->WriteLong(Name(), m_guessCount);
        Owner()->WriteLong(m_correctName, m_correctCount);
        return;
    }
    // The current count goes into the read and the result replaces it, for either counter.
    m_guessCount = Owner()->ReadLong(Name(), m_guessCount);
    m_correctCount = Owner()->ReadLong(m_correctName, m_correctCount);
}

// The base class is built before the members, so passing this to them as owner is valid. The
// chapters can't be copied; the inner braces build each one in place, and its id must equal its
// index because Chapter(id) indexes the array directly.
ViewerPrefs::ViewerPrefs()
    : RegistryPrefs(kCreator, "Software\\Quorvel", "Version", XVersion("2.0.0.0")),
      m_chapters{{this, 0, kChapterWords[0], kChapterNames[0]},
                 {this, 1, kChapterWords[1], kChapterNames[1]},
                 {this, 2, kChapterWords[2], kChapterNames[2]},
                 {this, 3, kChapterWords[3], kChapterNames[3]},
                 {this, 4, kChapterWords[4], kChapterNames[4]}},
      m_games{{this, "Names", "Guess Name Guess Count", "Guess Name Correct Count"},
              {this, "Faces", "Guess Face Guess Count", "Guess Face Correct Count"}},
      m_view(this, "View"),
      m_searchChapter(this, "Search Chapter"),
      m_searchDefaultPage(this, "Search Default Page"),
      m_searchConductPage(this, "Search Conduct Page"),
      m_schedulePreferredMode(this, "Schedule Preferred Mode", kScheduleByDate, 0, 0),
      m_scheduleTerm(this, "Schedule Term"),
      m_scheduleDay(this, "Schedule Day"),
      m_date(this, nullptr),
      m_gradesBin(this, "Grades Bin"),
      m_attMode(this, "Att Mode", "Date"),
      m_attFilter(this, "Att Filter", "No Filter"),
      m_recordKeys{{this, "Prev Record Key", "Prev Record Char"}, {this, "Next Record Key", "Next Record Char"}},
      m_stats(this, GridNames{"Stats Row", "Stats Col", "Stats Sort", "Stats Sort Desc"}),
      m_questionDelay(this, "Question Delay", 2000, 0, 0)
{
    m_date.Set(XDate::Today());
}

// Compares the event with the previous-record binding first, so if both bindings match the same
// key, it pages up.
void ViewerPrefs::MapRecordKey(XUIKeyEvent& event) const
{
    int32_t command = XUIKeyEvent::kNone;
    if (XUIKeyEvent::Matches(m_recordKeys[kPrevRecord].m_binding, event))
        command = XUIKeyEvent::kPageUp;
    else if (XUIKeyEvent::Matches(m_recordKeys[kNextRecord].m_binding, event))
        command = XUIKeyEvent::kPageDown;
    // kNone means neither binding matched, and the event keeps both its commands. On a match both
    // fields change together, so code looking at either one sees the page command.
    if (command != XUIKeyEvent::kNone) {
        event.command = command;
        event.firedCommand = command;
    }
}
