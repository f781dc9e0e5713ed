#pragma once
// The program's modules, the table of chapter views that navigation makes
// views from, and the statistics of page loads.

#include <cstdint>

#include "xstring.h"

class ChapterView;
class ViewerApp;

// One module of the program: the viewer or the name game.
struct ModuleInfo {
    char const* name;
    uint32_t creator;
    int32_t imageId;
    char const* title;
    char const* startPage;
};

enum : int32_t { kViewerModule = 0, kGameModule = 1, kModuleCount = 2 };
ModuleInfo const& Module(int32_t n);
// The first module whose name equals name exactly (letter case counts).
ModuleInfo const* FindModule(char const* name);
// The number of a module of the table; the viewer's for null.
int32_t ModuleNth(ModuleInfo const* module);

// The chapter views, in the order chapter names are matched (without
// regard to case); the last row serves every other name.
enum ViewRow : int32_t {
    kStudentsView,
    kStaffView,
    kClassesView,
    kIncidentsView,
    kOutcomesView,
    kNamesView,
    kFacesView,
    kSearchView,
    kStatisticsView,
    kHomeView,
    kViewRowCount
};
using ViewCreator = ChapterView* (*)(ViewerApp* app);
// The chapter name a row matches ("" for the last row).
char const* ViewRowChapter(int32_t row);
// The program installs its views before the application object exists; a
// row without a creator makes a base ChapterView of that chapter, the last
// row a HomeView.
void SetViewCreator(int32_t row, ViewCreator creator);
// The row for a chapter name.
int32_t FindViewRow(char const* chapter);
ChapterView* MakeChapterView(ViewerApp* app, char const* chapter);

// The last ten page loads in a ring.
class PageLoadStats {
public:
    enum : int32_t { kRingSize = 10 };
    struct Entry {
        int32_t milliseconds = 0;
        XString chapter;
        XString page;
        bool hasPage = false;
    };

    void Record(ChapterView const& view, uint32_t startTick);
    // The entry of the n-th newest load (0 = newest).
    Entry const& RingIndex(int32_t n) const;
    int32_t Newest() const { return m_newest; }
    uint32_t LoadCount() const { return m_loadCount; }
    uint32_t TotalMilliseconds() const { return m_totalMilliseconds; }

private:
    Entry m_entries[kRingSize];
    int32_t m_newest = -1;
    uint32_t m_loadCount = 0;
    uint32_t m_totalMilliseconds = 0;
};
