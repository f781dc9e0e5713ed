#pragma once
// ViewerPrefs: the viewer's own settings under "Software\Quorvel" (version
// value "Version", "2.0.0.0"): per chapter the last pages, list cell and
// sort, the page grids, the search text and the contacts page; the game
// scores; the Search chapter's pages; the schedule, grades and attendance
// modes; the record keys; the statistics grid and the game's answer pause.
// The members are declared in chain order. Items with null names (and the
// two dates, today at start) stay in memory and are never stored.

#include <cstdint>

#include "prefcomposites.h"
#include "registryprefs.h"
#include "xstring.h"
#include "xuri.h"

// The stored names of one chapter group (null: kept in memory only).
struct ChapterNames {
    char const* pages[5];  // last group; Default, Note, Medical, Conduct pages
    GridNames list;        // the list cell and sort
    GridNames grids[9];    // in ChapterPrefs' grid order
    char const* searchText;
    char const* contacts[3];
};

// One chapter's group of items.
class ChapterPrefs {
public:
    enum { kStudent = 0, kStaff = 1, kClass = 2, kIncident = 3, kOutcome = 4, kChapterCount = 5 };
    // The page grids in chain order.
    enum {
        kScheduleGrid = 0,
        kGradesGrid,
        kAttendanceGrid,
        kMedConditionsGrid,
        kMedHistoryGrid,
        kIncidentsGrid,
        kOutcomesGrid,
        kNotesGrid,
        kFeesGrid,
        kGridCount
    };

    ChapterPrefs(RegistryPrefs* owner, int32_t id, char const* word, ChapterNames const& names);
    ChapterPrefs(ChapterPrefs const&) = delete;
    ChapterPrefs& operator=(ChapterPrefs const&) = delete;

    int32_t Id() const { return m_id; }
    char const* Word() const { return m_word; }

    StringPref m_lastGroup;
    StringPref m_defaultPage;
    StringPref m_notePage;
    StringPref m_medicalPage;
    StringPref m_conductPage;
    RowColPref m_listCell;  // title rows 1, first column 0
    SortPref m_listSort;    // "Last Name", ascending
    GridStatePref m_grids[kGridCount];
    StringPref m_searchText;
    DatePref m_date;  // memory only
    StringPref m_contactString;
    StringPref m_contactRel;
    StringPref m_contactAddress;  // "Home Address"

private:
    int32_t m_id;
    char const* m_word;
};

// A game's name, its last page address (memory only) and its two counters.
class GameScore : public PrefItem {
public:
    GameScore(RegistryPrefs* owner, char const* game, char const* guessName, char const* correctName);
    void LoadSave(bool save) override;

    char const* Game() const { return m_game; }

    XURI m_address;
    uint32_t m_guessCount;
    uint32_t m_correctCount;

private:
    char const* m_game;
    char const* m_correctName;
};

class ViewerPrefs : public RegistryPrefs {
public:
    enum { kNames = 0, kFaces = 1 };
    enum { kPrevRecord = 0, kNextRecord = 1 };
    enum { kScheduleByTermAndDay = 0, kScheduleByDate = 1 };

    // Every item at its default; nothing is read.
    ViewerPrefs();

    ChapterPrefs& Chapter(int32_t id) { return m_chapters[id]; }

    // A key that matches the previous-record binding becomes page up (5),
    // one that matches the next-record binding page down (6): both its
    // command and its fired command. Other keys are left as they are.
    void MapRecordKey(XUIKeyEvent& event) const;

    ChapterPrefs m_chapters[ChapterPrefs::kChapterCount];
    GameScore m_games[2];
    StringPref m_view;
    StringPref m_searchChapter;
    StringPref m_searchDefaultPage;
    StringPref m_searchConductPage;
    IntPref m_schedulePreferredMode;
    StringPref m_scheduleTerm;
    StringPref m_scheduleDay;
    DatePref m_date;  // memory only
    StringPref m_gradesBin;
    StringPref m_attMode;
    StringPref m_attFilter;
    RecordKeyPref m_recordKeys[2];
    GridStatePref m_stats;
    UIntPref m_questionDelay;  // milliseconds
};
