#pragma once
// XUIFont: the style of a text run (bold, italic), applied to whatever font
// a DC has selected. Select creates a font of the same face and size with
// the style and selects it, remembering the previous font; Deselect puts the
// previous font back and deletes the created one. A shared style creates and
// deletes nothing: it selects the font handle it was given (if any).
// One style is selected into one DC at a time.

#include <cstdint>

#include "wcegdi.h"

class XUIFont {
public:
    enum : uint32_t { kBold = 0x10000000, kItalic = 0x20000000 };

    explicit XUIFont(uint32_t style = 0, bool shared = false, HFONT font = nullptr);
    ~XUIFont();
    XUIFont(XUIFont const&) = delete;
    XUIFont& operator=(XUIFont const&) = delete;

    void Select(HDC dc);
    void Deselect(HDC dc);

    uint32_t Style() const { return m_style; }

private:
    uint32_t m_style;
    bool m_shared;
    HFONT m_font;
    HGDIOBJ m_previous;
};
