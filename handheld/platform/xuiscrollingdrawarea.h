#pragma once
// XUIScrollingDrawArea: one record shown as a vertically scrolling column
// of wrapped text lines, each a label and its value, with an optional
// picture (window class "XUISCROLLINGDRAWAREA_CLASS"). It shows row 0 of
// its data source: a first column with column flag 4 is the picture column
// (its cell's image, aligned by the column's alignment bits); every other
// column whose cell has text is shown, labels in a left strip for columns
// with flag 0x1000000, else as a "Name: " prefix of the value.
//
// The row axis counts lines, with the picture as its one fixed item when
// there is one; the column axis has two items, 0 the label part and 1 the
// value part of a line. Activating a value line posts XUIM_NOTIFY {id, the
// line's text line within its cell, the column's index, the column}; the
// picture {id, 0, 0, picture column}; the label of a column with several
// fields opens the field chooser (the popup list), whose choice makes the
// field current and posts {id, current row, current column, column}.
//
// The area owns its message source, bound at construction: SetMessageF
// binds it again to show a message. The lines are owned; the picture and
// the bound source are not.

#include <cstdint>
#include <vector>

#include "wceuser.h"
#include "xstring.h"
#include "xuicolors.h"
#include "xuimessagesource.h"
#include "xuirect.h"
#include "xuiscrollingcontrol.h"
#include "xvector.h"

class XUIColumn;
class XUIImage;

// One wrapped line of a cell.
class XUIDrawLine : public XUIObject {
public:
    int32_t lineIndex = 0;  // position in the area
    int32_t textLine = 0;   // text line within the cell (CR and LF only)
    int32_t piece = 0;      // 0 for the cell's first line
    XUIColumn* column = nullptr;
    XString text;
    int32_t xStart = 0;  // client coordinates, end exclusive
    int32_t xEnd = 0;
    uint32_t fontStyle = 0;
    XUIColors colors = XUIColors::Default;
};

class XUIScrollingDrawArea : public XUIScrollingControl {
public:
    // Binds to item id and creates the vertical scroll bar over item vbarId
    // (0: none).
    XUIScrollingDrawArea(XUIWindow* parent, int32_t id, int32_t vbarId, uint32_t flags);
    ~XUIScrollingDrawArea() override;

    static void RegisterWindowClass(HINSTANCE instance);

    // The height is cut to whole lines; the bar goes along the right edge.
    void SetBounds(XUIRect const& bounds) override;
    bool OnChoice(XUIChoiceData const& choice) override;
    bool OnKey(XUIKeyEvent const& event) override;
    void Layout() override;
    void Draw() override;
    bool OnMouse(XUIMouseEvent const& event) override;
    void DrawCell(int32_t row, int32_t column, bool selected, bool focused) override;
    // Keeps the current item.
    bool ScrollTo(int32_t rowPosition, int32_t columnPosition, uint32_t flags) override;

    // The message source's text or picture (each counts as a reload).
    void SetText(char const* text) override;
    void SetText(XString const& text) override { SetText(text.Get()); }
    void SetImage(XUIImage* image, uint32_t alignment);
    // Shows text (taken as it is, cut to maximum characters) through the
    // message source.
    void SetMessageF(char const* text, uint32_t maximum);

    // Builds the lines of one cell from startX to endX.
    void WrapCell(int32_t startX, int32_t endX, XUIColumn* column, char const* cellText, XUIColors const& colors);
    // The item under (x, y) in client coordinates: false when none.
    bool HitTest(int32_t x, int32_t y, int32_t& row, int32_t& part) const;
    void Activate();

    XUIMessageSource& MessageSource() { return m_messageSource; }
    int32_t LineCount() const { return int32_t(m_lines.Count()); }
    XUIDrawLine const* Line(int32_t index) const;
    int32_t LineHeight() const { return m_lineHeight; }
    int32_t LabelWidth() const { return m_labelWidth; }
    XUIImage* Picture() const { return m_picture; }
    XUIColumn* PictureColumn() const { return m_pictureColumn; }
    XUIRect const& PictureFrame() const { return m_pictureFrame; }
    XUIRect const& PictureRect() const { return m_pictureRect; }
    int32_t ClientRight() const { return m_clientRight; }

private:
    void DeleteLines();
    // Wraps every shown column at the client's right edge.
    void BuildLines(std::vector<XUIColumn*> const& columns, std::vector<XString> const& texts,
                    std::vector<XUIColors> const& colors);
    void DrawLine(XUIDrawLine const& line, bool labelSelected, bool valueSelected, bool focused);
    void DrawPicture(bool selected);
    // The label strip of a line: [client left, value start).
    XUIRect LabelRect(XUIDrawLine const& line) const;
    int32_t LineTop(int32_t lineIndex) const;
    bool IsLabelColumn(XUIColumn const* column) const;
    void OpenFieldChooser(XUIDrawLine const& line);
    void ForgetChooser();

    XUIColors m_pictureColors;
    XVector m_lines;  // owned XUIDrawLines
    int32_t m_lineHeight = 0;
    XUIImage* m_picture = nullptr;
    uint32_t m_pictureAlignment = 0;
    bool m_showPicture = true;
    int32_t m_pictureMargin = 0;
    XUIRect m_pictureFrame;
    XUIRect m_pictureRect;
    XUIMessageSource m_messageSource;
    XUIColumn* m_chooserColumn = nullptr;

    XUIColumn* m_pictureColumn = nullptr;
    XUIDataSource* m_laidOutSource = nullptr;
    int32_t m_labelWidth = 0;
    int32_t m_valueStart = 0;
    int32_t m_clientRight = 0;
};
