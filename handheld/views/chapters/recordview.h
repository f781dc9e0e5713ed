#pragma once
// RecordView: the base of every chapter that shows database records. It
// keeps the master list's selected cell and sort in page addresses, chooses
// the chapter's preferences and master list when it restores, jumps to a
// record of another chapter, opens the record or action behind a tapped
// linked cell, and makes the group tabs whose taps select a page group.
// UI thread only.

#include <cstdint>

#include "chapterview.h"

class ChapterPrefs;
class PageGroup;
class RecordList;
class XUIImage;
struct XUINotifyData;

class RecordView : public ChapterView {
public:
    // The page groups a record view may offer, by slot.
    enum : int32_t { kDefaultSlot = 0, kNoteSlot = 1, kConductSlot = 2, kMedicalSlot = 3, kSlotCount = 4 };
    // Title rows of the stored list cell: the first record is grid row 1.
    enum : int32_t { kTitleRows = 1 };

    // pageTabBarId is the control focused by default.
    RecordView(XUIWindow* parent, int32_t dialogId, int32_t pageTabBarId, char const* chapterName,
               char const* parentName, char const* noun);
    ~RecordView() override;

    // Kind 3 and above also write "RecordRow", "RecordCol", "RecordSort" and
    // "RecordSortDescending" from the chapter's preferences.
    void SaveState(XURI& address, int32_t kind) override;
    // Chooses preferences, master list, group and page, sorts and updates
    // the list and reads the selected cell (see the source for the steps).
    void RestoreState(XURI const& address) override;
    // Group tab taps select their group.
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Goes to the record of another chapter: the view's base address with
    // the path chapter/group/page (a null segment stays empty) and
    // "RecordIdx".
    void JumpToRecord(char const* chapter, char const* group, char const* page, uint32_t record);
    void JumpToStudent(char const* group, char const* page, uint32_t record)
    {
        JumpToRecord("Students", group, page, record);
    }
    void JumpToStaff(char const* group, char const* page, uint32_t record) { JumpToRecord("Staff", group, page, record); }
    void JumpToIncident(char const* group, char const* page, uint32_t record)
    {
        JumpToRecord("Incidents", group, page, record);
    }
    void JumpToOutcome(char const* group, char const* page, uint32_t record)
    {
        JumpToRecord("Outcomes", group, page, record);
    }
    // The class of the section in "Classes"; nothing when it has none.
    void JumpToSectionClass(uint32_t section, char const* group, char const* page);
    // The action of a tapped linked cell of control, whose data source is a
    // detail pane: cell.row is the line, cell.column the field, and the
    // field's column (its style word) the link kind. Kinds 5-9 open the
    // record; dialling (1) and e-mail (2) do nothing yet.
    void OpenLinkedCell(XUIWindow const& control, XUINotifyData const& cell);

    // Enables or disables the group in slot; an enabled one gets a tab named
    // name on the group tab bar showing image index of images (count
    // entries; none outside them) and carrying the slot.
    void MakeGroupTab(int32_t slot, bool enabled, char const* name, XUIImage const* images, int32_t count,
                      int32_t index);
    // Entry index of images (count entries) as a tab's header picture; null
    // without images or outside them.
    static XUIImage* TabImage(XUIImage const* images, int32_t count, int32_t index);

    ChapterPrefs* Prefs() const { return m_prefs; }
    RecordList* List() const { return m_list; }
    bool ReloadFlag() const { return m_reload; }
    PageGroup* SlotGroup(int32_t slot) const;
    // The stored list cell's row and the list row it shows (grid row less
    // the title row).
    int32_t SelectedGridRow() const;
    int32_t ListRow() const { return SelectedGridRow() - kTitleRows; }

protected:
    void SetSlotGroup(int32_t slot, PageGroup* group);
    void SetReloadFlag(bool on) { m_reload = on; }
    void SetSelectedGridRow(int32_t row);

private:
    ChapterPrefs* m_prefs = nullptr;
    RecordList* m_list = nullptr;
    bool m_reload = false;
    PageGroup* m_slots[kSlotCount] = {};
};
