#pragma once
// SearchResultsPage: one results page of the Search chapter, a sortable grid
// over one of the application's master lists. It keeps its selected cell,
// sort and search text in the chapter preferences it shares with the record
// chapter of its name, jumps to the first row matching a typed text or a
// picked date, and opens the record (or the person's group, a teacher, an
// outcome's student, a cell's popup text) behind a tapped cell.
// UI thread only.

#include <cstdint>
#include <memory>

#include "chapterview.h"

class ChapterPrefs;
class RecordList;
class SearchChapterView;
class XDBRecord;
class XDate;
class XUIGrid;
class XUIKeyEvent;

class SearchResultsPage : public Page {
public:
    // What a page's rows are, which decides the actions of its cells.
    enum Kind : int32_t { kPeople, kClasses, kIncidents, kOutcomes };

    // prefsId: the chapter preferences (ChapterPrefs ids); listKind: the
    // application's school list of the page. The grid is made over the
    // dialog items grid, vbar and hbar, its field chooser over listBox
    // (0: none).
    SearchResultsPage(PageGroup* group, SearchChapterView* view, char const* name, int32_t prefsId,
                      int32_t listKind, Kind kind, int32_t grid, int32_t vbar, int32_t hbar, int32_t listBox,
                      uint32_t gridFlags);

    // The grid fills the page.
    void SetBounds(XUIRect const& bounds) override;
    // Help topic, the stored cell (clamped), the strip of the sort field,
    // and the page shown in its group.
    void Activate(XURI const& address) override;

    // Enter in the search edit focuses the grid; a key the edit accepts
    // while the sort field has a text search searches (from the grid too).
    bool OnKey(XUIKeyEvent const& event);
    void SearchForText(XString const& text);
    void SearchForDate(XDate const& date);
    // Search when the edit's text differs from the stored search text.
    void OnSearchEditChanged();
    void OnSearchDateChanged();
    // Toggles the sort to the field (again: the other direction) and
    // chooses the strip and the first row to show.
    void SortBy(char const* field);
    // A tapped cell (grid row and visible column): the title row sorts; a
    // data row opens what its column links to.
    void OnCellTap(int32_t row, int32_t column);

    // The application's list of the page's kind, attached to the grid.
    void AttachList();
    // A blank record of the table the list's sort field searches; null
    // without a list.
    std::unique_ptr<XDBRecord> MakeSearchKey() const;

    XUIGrid* Grid() const { return m_grid; }
    RecordList* List() const { return m_list; }
    ChapterPrefs* Prefs() const;
    int32_t ListKind() const { return m_listKind; }
    Kind RowKind() const { return m_kind; }

private:
    // The strip of the list's sort field: the date picker for a date
    // search, the search edit for a text search, else none.
    enum class Strip { kDate, kText, kNone };
    Strip SortFieldStrip() const;
    // The stored cell limited to the record rows and visible columns, made
    // the grid's current cell.
    void ShowStoredCell();
    void StoreCell(int32_t row, int32_t column);
    void ChooseStrip();
    // Goes to this page's chapter with the group and page (null: none).
    void OpenChapter(char const* group, char const* page);
    void OpenPerson(int32_t listRow, int32_t columnId);
    void PopupCell(int32_t listRow, int32_t columnId);

    SearchChapterView* m_view;
    int32_t m_prefsId;
    int32_t m_listKind;
    Kind m_kind;
    XUIGrid* m_grid = nullptr;
    RecordList* m_list = nullptr;
};
