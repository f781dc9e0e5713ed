#pragma once
// RecordChapterView: a record chapter that shows one current record at a
// time, taken from its master list: the four page groups with tabs whose
// pictures reflect the record, previous and next record by keys, the
// record a page address names, and the calendar of the record shown.
// Concrete chapters create their pages in OnCreate after
// CreatePageGroups, and their restore calls RestoreState, rebuilds their
// panes, sets the tab pictures and ends with ShowRecord. UI thread only.

#include <cstdint>
#include <memory>

#include "recordview.h"

class ChapterPrefs;
class XDBRecord;

class RecordChapterView : public RecordView {
public:
    // The parent view is "Search"; prefs are the chapter's preferences.
    RecordChapterView(XUIWindow* parent, int32_t dialogId, int32_t pageTabBarId, char const* chapterName,
                      char const* noun, ChapterPrefs& prefs);
    ~RecordChapterView() override;

    // Previous and next record: commands 5 and 11 step back, 6 and 12
    // forward, after the view's own keys.
    bool OnKey(XUIKeyEvent const& event) override;
    // The list's record at the row the address names or the "RecordIdx" it
    // names, or the first record; the empty list's notice.
    void RestoreState(XURI const& address) override;

    // "Default", "Note", "Medical", "Conduct", in that order.
    void CreatePageGroups();
    // The group tabs anew from the school's imported-fields word of the
    // chapter's kind: Conduct (bit 4), Medical (bit 2), Note (bit 1), then
    // Default, each only when offered.
    void UpdateGroupTabs(uint32_t importedFields);
    // Points each tab at its picture: Default from defaults (3 entries),
    // the others from the application's lists.
    void SetGroupTabIcons(XUIImage const* defaults, int32_t defaultIndex, int32_t noteIndex, int32_t medicalIndex,
                          int32_t conductIndex);
    bool CanGoNext() const;
    // Goes to the next or previous grid row (through the history).
    void StepRecord(bool next);
    // Loading text from the list's cell at the record's row in the column
    // with the id titleColumn; the calendar selected and the context
    // updated; the current page activated, shown and finished.
    void ShowRecord(XURI const& address, int32_t titleColumn, int32_t calendar);

    XDBRecord* CurrentRecord() const { return m_record.get(); }
    ChapterPrefs& OwnPrefs() const { return m_ownPrefs; }

private:
    ChapterPrefs& m_ownPrefs;
    std::unique_ptr<XDBRecord> m_record;
};
