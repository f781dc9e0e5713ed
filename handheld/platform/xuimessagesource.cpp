// The draw area's message source.

#include "xuimessagesource.h"

#include "xuicolumn.h"
#include "xuitext.h"

// Answers row requests from two members, a text and a picture pointer. Both setters store first
// and then call Reset, so the reload sees the new value.
XUIMessageSource::XUIMessageSource() : XUIDataSource("")
{
    new XUIColumn(this, 0, XUIColumn::kFrozen);
    new XUIColumn(this, 0, XUIColumn::kAlignCentre);
}

void XUIMessageSource::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    XUIDataSource::GetRow(row, n, columns, cells);
    if (row != 0)
        return;
    for (int32_t k = 0; k < n; ++k) {
        // The requested column decides, not k: for columns {1, 0} the text lands in cells[0].
        if (columns[k] == 0)
            cells[k].image = m_image;
        else if (columns[k] == 1)
            cells[k].text = m_text.Get();
    }
}

void XUIMessageSource::SetText(char const* text)
{
    XUIAssignSafe(m_text, text);
    Reset();
}

void XUIMessageSource::SetImage(XUIImage* image, uint32_t alignment)
{
    m_image = image;
    Column(0)->SetFlags(XUIColumn::kFrozen | (alignment & XUIColumn::kAlignMask));
    Reset();
}
