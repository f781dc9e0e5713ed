#pragma once
// OwnedRecordPane: the base of the grid panes that list the records one
// record owns (fees, notes, medical conditions and history, conduct). The
// page binds the owner record (not owned), which marks the pane for loading;
// the derived load adds rows, each the table record and a resolved
// companion record, both owned by the pane; the sort orders the shown rows
// by the comparator of the sort column's kind (ascending, a descending sort
// inverts each comparison, equal keys keep load order). Texts of one row's
// cells live in the pane until the next GetRow. UI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "panerecords.h"
#include "xdbrecord.h"
#include "xstring.h"
#include "xuidatasource.h"

class ChapterView;
class QVDBPerson;
class XDBIndex;
class XDBTable;
class XUIImage;
struct ViewerImageLists;

// Flags of the panes' image columns: centred images that keep their width,
// frozen or not.
enum : uint32_t {
    kPaneImageColumn = 0x8000003,        // XUIColumn::kAlignCentre | kImage | kKeepWidth
    kPaneFrozenImageColumn = 0x8000007,  // and kFrozen
};

struct PaneRow {
    std::unique_ptr<XDBRecord> record;
    std::unique_ptr<XDBRecord> companion;  // none when not found
};

class OwnedRecordPane : public XUIDataSource {
public:
    // chapter gives the noun of the empty messages; it may be null ("").
    OwnedRecordPane(char const* name, ChapterView const* chapter);
    ~OwnedRecordPane() override;

    // Stores the owner (not owned; null binds nothing) and marks a load.
    void Bind(XDBRecord const* owner);
    XDBRecord const* Owner() const { return m_owner; }

    // Deletes the rows and their records, then marks a load.
    void Reset() override;
    // The base sort, then the shown rows ordered by the sort column's kind.
    void Sort(IProgress* progress) override;
    int32_t RowCount() override { return int32_t(m_shown.size()); }
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

    // The row's record and companion, null outside the shown rows.
    XDBRecord const* RowRecord(int32_t row) const;
    XDBRecord const* RowCompanion(int32_t row) const;
    // The popup text of a cell of the column kind; "" outside the rows.
    XString& DetailText(int32_t row, int32_t kind, XString& out) const;

    char const* Noun() const;

protected:
    // Orders two rows by the column kind (<0, 0, >0).
    virtual int CompareRows(int32_t kind, PaneRow const& a, PaneRow const& b) const = 0;
    // The cell of one column kind of a row; text goes into text.
    virtual void FillCell(int32_t kind, PaneRow const& row, XString& text, XUICell& cell) const = 0;
    virtual void Detail(int32_t kind, PaneRow const& row, XString& out) const = 0;
    // After the shown rows are ordered (messages).
    virtual void AfterSort() {}

    void AddRow(XDBRecord* record, XDBRecord* companion);
    // Adds a row for each visible record of the table that the bound owner
    // owns, in the order of index (one that leads with the owner), with
    // the companion companion(record) gives (null for none). probe: a
    // record of the table's kind to search with. The companion's table
    // must be open.
    template <typename Companion>
    void AddOwnedRows(XDBTable* table, XDBIndex* index, XDBRecord& probe, Companion companion);
    bool HasRows() const { return !m_rows.empty(); }
    // The message format with the chapter's noun in place of its "%s".
    void SetNounMessage(char const* format);
    // A column of the kind, appended.
    XUIColumn* AddColumn(char const* title, int32_t widthChars, uint32_t flags, int32_t kind);

    PaneRow const* ShownRow(int32_t row) const;
    // The chapter the pane was made for, or null.
    ChapterView const* Chapter() const { return m_chapter; }

private:
    ChapterView const* m_chapter;
    XDBRecord const* m_owner = nullptr;
    std::vector<std::unique_ptr<PaneRow>> m_rows;  // load order
    std::vector<PaneRow*> m_shown;
    std::vector<XString> m_texts;  // one per cell of the last GetRow
};

// --- Helpers of the record panes ---

// The application's images, null without an application.
ViewerImageLists const* PaneImages();
// A cell's image pointer from an image list entry.
inline XUIImage* PaneImage(XUIImage const& image)
{
    return const_cast<XUIImage*>(&image);
}

// The person's name in the user's short or long name format ("" without
// an application or a person).
XString PaneShortName(QVDBPerson const* person);
XString PaneLongName(QVDBPerson const* person);

// The date (raw day number) in the locale's short or long date format, ""
// for 0xFFFFFFFF.
XString PaneShortDate(uint32_t date);
XString PaneLongDate(uint32_t date);

// Orders two texts by signed bytes (XStrCmp) or without regard to case.
int PaneCompareText(char const* a, char const* b);
int PaneCompareTextCI(char const* a, char const* b);

// Orders two rows by the full names (last, first) of their companion
// people; rows without a companion first.
int PaneCompareCompanionNames(PaneRow const& a, PaneRow const& b);

template <typename Companion>
void OwnedRecordPane::AddOwnedRows(XDBTable* table, XDBIndex* index, XDBRecord& probe, Companion companion)
{
    PaneTableReader reader(table, index);
    probe.PutOwnerIdx(m_owner->GetRecordIdx());
    PaneForEachMatch(index, probe, XDBRecord::CompareOwner, [&](std::unique_ptr<XDBRecord>&& record) {
        XDBRecord* const found = companion(*record);
        AddRow(record.release(), found);
    });
}
