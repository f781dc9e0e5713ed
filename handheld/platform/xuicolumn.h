#pragma once
// The columns of a data source. An XUIColumn belongs to its source (which
// deletes it) and owns its field list: the alternative fields the user may
// switch between from the column header, each an XUIColumnField deleted
// with the column. The field list is itself a small data source whose rows
// are the fields (each row's text, for any column index, is the field's
// name), so a popup list can show it through a run of row fetches. It holds
// no column object of its own (that column would need a field list in
// turn), so GetCellText reads "" from it.

#include <cstdint>

#include "xstring.h"
#include "xuicolors.h"
#include "xuidatasource.h"
#include "xuiobject.h"

class XUIColumn;
class XUIImage;

class XUIColumnField : public XUIObject {
public:
    // Appends itself to column's field list.
    XUIColumnField(XUIColumn* column, char const* name);

    XUIColumn* Column() const { return m_column; }
    XString const& Name() const { return m_name; }
    // The name shortened to fit the column, written by the widgets.
    XString& DisplayTitle() { return m_displayTitle; }

private:
    XUIColumn* m_column;
    XString m_name;
    XString m_displayTitle;
};

// The field list of one column, owning its fields.
class XUIColumnFieldSource : public XUIDataSource {
public:
    explicit XUIColumnFieldSource(XUIColumn* column);
    ~XUIColumnFieldSource() override;

    int32_t RowCount() override { return int32_t(m_fields.Count()); }
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

    XUIColumn* OwnerColumn() const { return m_column; }
    int32_t FieldCount() const { return int32_t(m_fields.Count()); }
    // Field n, or null outside the list.
    XUIColumnField* Field(int32_t n) const;
    void AddField(XUIColumnField* field) { m_fields.Append(field); }

private:
    XUIColumn* m_column;
    XVector m_fields;  // owned XUIColumnFields
};

class XUIColumn : public XUIObject {
public:
    // Column flags.
    enum : uint32_t {
        kImage = 0x1,           // cells show images; no width from the title
        kKeepWidth = 0x2,       // grids spread no spare room into it
        kFrozen = 0x4,          // kept at the left while scrolling; the picture column of draw areas
        kAlignRight = 0x1000000,
        kAlignCentre = 0x8000000,
        kAlignMask = 0xf000000,
        kBold = 0x10000000,
        kItalic = 0x20000000
    };

    // Appends the column to source with a first field named title (null
    // counts as ""); width 0 with a title becomes the title's length,
    // except for an image column.
    XUIColumn(XUIDataSource* source, char const* title, int32_t widthChars, uint32_t flags);
    XUIColumn(XUIDataSource* source, XString const& title, int32_t widthChars, uint32_t flags);
    // Appends a column without fields; the caller adds them.
    XUIColumn(XUIDataSource* source, int32_t widthChars, uint32_t flags);
    XUIColumn(XUIColumn const&) = delete;
    XUIColumn& operator=(XUIColumn const&) = delete;

    // The field at the current index, or null.
    XUIColumnField* CurrentField() const;
    int32_t CurrentFieldIndex() const { return m_currentField; }
    // Makes the field named name (case-sensitive) current; true when the
    // current field changed. An unknown name changes nothing.
    bool SelectField(char const* name);
    void SetCurrentFieldIndex(int32_t n) { m_currentField = n; }
    // The field named name (case-sensitive) and its index, or null.
    XUIColumnField* FindField(char const* name, int32_t* index = nullptr) const;
    XUIColumnFieldSource& Fields() { return m_fields; }
    XUIColumnFieldSource const& Fields() const { return m_fields; }

    XUIDataSource* Source() const { return m_source; }
    // 0: measured from the cells.
    int32_t WidthChars() const { return m_widthChars; }
    void SetWidthChars(int32_t n) { m_widthChars = n; }
    uint32_t Flags() const { return m_flags; }
    bool HasFlags(uint32_t flags) const { return (m_flags & flags) != 0; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    // Non-zero: the draw area shows the values in italics.
    uint32_t Style() const { return m_style; }
    void SetStyle(uint32_t style) { m_style = style; }
    int32_t PreferredHeaderWidth() const { return m_preferredHeaderWidth; }
    int32_t MinHeaderWidth() const { return m_minHeaderWidth; }
    void SetHeaderWidths(int32_t preferred, int32_t minimum);
    // Pixels, set by the widget that lays the column out.
    int32_t Width() const { return m_width; }
    void SetWidth(int32_t width) { m_width = width; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // The column's position in its source.
    int32_t Index() const { return m_index; }
    void SetIndex(int32_t index) { m_index = index; }
    // Shown in the header cell; not owned.
    XUIImage* HeaderImage() const { return m_headerImage; }
    void SetHeaderImage(XUIImage* image) { m_headerImage = image; }
    XUIColors const* Colors() const { return m_colors; }
    void SetColors(XUIColors const* colors) { m_colors = colors; }
    // The owner's own word for what the column shows (a list's column id, a
    // pane's column kind); rows and popups dispatch on it, so it stays the
    // same whichever other columns exist. 0 unless set.
    int32_t Kind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }

private:
    void Init(char const* title, bool withField);

    XUIDataSource* m_source;
    int32_t m_currentField = 0;
    int32_t m_widthChars;
    uint32_t m_flags;
    uint32_t m_style = 0;
    int32_t m_preferredHeaderWidth = 0;
    int32_t m_minHeaderWidth = 0;
    int32_t m_width = 0;
    bool m_visible = true;
    int32_t m_index = 0;
    XUIImage* m_headerImage = nullptr;
    XUIColors const* m_colors;
    int32_t m_kind = 0;
    XUIColumnFieldSource m_fields;
};
