#pragma once
// SearchChapterView: the viewer's entry into the open school's records. One
// results page per master list (Students, Staff, Classes in the group
// "Default"; Incidents, Outcomes in "Conduct"), each a sortable grid with a
// search strip that jumps to the first row matching a typed text or a
// picked date; a tap on a result opens that record in its chapter. It has
// no current record of its own. UI thread only.

#include <cstdint>

#include "recordview.h"

class SearchResultsPage;
class ViewerApp;

class SearchChapterView : public RecordView {
public:
    enum : int32_t {
        kDialogId = 140,
        kPageTabBarId = 1134,
        kGroupTabBarId = 1135,
        kPopupListId = 1179,
        kTitleId = 1180,
        kProgressBarId = 1176,
        kContextBarId = 1174,
        kSearchEditId = 1177,
        kResetId = 1038,
        kDatePickerId = 1178,
        kBackId = 1034,
        kForwardId = 1036,
        kHomeId = 1033
    };
    // The results pages in creation order.
    enum : int32_t { kStudentsPage, kStaffPage, kClassesPage, kIncidentsPage, kOutcomesPage, kPageCount };

    explicit SearchChapterView(ViewerApp* app);

    void OnCreate() override;
    // Kind 3 and above also write "SearchText" and, when the date picker
    // holds another day than today, "SearchDate" (YYYYMMDD).
    void SaveState(XURI& address, int32_t kind) override;
    void RestoreState(XURI const& address) override;
    // The view's keys first, then the current results page's.
    bool OnKey(XUIKeyEvent const& event) override;
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The tabs anew: Conduct (slot 2) when bit 4 of word is set, then
    // Default (slot 0).
    void UpdateGroupTabs(uint32_t word);

    SearchResultsPage* ResultsPage(int32_t n) const;
    SearchResultsPage* CurrentResultsPage() const;

private:
    ViewerApp* m_app;
    SearchResultsPage* m_pages[kPageCount] = {};
    // Set while the restore fills the search edit and the date picker, and
    // while the reset button empties the edit: no search then.
    bool m_restoring = false;
};

// The view creator of the Search row of the view table.
ChapterView* MakeSearchChapterView(ViewerApp* app);
// Registers the dialog template the Search chapter is shown on.
bool AddSearchChapterResources();
