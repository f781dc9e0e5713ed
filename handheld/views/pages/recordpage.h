#pragma once
// RecordPage: the base of the pages of a record chapter. A page hosts one
// content pane (a list model it owns) in one grid or scrolling draw area of
// the chapter's dialog, which it lays over its whole rectangle, and shows
// the chapter's strips its kind names when it is activated.
//
// GridPage adds what every grid page shares: the grid state kept in one
// grid preference of the chapter (selected cell, sort) and carried in page
// addresses, and the taps on the grid: a title row sorts by the tapped
// column's current field (again: the other direction), a data cell either
// jumps (OnDataTap) or pops up the cell's full text beside the grid.
// UI thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "chapterview.h"

class ChapterPrefs;
class GridStatePref;
class StringPref;
class RecordChapterView;
class XDBRecord;
class XUIColumn;
class XUIDataSource;
class XUIGrid;
class XUIScrollingControl;
class XUIScrollingDrawArea;
struct XUINotifyData;

class RecordPage : public Page {
public:
    // Strip kinds: none, one combo box across the strip, two side by side.
    enum : int32_t { kNoStrip = 0, kOneCombo = 1, kTwoCombos = 2 };
    // Grid flags of the page grids.
    enum : uint32_t { kPlainGrid = 0x800, kFitGrid = 0x2800 };

    RecordPage(PageGroup* group, char const* name, char const* helpTopic, bool usesStrip, ChapterPrefs& prefs,
               int32_t stripKind);
    // The control leaves the pane before the pane goes.
    ~RecordPage() override;

    // The page's whole rectangle goes to its control.
    void SetBounds(XUIRect const& bounds) override;
    // The help topic, then the strips.
    void Activate(XURI const& address) override;
    // Marks the pane for a load.
    virtual void ResetPane();
    // A cell tap that the chapter's control posted: the base opens what a
    // detail pane's linked cell names.
    virtual void OnCellTap(XUINotifyData const& cell);

    void ShowStrips();
    RecordChapterView* Chapter() const;
    ChapterPrefs& Prefs() const { return m_prefs; }
    XUIDataSource* Pane() const { return m_pane.get(); }
    XUIScrollingControl* Control() const { return m_control; }
    int32_t ControlId() const;

    // The page's controls over the dialog's items (listId: a hidden list
    // that the control's field chooser opens; 0 none).
    XUIGrid* MakeGrid(int32_t id, int32_t vbarId, int32_t hbarId, uint32_t flags, int32_t listId = 0);
    XUIScrollingDrawArea* MakeDrawArea(int32_t id, int32_t vbarId, int32_t listId = 0);

protected:
    // Deletes the old pane and attaches the new one to the control.
    void SetPane(std::unique_ptr<XUIDataSource> pane);
    template <class T>
    T* PaneAs() const
    {
        return dynamic_cast<T*>(m_pane.get());
    }
    // The chapter's current record, null without one.
    XDBRecord* CurrentRecord() const;
    // Loads and sorts the pane on the chapter's progress object.
    void UpdatePane();

private:
    void AddChooserList(int32_t listId);

    ChapterPrefs& m_prefs;
    int32_t m_stripKind;
    std::unique_ptr<XUIDataSource> m_pane;
    XUIScrollingControl* m_control = nullptr;
};

class GridPage : public RecordPage {
public:
    // gridPref: the index of the page's grid preference (ChapterPrefs).
    GridPage(PageGroup* group, char const* name, char const* helpTopic, ChapterPrefs& prefs, int32_t stripKind,
             int32_t gridPref);

    // Kind 3 and above: the grid state.
    void SaveState(XURI& address, int32_t kind) override;
    // Remembers the cell; sorts on a title row, else OnDataTap.
    void OnCellTap(XUINotifyData const& cell) override;

    GridStatePref& GridPref() const;
    XUIGrid* Grid() const;

protected:
    // The common activation: strips, grid state from the address, the
    // owner bound (BindOwner), the stored sort, the pane loaded, the cell
    // placed, redrawn.
    void ActivateGrid(XURI const& address);
    // Binds the chapter's current record to the pane; the base binds an
    // OwnedRecordPane.
    virtual void BindOwner();
    // After a title tap's sort was stored.
    virtual void AfterSortTap() {}
    // A data cell (row of the pane, column object): the base pops up the
    // cell's full text.
    virtual void OnDataTap(int32_t row, XUIColumn const& column);
    // The popup text of a cell: the base asks an OwnedRecordPane, else the
    // cell's text.
    virtual XString& CellDetail(int32_t row, XUIColumn const& column, XString& out);
    void PopupText(char const* text);
    // A choice confirmed in the strip's first or second combo box: when its
    // text differs from stored it is stored, choose gets the selected entry
    // and the pane is loaded again at the stored cell.
    void TakeStripChoice(bool second, StringPref& stored, std::function<void(int32_t)> const& choose);
    // The stored sort into the pane, the stored cell onto the grid.
    void ApplySort();
    void PlaceCell();
    int32_t TitleRows() const;

private:
    int32_t m_gridPref;
};

// A grid page over one of the panes of the records a record owns (medical,
// fees, conduct incidents): the common activation, popups of the cells.
// The pane comes from the chapter through SetOwnedPane.
class OwnedGridPage : public GridPage {
public:
    using GridPage::GridPage;
    void Activate(XURI const& address) override { ActivateGrid(address); }
    void SetOwnedPane(std::unique_ptr<XUIDataSource> pane) { SetPane(std::move(pane)); }
};

// A page over a detail pane in a scrolling draw area: activation binds the
// chapter's current record and redraws; taps open linked cells.
class DetailPage : public RecordPage {
public:
    DetailPage(PageGroup* group, char const* name, char const* helpTopic, ChapterPrefs& prefs);
    void Activate(XURI const& address) override;
    void SetDetailPane(std::unique_ptr<XUIDataSource> pane) { SetPane(std::move(pane)); }
    void Redraw();
};
