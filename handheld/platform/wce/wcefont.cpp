// Text: DejaVu Sans through FreeType. A face is opened once per file, pixel
// size and shear and keeps its glyphs' rounded advances and coverage bitmaps,
// so measuring a list's rows repeats no FreeType work.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "wceinternal.h"

namespace {

// FaceOf appends the file name directly, so the trailing slash must stay.
char const kFontFolder[] = "/usr/share/fonts/truetype/dejavu/";

// One character's entry in a Face's cache. It fills in two stages: measuring stores just the
// advance, and the first draw adds the bitmap and its placement, so text that is measured but not
// drawn costs no rasterising.
struct Glyph {
    int advance = 0;
    bool rendered = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;
};

struct Face {
    FT_Face face = nullptr;
    int ascent = 0;
    int descent = 0;
    // References into an unordered_map survive later insertions, so the Glyph& that GlyphOf
    // returns stays valid while other characters are added.
    std::unordered_map<char32_t, Glyph> glyphs;
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
    }
};

// Code points of UTF-16 text, a lone surrogate as U+FFFD; units[i] is the
// number of UTF-16 units code point i takes.
void CodePoints(std::u16string const& text, std::vector<char32_t>& points, std::vector<int>& units)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        int n = 1;
        // A high surrogate counts as a pair just when a low one follows within the text. For D83D
        // DE00: (0x3D << 10) + 0x200 + 0x10000 = 0x1F600, taking 2 units.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
            n = 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        points.push_back(c);
        units.push_back(n);
    }
}

}  // namespace

namespace wce {

struct Fonts {
    FT_Library library = nullptr;
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Face>> faces;
    ~Fonts()
    {
        // The faces go first: FT_Done_FreeType destroys the library's remaining faces itself, and
        // a later FT_Done_Face would work on freed memory.
        faces.clear();
        if (library)
            FT_Done_FreeType(library);
    }
};

void FontsDeleter::operator()(Fonts* fonts) const
{
    delete fonts;
}

int SystemFontPixels()
{
    return CurrentProfile().screenWidth >= 480 ? 22 : 11;
}

namespace {

bool Readable(std::string const& path)
{
    FILE* f = fopen(path.c_str(), "rbe");
    if (f)
        fclose(f);
    return f != nullptr;
}

// The face of a DC's font, or null (ERROR_FILE_NOT_FOUND) when the font files
// are missing.
Face* FaceOf(DeviceContext& dc)
{
    UserState* user = User();
    if (user == nullptr)
        return nullptr;
    GdiObject* font = FindGdiObject(dc.font, GdiObject::Kind::Font);
    if (font == nullptr)
        font = FindGdiObject(GetStockObject(SYSTEM_FONT), GdiObject::Kind::Font);
    if (font == nullptr)
        return nullptr;
    LOGFONT const& lf = font->font;
    // The sign of lfHeight is dropped, so -11 and 11 both mean 11 pixels, and 0 takes the system
    // font's size. The cap at 1000 bounds the glyph bitmaps kept in memory.
    int pixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    if (pixels == 0)
        pixels = SystemFontPixels();
    pixels = std::min(pixels, 1000);
    bool const bold = lf.lfWeight >= FW_SEMIBOLD;
    bool const italic = lf.lfItalic != 0;
    // lfFaceName plays no part: weight and slant alone pick among the DejaVu files. Weights from
    // FW_SEMIBOLD (600) up are bold.
    std::string file = std::string(kFontFolder) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    bool shear = false;
    if (italic) {
        std::string const oblique =
            std::string(kFontFolder) + (bold ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Oblique.ttf");
        if (Readable(oblique))
            file = oblique;
        else
            shear = true;  // without the extra faces: the upright one, slanted
    }

    // FreeType starts with the first text. If that fails, the half-made Fonts is dropped, so the
    // next call tries again instead of using a null library.
    if (!user->fonts) {
        user->fonts.reset(new Fonts);
        if (FT_Init_FreeType(&user->fonts->library) != 0) {
            user->fonts.reset();
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    Fonts& fonts = *user->fonts;
    // shear belongs in the key because the upright file can serve two faces, plain and slanted,
    // whose bitmaps differ.
    auto key = std::make_tuple(file, pixels, shear);
    auto found = fonts.faces.find(key);
    if (found != fonts.faces.end())
        return found->second.get();
    auto face = std::make_unique<Face>();
    if (FT_New_Face(fonts.library, file.c_str(), 0, &face->face) != 0) {
        // Cleared so that ~Face, which runs on the return below, does not close a face that was
        // not opened.
        face->face = nullptr;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    FT_Set_Pixel_Sizes(face->face, 0, FT_UInt(pixels));
    if (shear) {
        // 16.16 fixed point: x grows by 0x3800 / 0x10000 = 0.22 of y, so a point 10 pixels up
        // moves about 2 to the right. Horizontal advances are unchanged, so slanted text measures
        // like upright text.
        FT_Matrix m{0x10000, 0x3800, 0, 0x10000};  // about 12 degrees
        FT_Set_Transform(face->face, &m, nullptr);
    }
    FT_Size_Metrics const& metrics = face->face->size->metrics;
    // FreeType's metrics are in 1/64 pixel and adding 63 rounds up: 653 (10.2 pixels) gives 716 >>
    // 6 = 11. The descender is negative below the baseline, hence the sign change.
    face->ascent = int((metrics.ascender + 63) >> 6);
    face->descent = int((-metrics.descender + 63) >> 6);
    Face* result = face.get();
    fonts.faces.emplace(key, std::move(face));
    return result;
}

// Returns the cached glyph, loading it first if the advance, or with render the bitmap, is still
// missing. A character that is measured and then drawn is loaded once for each and comes from the
// cache afterwards.
Glyph& GlyphOf(Face& face, char32_t c, bool render)
{
    Glyph& g = face.glyphs[c];
    bool const known = g.advance != 0 || g.rendered;
    if (known && (!render || g.rendered))
        return g;
    FT_Int32 const flags = FT_LOAD_NO_HINTING | (render ? FT_LOAD_RENDER : 0);
    // A code point the font lacks loads as the font's missing-character glyph without an error;
    // U+FFFD is the second try when the load itself fails. If that fails too, the entry is
    // returned as it stands.
    if (FT_Load_Char(face.face, c, flags) != 0 && FT_Load_Char(face.face, 0xFFFD, flags) != 0)
        return g;
    FT_GlyphSlot slot = face.face->glyph;
    // Also in 1/64 pixel: 422 (6.6 pixels) gives (422 + 32) >> 6 = 7.
    g.advance = int((slot->advance.x + 32) >> 6);  // unhinted, rounded per glyph
    if (render) {
        g.rendered = true;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(slot->bitmap.width);
        g.rows = int(slot->bitmap.rows);
        // Copied because the face's next load overwrites the slot. pitch is the source's bytes per
        // row and may exceed width, whereas the copy is packed.
        g.coverage.resize(size_t(g.width) * size_t(g.rows));
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                g.coverage[size_t(y) * size_t(g.width) + size_t(x)] =
                    slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    }
    return g;
}

// The face of the DC's font (null as FaceOf) and, when there is one, the code
// points of text with their UTF-16 unit counts (as CodePoints).
Face* FaceAndCodePoints(DeviceContext& dc, std::u16string const& text, std::vector<char32_t>& points,
                        std::vector<int>& units)
{
    Face* face = FaceOf(dc);
    if (face != nullptr)
        CodePoints(text, points, units);
    return face;
}

}  // namespace

// Adds up the glyph advances without kerning. size.cy is the face's line height even for empty
// text. advances, if given, gets one entry per UTF-16 unit, a surrogate pair putting its advance
// on the first and 0 on the second. On false, size and advances are untouched.
bool MeasureText(DeviceContext& dc, std::u16string const& text, std::vector<int>* advances, SIZE& size)
{
    std::vector<char32_t> points;
    std::vector<int> units;
    Face* face = FaceAndCodePoints(dc, text, points, units);
    if (face == nullptr)
        return false;
    int width = 0;
    if (advances)
        advances->clear();
    for (size_t i = 0; i < points.size(); ++i) {
        int const a = GlyphOf(*face, points[i], false).advance;
        width += a;
        if (advances) {
            advances->push_back(a);
            if (units[i] == 2)
                advances->push_back(0);
        }
    }
    size = SIZE{width, face->ascent + face->descent};
    return true;
}

// Draws text with (x, y) as the top left of its cell: first the journal entry, then backgrounds,
// then glyphs. clipTo narrows the DC's clip, fill is a rectangle to paint in the background
// colour, and fillCell paints the text's own cell. False means there is no face; a DC without a
// surface still succeeds.
bool DrawText(DeviceContext& dc, int x, int y, RECT const* clipTo, RECT const* fill, bool fillCell,
              std::u16string const& text, int const* spacing)
{
    std::vector<char32_t> points;
    std::vector<int> units;
    Face* face = FaceAndCodePoints(dc, text, points, units);
    if (face == nullptr)
        return false;
    std::vector<int> advances;
    int width = 0;
    size_t unit = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        int a = GlyphOf(*face, points[i], false).advance;
        // spacing replaces the advances and has one entry per UTF-16 unit, so a surrogate pair
        // moves the pen by the sum of its two.
        if (spacing) {
            a = 0;
            for (int k = 0; k < units[i]; ++k)
                a += spacing[unit + size_t(k)];
        }
        unit += size_t(units[i]);
        advances.push_back(a);
        width += a;
    }
    RECT const textCell{x, y, x + width, y + face->ascent + face->descent};
    RECT clip;
    Surface* s = Target(dc, clip);
    UserState* user = User();
    // Journalled before the early returns below, so text that is clipped away is recorded too. The
    // clip noted is the DC's own, without clipTo.
    if (user) {
        UserState& u = *user;
        std::string where = "memory";
        if (dc.window)
            if (Window* w = FindWindowOf(dc.window))
                where = "#" + std::to_string(w->number);
        RECT const shown = s ? clip : RECT{0, 0, 0, 0};
        u.textJournal.push_back(where + " " + std::to_string(x) + "," + std::to_string(y) + " clip " +
                                std::to_string(shown.left) + "," + std::to_string(shown.top) + "," +
                                std::to_string(shown.right) + "," + std::to_string(shown.bottom) + " " +
                                QuotedText(text));
    }
    if (s == nullptr)
        return true;
    RECT area = clip;
    if (clipTo)
        IntersectRect(&area, &area, clipTo);
    if (fill)
        FillSolid(dc, *fill, dc.backColour);
    if (fillCell) {
        RECT filled = textCell;
        if (clipTo)
            IntersectRect(&filled, &filled, clipTo);
        FillSolid(dc, filled, dc.backColour);
    }
    if (fill || fillCell) {
        // Glyphs stay inside what was filled.
        RECT filled = fill ? *fill : textCell;
        if (fill && fillCell)
            UnionRect(&filled, fill, &textCell);
        IntersectRect(&area, &area, &filled);
    }
    if (IsRectEmpty(&area))
        return true;
    COLORREF const ink = dc.textColour;
    int pen = x;
    // y is the top of the cell: with y 20 and ascent 11 the baseline is 31, and a glyph with top 8
    // starts in row 23.
    int const baseline = y + face->ascent;
    for (size_t i = 0; i < points.size(); ++i) {
        Glyph const& g = GlyphOf(*face, points[i], true);
        for (int gy = 0; gy < g.rows; ++gy) {
            int const py = baseline - g.top + gy;
            // area lies within the surface, so this test and the one on px below also keep Get and
            // Set in bounds.
            if (py < area.top || py >= area.bottom)
                continue;
            for (int gx = 0; gx < g.width; ++gx) {
                int const px = pen + g.left + gx;
                unsigned const a = g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)];
                if (a == 0 || px < area.left || px >= area.right)
                    continue;
                COLORREF const under = s->Get(px, py);
                // Weighted by coverage, with 127 added to round: black over white at a = 128 gives
                // (255 * 127 + 127) / 255 = 127, and a = 255 gives the ink exactly.
                auto mix = [a](unsigned u, unsigned o) { return int((u * (255 - a) + o * a + 127) / 255); };
                s->Set(px, py, RGB(mix(GetRValue(under), GetRValue(ink)), mix(GetGValue(under), GetGValue(ink)),
                                   mix(GetBValue(under), GetBValue(ink))));
            }
        }
        pen += advances[i];
    }
    return true;
}

}  // namespace wce

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr || metrics == nullptr)
        return FALSE;
    SIZE size;
    if (!wce::MeasureText(*d, u"x", nullptr, size))
        return FALSE;
    SIZE wide;
    // The result needs no check: the call above has opened and cached the face, so this one finds
    // it.
    wce::MeasureText(*d, u"W", nullptr, wide);
    auto* face = wce::FaceOf(*d);
    wce::GdiObject* font = wce::FindGdiObject(d->font, wce::GdiObject::Kind::Font);
    *metrics = TEXTMETRIC{};
    metrics->tmHeight = size.cy;
    metrics->tmAscent = face ? face->ascent : size.cy;
    metrics->tmDescent = size.cy - metrics->tmAscent;
    metrics->tmAveCharWidth = size.cx;
    metrics->tmMaxCharWidth = wide.cx;
    metrics->tmWeight = font ? font->font.lfWeight : FW_NORMAL;
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, WCHAR const* text, int count, SIZE* size)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0)) {
        // FindDC has set its own error for an unknown handle, which this must not overwrite.
        if (d)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return wce::MeasureText(*d, std::u16string(text ? text : u"", size_t(count)), nullptr, *size) ? TRUE : FALSE;
}

// Finds how many UTF-16 units fit in maxExtent. widths receives a running total for every unit,
// also past the limit, so it needs room for count entries. With advances 5, 6, 5 and a limit of
// 11, widths is 5, 11, 16 and fit is 2.
BOOL GetTextExtentExPoint(HDC dc, WCHAR const* text, int count, int maxExtent, int* fit, int* widths, SIZE* size)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0)) {
        if (d)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<int> advances;
    if (!wce::MeasureText(*d, std::u16string(text ? text : u"", size_t(count)), &advances, *size))
        return FALSE;
    int sum = 0;
    int fitting = 0;
    for (size_t i = 0; i < advances.size(); ++i) {
        sum += advances[i];
        if (widths)
            widths[i] = sum;
        if (sum <= maxExtent)
            fitting = int(i) + 1;
    }
    if (fit)
        *fit = fitting;
    return TRUE;
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, RECT const* rect, WCHAR const* text, UINT count,
                int const* spacing)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    // count is unsigned, so a negative length becomes huge and is refused with everything above
    // 1048576 units.
    if (d == nullptr || (text == nullptr && count > 0) || count > 0x100000) {
        if (d)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT const* clipTo = (options & ETO_CLIPPED) ? rect : nullptr;
    RECT const* fill = (options & ETO_OPAQUE) ? rect : nullptr;
    // The cell is filled in OPAQUE mode, or for ETO_OPAQUE with no rectangle to fill. An opaque DC
    // given a rectangle with ETO_OPAQUE fills both.
    bool const fillCell = d->backMode == OPAQUE || ((options & ETO_OPAQUE) && rect == nullptr);
    return wce::DrawText(*d, x, y, clipTo, fill, fillCell, std::u16string(text ? text : u"", count), spacing)
               ? TRUE
               : FALSE;
}
