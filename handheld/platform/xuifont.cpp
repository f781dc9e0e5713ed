// Font styles selected into a DC.

#include "xuifont.h"

// Adds bold or italic to the font a DC already has, through a temporary font that lives from
// Select to Deselect, or selects a given shared font that it never deletes.
XUIFont::XUIFont(uint32_t style, bool shared, HFONT font)
    : m_style(style), m_shared(shared), m_font(shared ? font : nullptr), m_previous(nullptr)
{
}

XUIFont::~XUIFont()
{
    if (!m_shared && m_font != nullptr)
        DeleteObject(m_font);
}

void XUIFont::Select(HDC dc)
{
    if (dc == nullptr)
        return;
    if (!m_shared) {
        LOGFONT font{};
        if (GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) == 0)
            return;
        font.lfWeight = (m_style & kBold) ? FW_BOLD : FW_NORMAL;
        font.lfItalic = (m_style & kItalic) ? 1 : 0;
        if (m_font != nullptr)
            DeleteObject(m_font);
        m_font = CreateFontIndirect(&font);
    }
    if (m_font != nullptr)
        m_previous = SelectObject(dc, m_font);
}

void XUIFont::Deselect(HDC dc)
{
    // The previous font goes back first, because a GDI font must not be deleted while a DC has it
    // selected.
    if (dc != nullptr && m_previous != nullptr)
        SelectObject(dc, m_previous);
    m_previous = nullptr;
    if (!m_shared && m_font != nullptr) {
        DeleteObject(m_font);
        m_font = nullptr;
    }
}
