#pragma once
// PagedRecordChapter: what the Students, Staff, Classes, Incidents and
// Outcomes chapters share over RecordChapterView: their pages' controls
// made over the dialog's items, the group tabs offered only for groups
// that hold a page, the panes rebuilt or reset as the restore asks, and
// the routing of the controls' notices to the pages (cell taps by the
// tapped control, the strip's combo boxes and date picker to the schedule,
// attendance and contacts pages). UI thread only.

#include <cstdint>
#include <functional>

#include "recordchapterview.h"

class QVDBSchoolDatabase;
class RecordPage;
class ViewerApp;
class XUIGrid;
class XUIImage;
class XUIScrollingDrawArea;

class PagedRecordChapter : public RecordChapterView {
public:
    // The standard and strip controls of one chapter's dialog.
    struct Controls {
        int32_t popupList, title, groupTabBar, pageTabBar, progressBar, contextBar, datePicker, firstCombo,
            secondCombo, back, forward, home;
    };

    PagedRecordChapter(ViewerApp* app, int32_t dialogId, Controls const& controls, char const* chapterName,
                       char const* noun, ChapterPrefs& prefs);

    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;

    // f(page) for every record page of every group.
    void ForEachPage(std::function<void(RecordPage&)> const& f) const;
    // The page whose control has the id, null for none.
    RecordPage* PageOfControl(int32_t id) const;
    // The page of that group and name, null for none.
    RecordPage* FindRecordPage(char const* group, char const* name) const;
    ViewerApp* App() const { return m_app; }
    // The low byte of the school's imported-fields word of the chapter's
    // kind, whose bits offer the Note, Medical and Conduct groups.
    virtual uint32_t ImportedFields() const = 0;

protected:
    // The standard controls and the four page groups (start of OnCreate),
    // the strip controls and buttons (its end).
    void CreateTopControls();
    void CreateStripControls();
    // The page's grid or draw area over the dialog's items.
    XUIGrid* AddGrid(RecordPage* page, int32_t id, int32_t vbarId, int32_t hbarId, uint32_t flags,
                     int32_t listId = 0);
    XUIScrollingDrawArea* AddDrawArea(RecordPage* page, int32_t id, int32_t vbarId, int32_t listId = 0);

    // The restore's first steps: the group tabs from ImportedFields (only groups holding an enabled page are offered) while the view
    // needs a load, then RecordChapterView::RestoreState; rebuild() when
    // the view needs a reload, else every pane reset when the record
    // changed. Answers whether the panes were rebuilt or reset.
    bool RestorePanes(XURI const& address, std::function<void()> const& rebuild);
    // The open school's database, null without one.
    QVDBSchoolDatabase* SchoolDB() const;
    // The calendar the application's calendar context has selected (-1).
    int32_t ContextCalendar() const;
    // The Default tab's picture: entry index of list (count entries).
    void SetDefaultTabImage(XUIImage const* list, int32_t count, int32_t index);
    void ResetPanes();

private:
    ViewerApp* m_app;
    Controls m_controls;
};
