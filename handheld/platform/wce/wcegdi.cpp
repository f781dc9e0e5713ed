// GDI objects, device contexts, painting, lines, fills, edges, blits, DIB
// sections, bitmap and icon resources, and the composition of the screen.

#include <algorithm>
#include <climits>
#include <cstring>

#include "wceinternal.h"

namespace {

// GDI handles (objects, DCs, icons) share one counter: never reused.
uintptr_t g_nextObject = 0x200000;

// 16777216 pixels, such as 4096 by 4096, is the most SurfaceSize accepts. It has 64 bits so that
// the product of two int sizes can be compared with it.
constexpr int64_t kMaxPixels = int64_t(1) << 24;

// The common part of two half-open rectangles. Every empty result becomes {0, 0, 0, 0}, so callers
// can loop over it or test one direction alone. {0, 0, 10, 10} and {10, 0, 20, 10} merely touch:
// left and right would both be 10, and the result is zeros.
RECT Intersect(RECT const& a, RECT const& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top)
        return RECT{0, 0, 0, 0};
    return r;
}

bool Inside(RECT const& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Handles step by 4 from 0x200000, far above the small numbers that stand for system colours in
// BrushColour. Since none is reused, a handle kept after its object is gone finds nothing instead
// of a newer object.
uintptr_t NextHandle()
{
    uintptr_t h = g_nextObject;
    g_nextObject += 4;
    return h;
}

// The user state owns the object from here on, with the handle as its key. The object stays at the
// same address until erased, so pointers from AnyObject survive later additions.
HGDIOBJ AddObject(wce::UserState& user, std::unique_ptr<wce::GdiObject> object)
{
    uintptr_t h = NextHandle();
    user.objects[h] = std::move(object);
    return reinterpret_cast<HGDIOBJ>(h);
}

wce::GdiObject* AnyObject(HGDIOBJ handle)
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return nullptr;
    auto found = user->objects.find(reinterpret_cast<uintptr_t>(handle));
    if (found == user->objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second.get();
}

// The colour of a brush handle: a brush object, or a system colour index + 1.
bool BrushColour(HBRUSH brush, COLORREF& colour)
{
    // Values 1 to COLOR_COUNT are not objects but colour indexes plus 1, as GetSysColorBrush makes
    // them: 6 means index 5. They must be tested before the object lookup, which would reject
    // them. 0 is left to mean no brush.
    uintptr_t const value = reinterpret_cast<uintptr_t>(brush);
    if (value > 0 && value <= uintptr_t(COLOR_COUNT)) {
        colour = wce::SystemColour(int(value) - 1);
        return true;
    }
    wce::GdiObject* b = wce::FindGdiObject(brush, wce::GdiObject::Kind::Brush);
    if (b == nullptr || b->nullBrush)
        return false;
    colour = b->colour;
    return true;
}

// Builds a white bitmap object that belongs to the caller until AddObject takes it. Zero sizes are
// refused here although SurfaceSize allows them, and the error code tells a bad size from one that
// is too big.
std::unique_ptr<wce::GdiObject> MakeBitmap(int width, int height, int bitsPerPixel, bool bottomUp)
{
    int stride;
    size_t size;
    if (!wce::SurfaceSize(width, height, bitsPerPixel, stride, size) || width <= 0 || height <= 0) {
        SetLastError(width <= 0 || height <= 0 ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto b = std::make_unique<wce::GdiObject>(wce::GdiObject::Kind::Bitmap);
    b->bitmap.width = width;
    b->bitmap.height = height;
    b->bitmap.bitsPerPixel = bitsPerPixel;
    b->bitmap.stride = stride;
    b->bitmap.bottomUp = bottomUp;
    b->bitmap.bytes.assign(size, 0xFF);
    return b;
}

HDC AddDC(wce::UserState& user, std::unique_ptr<wce::DeviceContext> dc)
{
    dc->pen = GetStockObject(BLACK_PEN);
    dc->brush = GetStockObject(WHITE_BRUSH);
    dc->font = GetStockObject(SYSTEM_FONT);
    uintptr_t h = NextHandle();
    user.dcs[h] = std::move(dc);
    return reinterpret_cast<HDC>(h);
}

void Plot(wce::Surface& s, RECT const& clip, int x, int y, int size, COLORREF colour)
{
    // Centres a size by size square on (x, y), an even size reaching one pixel further right and
    // down: size 3 covers x - 1 to x + 1, size 2 covers x to x + 1.
    int const x0 = x - (size - 1) / 2, y0 = y - (size - 1) / 2;
    for (int py = y0; py < y0 + size; ++py)
        for (int px = x0; px < x0 + size; ++px)
            if (Inside(clip, px, py))
                s.Set(px, py, colour);
}

// A line from (x0, y0) to (x1, y1) without its end point.
void Line(wce::DeviceContext& dc, int x0, int y0, int x1, int y1)
{
    wce::GdiObject* pen = wce::FindGdiObject(dc.pen, wce::GdiObject::Kind::Pen);
    if (pen == nullptr || pen->penStyle == PS_NULL)
        return;
    RECT clip;
    wce::Surface* s = wce::Target(dc, clip);
    if (s == nullptr)
        return;
    int const dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int const dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's line: err holds the balance between the axes, and a step may move along one or
    // both. From (0, 0) to (3, 1), dx = 3, dy = -1 and err = 2, and the centres plotted are (0,
    // 0), (1, 0) and (2, 1). A line of no length draws nothing.
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        Plot(*s, clip, x0, y0, std::max(pen->penWidth, 1), pen->colour);
        int const e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// The surface of a blit source: a DC, or (for TransparentImage) a bitmap.
wce::Surface* SourceSurface(HANDLE source, RECT& bounds)
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return nullptr;
    // DCs and bitmaps take their handles from one counter, so a handle is in at most one of the
    // maps. count is used rather than FindDC, which would set an error for a bitmap handle.
    if (user->dcs.count(reinterpret_cast<uintptr_t>(source))) {
        wce::DeviceContext* dc = wce::FindDC(reinterpret_cast<HDC>(source));
        wce::Surface* s = wce::Target(*dc, bounds);
        if (s)
            bounds = RECT{0, 0, s->width, s->height};  // a source is read whole
        return s;
    }
    wce::GdiObject* b = wce::FindGdiObject(source, wce::GdiObject::Kind::Bitmap);
    if (b == nullptr)
        return nullptr;
    bounds = RECT{0, 0, b->bitmap.width, b->bitmap.height};
    return &b->bitmap;
}

// Walks the target's pixels inside the clip and fetches a source pixel for each, so stretching
// leaves no gaps. A target DC without a surface counts as success, a source without one as
// failure.
BOOL Blit(HDC target, int x, int y, int width, int height, HANDLE source, int sourceX, int sourceY, int sourceWidth,
          int sourceHeight, bool keyed, COLORREF key)
{
    wce::DeviceContext* dc = wce::FindDC(target);
    if (dc == nullptr)
        return FALSE;
    if (width < 0 || height < 0 || sourceWidth <= 0 || sourceHeight <= 0) {
        SetLastError(width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0 ? ERROR_INVALID_PARAMETER
                                                                                       : ERROR_SUCCESS);
        return width == 0 || height == 0 ? TRUE : FALSE;
    }
    RECT sourceBounds;
    wce::Surface* from = SourceSurface(source, sourceBounds);
    if (from == nullptr)
        return FALSE;
    RECT clip;
    wce::Surface* to = wce::Target(*dc, clip);
    if (to == nullptr)
        return TRUE;
    // With a width or height of 0 this is empty, so the divisions by them below are not reached.
    RECT const area = Intersect(clip, RECT{x, y, x + width, y + height});
    for (int ty = area.top; ty < area.bottom; ++ty) {
        // Samples at the middle of each target pixel. Two source rows stretched to four give 2 / 8
        // = 0, 6 / 8 = 0, 10 / 8 = 1 and 14 / 8 = 1; four rows shrunk to two give rows 1 and 3. A
        // target row whose source row is out of bounds is left as it was.
        int64_t const sy = sourceY + (int64_t(2 * (ty - y) + 1) * sourceHeight) / (2 * int64_t(height));
        if (sy < sourceBounds.top || sy >= sourceBounds.bottom)
            continue;
        for (int tx = area.left; tx < area.right; ++tx) {
            int64_t const sx = sourceX + (int64_t(2 * (tx - x) + 1) * sourceWidth) / (2 * int64_t(width));
            if (sx < sourceBounds.left || sx >= sourceBounds.right)
                continue;
            COLORREF const c = from->Get(int(sx), int(sy));
            // Nearest sampling mixes no colours, so a source pixel of the key colour still matches
            // exactly when the image is scaled.
            if (!keyed || c != key)
                to->Set(tx, ty, c);
        }
    }
    return TRUE;
}

wce::Icon* FindIcon(HICON icon)
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return nullptr;
    auto found = user->icons.find(reinterpret_cast<uintptr_t>(icon));
    if (found == user->icons.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second.get();
}

// The PNG file of a resource id, or empty with ERROR_RESOURCE_NAME_NOT_FOUND.
std::string ResourceFile(std::map<WORD, std::string> const& table, WCHAR const* name)
{
    uintptr_t const id = reinterpret_cast<uintptr_t>(name);
    if (id >= 0x10000) {
        SetLastError(ERROR_INVALID_PARAMETER);  // resources are found by number only
        return std::string();
    }
    auto found = table.find(WORD(id));
    if (found == table.end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return std::string();
    }
    return found->second;
}

// Resizes by the same middle-of-pixel rule as Blit: three columns to two take columns 3 / 4 = 0
// and 9 / 4 = 2. The index stays below the source size because 2 * y + 1 is less than 2 *
// toHeight. Alpha is carried along unchanged.
std::vector<uint32_t> ScaleNearest(std::vector<uint32_t> const& argb, int width, int height, int toWidth,
                                   int toHeight)
{
    std::vector<uint32_t> out(size_t(toWidth) * size_t(toHeight));
    for (int y = 0; y < toHeight; ++y) {
        int const sy = int((int64_t(2 * y + 1) * height) / (2 * int64_t(toHeight)));
        for (int x = 0; x < toWidth; ++x) {
            int const sx = int((int64_t(2 * x + 1) * width) / (2 * int64_t(toWidth)));
            out[size_t(y) * size_t(toWidth) + size_t(x)] = argb[size_t(sy) * size_t(width) + size_t(sx)];
        }
    }
    return out;
}

// Mixes two 0xRRGGBB colours channel by channel, alpha 0 giving under and 255 giving over; 127
// rounds to nearest. over is not premultiplied. The top byte of either input is ignored and comes
// out as 0.
uint32_t Blend(uint32_t under, uint32_t over, unsigned alpha)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        unsigned const u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
        out |= ((u * (255 - alpha) + o * alpha + 127) / 255) << shift;
    }
    return out;
}

// The two formats hold red and blue at opposite ends: 0xFF8000 as 0xRRGGBB is the COLORREF
// 0x0080FF.
COLORREF FromRgb(uint32_t rgb)
{
    return RGB(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

uint32_t ToRgb(COLORREF c)
{
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// Copies a window's surface to the screen and then its children over it. A window's rect is
// relative to its parent, whose screen position is (dx, dy). An invisible window hides its whole
// subtree, and children are clipped to the part of their parent that lies within clip.
void ComposeWindow(wce::Window const& w, RECT const& clip, int dx, int dy, std::vector<uint32_t>& screen,
                   int screenWidth)
{
    if (!w.visible)
        return;
    RECT const place{w.rect.left + dx, w.rect.top + dy, w.rect.right + dx, w.rect.bottom + dy};
    RECT const area = Intersect(clip, place);
    if (area.right > area.left) {
        for (int y = area.top; y < area.bottom; ++y) {
            // Window surfaces have 4 bytes a pixel, in the order blue, green, red and a spare one,
            // which a little-endian machine reads as 0xRRGGBB below the top byte, so rows can be
            // copied whole.
            uint8_t const* row = w.surface.Row(y - place.top) + size_t(area.left - place.left) * 4;
            std::memcpy(&screen[size_t(y) * size_t(screenWidth) + size_t(area.left)], row,
                        size_t(area.right - area.left) * 4);
        }
    }
    // Children over their parent, the first created on top.
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it)
        if (wce::Window const* child = wce::FindWindowOf(*it))
            ComposeWindow(*child, area, place.left, place.top, screen, screenWidth);
}

}  // namespace

namespace wce {

// Does no range check: (x, y) must lie inside the surface, so callers stay within the clip from
// Target or the surface's own bounds. The bytes are blue, green, red at both 24 and 32 bits.
COLORREF Surface::Get(int x, int y) const
{
    uint8_t const* p = Row(y) + size_t(x) * size_t(bitsPerPixel / 8);
    return RGB(p[2], p[1], p[0]);
}

// A fourth byte, when there is one, keeps its value; ComposeScreen sets it for the screen.
void Surface::Set(int x, int y, COLORREF colour)
{
    uint8_t* p = Row(y) + size_t(x) * size_t(bitsPerPixel / 8);
    p[0] = GetBValue(colour);
    p[1] = GetGValue(colour);
    p[2] = GetRValue(colour);
}

// Computes the stride and byte size, or returns false and leaves both unset when a size is
// negative or the surface would be too large. A size of 0 is allowed.
bool SurfaceSize(int width, int height, int bitsPerPixel, int& stride, size_t& size)
{
    if (width < 0 || height < 0)
        return false;
    int64_t const pixels = int64_t(width) * int64_t(height);
    // Rows are padded to 32 bits, as in a DIB: 5 pixels of 24 bits take (120 + 31) / 32 * 4 = 16
    // bytes for 15 of data.
    int64_t const rowBytes = (int64_t(width) * bitsPerPixel + 31) / 32 * 4;
    if (pixels > kMaxPixels || rowBytes > INT32_MAX || rowBytes * height > INT32_MAX)
        return false;
    stride = int(rowBytes);
    size = size_t(rowBytes) * size_t(height);
    return true;
}

// Keeps the top left part that both sizes share and leaves new area white. Expects a 32-bit
// surface and a size that SurfaceSize accepts. Pointers into the old bytes are invalid afterwards.
void ResizeSurface(Surface& surface, int width, int height)
{
    Surface resized;
    size_t size = 0;
    SurfaceSize(width, height, 32, resized.stride, size);
    resized.width = width;
    resized.height = height;
    resized.bytes.assign(size, 0xFF);
    int const w = std::min(width, surface.width), h = std::min(height, surface.height);
    // A surface 0 pixels wide has no rows to copy from or to.
    for (int y = 0; w > 0 && y < h; ++y)
        std::memcpy(resized.Row(y), surface.Row(y), size_t(w) * 4);
    surface = std::move(resized);
}

GdiObject* FindGdiObject(HGDIOBJ handle, GdiObject::Kind kind)
{
    GdiObject* o = AnyObject(handle);
    if (o && o->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return o;
}

DeviceContext* FindDC(HDC dc)
{
    UserState* user = User();
    if (user == nullptr)
        return nullptr;
    auto found = user->dcs.find(reinterpret_cast<uintptr_t>(dc));
    if (found == user->dcs.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second.get();
}

// Finds what a DC draws on and the area it may touch. A memory DC draws on its selected bitmap, a
// window DC on the window's surface. A DC without a window, or whose window is gone, has none, and
// clip is then not set. The returned clip lies within the surface, so drawing inside it needs no
// further bounds check.
Surface* Target(DeviceContext& dc, RECT& clip)
{
    Surface* s = nullptr;
    if (dc.memory) {
        if (GdiObject* b = FindGdiObject(dc.bitmap, GdiObject::Kind::Bitmap))
            s = &b->bitmap;
    } else if (dc.window) {
        if (UserState* user = User()) {
            auto found = user->byHandle.find(reinterpret_cast<uintptr_t>(dc.window));
            if (found != user->byHandle.end())
                s = &found->second->surface;
        }
    }
    if (s == nullptr)
        return nullptr;
    clip = RECT{0, 0, s->width, s->height};
    // The paint area is kept apart from the DC's own clip, so removing that clip with
    // SelectClipRgn does not open up more than BeginPaint handed out.
    if (dc.painting)
        clip = Intersect(clip, dc.paintClip);
    if (dc.hasClip)
        clip = Intersect(clip, dc.clip);
    return s;
}

COLORREF SystemColour(int index)
{
    auto const& colours = CurrentProfile().systemColours;
    return index >= 0 && size_t(index) < colours.size() ? colours[size_t(index)] : 0;
}

void FillSolid(DeviceContext& dc, RECT const& rect, COLORREF colour)
{
    RECT clip;
    Surface* s = Target(dc, clip);
    if (s == nullptr)
        return;
    RECT const area = Intersect(clip, rect);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            s->Set(x, y, colour);
}

// The stock cache goes together with the objects its handles name, or GetStockObject would return
// dead handles. The handle counter is not reset, so handles from before stay unknown.
void ClearGdi(UserState& user)
{
    user.dcs.clear();
    user.objects.clear();
    user.icons.clear();
    user.stockObjects.clear();
    user.bitmapResources.clear();
    user.iconResources.clear();
    user.textJournal.clear();
    user.fonts.reset();
}

// Paints the visible windows into one image, later entries of topLevel over earlier ones. width
// and height are set even without a user state, when the result is all zeros.
std::vector<uint32_t> ComposeScreen(int& width, int& height)
{
    WCEProfile const& profile = CurrentProfile();
    width = profile.screenWidth;
    height = profile.screenHeight;
    std::vector<uint32_t> screen(size_t(width) * size_t(height), 0);
    UserState* user = User();
    if (user == nullptr)
        return screen;
    RECT const all{0, 0, width, height};
    for (HWND h : user->topLevel)
        if (Window const* w = FindWindowOf(h))
            ComposeWindow(*w, all, 0, 0, screen, width);
    // Surface::Set does not write a pixel's fourth byte, so it is forced to opaque here.
    for (uint32_t& p : screen)
        p = (p & 0xFFFFFF) | 0xFF000000u;
    return screen;
}

}  // namespace wce

// --- Rectangles ---

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (rect == nullptr)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL IsRectEmpty(RECT const* rect)
{
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

// The right and bottom edges are outside: {0, 0, 10, 10} holds (9, 9) but not (10, 10).
BOOL PtInRect(RECT const* rect, POINT point)
{
    return rect && Inside(*rect, point.x, point.y) ? TRUE : FALSE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy)
{
    if (rect == nullptr)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy)
{
    if (rect == nullptr)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

// result may be a or b, as in DrawText, since the intersection is complete before it is stored.
// FALSE also means that the rectangles have nothing in common.
BOOL IntersectRect(RECT* result, RECT const* a, RECT const* b)
{
    if (result == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    *result = Intersect(*a, *b);
    return IsRectEmpty(result) ? FALSE : TRUE;
}

// Gives the smallest rectangle around both, with what lies between them: {0, 0, 10, 10} and {20,
// 0, 30, 10} give {0, 0, 30, 10}. An empty rectangle is ignored, so its position does not stretch
// the result.
BOOL UnionRect(RECT* result, RECT const* a, RECT const* b)
{
    if (result == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    if (IsRectEmpty(a))
        *result = *b;
    else if (IsRectEmpty(b))
        *result = *a;
    else
        *result = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                       std::max(a->bottom, b->bottom)};
    return IsRectEmpty(result) ? FALSE : TRUE;
}

// --- System colours and objects ---

DWORD GetSysColor(int index)
{
    return wce::SystemColour(index);
}

// No object is created: the handle is index + 1, so that index 0 does not become null. There is
// nothing to delete, and SelectObject does not accept such a handle.
HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= COLOR_COUNT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return reinterpret_cast<HBRUSH>(uintptr_t(index + 1));
}

HGDIOBJ GetStockObject(int index)
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return nullptr;
    auto found = user->stockObjects.find(index);
    if (found != user->stockObjects.end())
        return found->second;
    std::unique_ptr<wce::GdiObject> o;
    // Indexed by the stock number itself, so the order must follow WHITE_BRUSH, LTGRAY_BRUSH,
    // GRAY_BRUSH, DKGRAY_BRUSH and BLACK_BRUSH, 0 to 4.
    static COLORREF const brushes[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                       RGB(64, 64, 64), RGB(0, 0, 0)};
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH) {
        o = std::make_unique<wce::GdiObject>(wce::GdiObject::Kind::Brush);
        o->nullBrush = index == NULL_BRUSH;
        o->colour = index == NULL_BRUSH ? 0 : brushes[index];
    } else if (index >= WHITE_PEN && index <= NULL_PEN) {
        o = std::make_unique<wce::GdiObject>(wce::GdiObject::Kind::Pen);
        o->colour = index == WHITE_PEN ? RGB(255, 255, 255) : 0;
        o->penStyle = index == NULL_PEN ? PS_NULL : PS_SOLID;
    } else if (index == SYSTEM_FONT) {
        o = std::make_unique<wce::GdiObject>(wce::GdiObject::Kind::Font);
        o->font.lfHeight = -wce::SystemFontPixels();
        o->font.lfWeight = FW_NORMAL;
        std::u16string const face = u"DejaVu Sans";
        std::copy(face.begin(), face.end(), o->font.lfFaceName);
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    o->stock = true;
    HGDIOBJ h = AddObject(*user, std::move(o));
    user->stockObjects[index] = h;
    return h;
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return nullptr;
    auto o = std::make_unique<wce::GdiObject>(wce::GdiObject::Kind::Brush);
    // The top byte is dropped, since colours read back from a surface have it 0 and would
    // otherwise compare unequal.
    o->colour = colour & 0xFFFFFF;
    return static_cast<HBRUSH>(AddObject(*user, std::move(o)));
}

HPEN CreatePen(int style, int width, COLORREF colour)
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return nullptr;
    if (style != PS_SOLID && style != PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto o = std::make_unique<wce::GdiObject>(wce::GdiObject::Kind::Pen);
    o->penStyle = style;
    o->penWidth = std::max(width, 1);
    o->colour = colour & 0xFFFFFF;
    return static_cast<HPEN>(AddObject(*user, std::move(o)));
}

HFONT CreateFontIndirect(LOGFONT const* font)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || font == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto o = std::make_unique<wce::GdiObject>(wce::GdiObject::Kind::Font);
    o->font = *font;
    // The caller's name may fill the whole array; this makes sure that it ends within it.
    o->font.lfFaceName[31] = 0;
    return static_cast<HFONT>(AddObject(*user, std::move(o)));
}

BOOL DeleteObject(HGDIOBJ object)
{
    wce::UserState* user = wce::User();
    wce::GdiObject* o = AnyObject(object);
    if (user == nullptr || o == nullptr)
        return FALSE;
    // Reports success but keeps the object, which DCs and the stock cache may still refer to. A
    // memory DC's first bitmap is marked stock too, and goes with its DC.
    if (o->stock)
        return TRUE;
    // The DC must still exist for this to matter: ReleaseDC drops one without clearing
    // selectedInto, and since handles are not reused, the stale value finds no DC and the object
    // can be deleted.
    if (o->selectedInto && wce::FindDC(o->selectedInto)) {
        SetLastError(ERROR_INVALID_HANDLE);  // still selected into a DC
        return FALSE;
    }
    user->objects.erase(reinterpret_cast<uintptr_t>(object));
    return TRUE;
}

// Puts the object in the DC's slot for its kind and returns the previous one, to be selected back
// before the new one is deleted. A region is copied as the clip instead, and the status of
// SelectClipRgn is returned.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    wce::GdiObject* o = d ? AnyObject(object) : nullptr;
    if (o == nullptr)
        return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
    case wce::GdiObject::Kind::Pen:
        slot = &d->pen;
        break;
    case wce::GdiObject::Kind::Brush:
        slot = &d->brush;
        break;
    case wce::GdiObject::Kind::Font:
        slot = &d->font;
        break;
    case wce::GdiObject::Kind::Bitmap:
        if (!d->memory || (o->selectedInto && o->selectedInto != dc && wce::FindDC(o->selectedInto))) {
            SetLastError(ERROR_INVALID_PARAMETER);  // only memory DCs, one at a time
            return nullptr;
        }
        slot = &d->bitmap;
        break;
    case wce::GdiObject::Kind::Region:
        return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(dc, static_cast<HRGN>(object))));
    }
    HGDIOBJ const previous = *slot;
    // The old mark must be cleared before the new one is set: when an object is selected again
    // into the same DC, previous and object are the same, and the other order would leave it
    // unmarked and deletable while in use.
    if (wce::GdiObject* p = AnyObject(previous))
        p->selectedInto = nullptr;
    *slot = object;
    // Stock pens, brushes and fonts may be in many DCs at once, so they are not marked. Bitmaps
    // are, including the one a memory DC starts with.
    if (!o->stock || o->kind == wce::GdiObject::Kind::Bitmap)
        o->selectedInto = dc;
    return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr)
        return nullptr;
    switch (kind) {
    case OBJ_PEN:
        return d->pen;
    case OBJ_BRUSH:
        return d->brush;
    case OBJ_FONT:
        return d->font;
    case OBJ_BITMAP:
        return d->memory ? d->bitmap : nullptr;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

int GetObject(HGDIOBJ object, int size, void* target)
{
    wce::GdiObject* o = AnyObject(object);
    if (o == nullptr)
        return 0;
    if (o->kind == wce::GdiObject::Kind::Font) {
        if (target == nullptr)
            return int(sizeof(LOGFONT));
        if (size < int(sizeof(LOGFONT))) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(target, &o->font, sizeof(LOGFONT));
        return int(sizeof(LOGFONT));
    }
    if (o->kind == wce::GdiObject::Kind::Bitmap) {
        if (target == nullptr)
            return int(sizeof(BITMAP));
        if (size < int(sizeof(BITMAP))) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        wce::Surface& s = o->bitmap;
        // The last field points at the live pixels, so writes through it change the bitmap, and it
        // is valid until the bitmap is deleted. s.stride is the length of a row with its padding.
        BITMAP b{0, s.width, s.height, s.stride, 1, WORD(s.bitsPerPixel), s.bytes.data()};
        std::memcpy(target, &b, sizeof(BITMAP));
        return int(sizeof(BITMAP));
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

// --- Device contexts ---

HDC GetDC(HWND window)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || (window && !wce::FindWindowOf(window)))
        return nullptr;
    auto dc = std::make_unique<wce::DeviceContext>();
    // Null is allowed and gives a DC without a surface: drawing on it does nothing, though text
    // can still be measured.
    dc->window = window;
    return AddDC(*user, std::move(dc));
}

int ReleaseDC(HWND, HDC dc)
{
    wce::UserState* user = wce::User();
    wce::DeviceContext* d = wce::FindDC(dc);
    // A memory DC needs DeleteDC, which also frees its own bitmap.
    if (user == nullptr || d == nullptr || d->memory)
        return 0;
    user->dcs.erase(reinterpret_cast<uintptr_t>(dc));
    return 1;
}

HDC CreateCompatibleDC(HDC dc)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || (dc && !wce::FindDC(dc)))
        return nullptr;
    // Until a bitmap is selected, a memory DC draws on this single pixel, so Target finds a
    // surface from the start. ownBitmap remembers it for DeleteDC after another bitmap has taken
    // its place.
    auto one = MakeBitmap(1, 1, 32, false);
    one->stock = true;  // never deleted by callers
    HGDIOBJ bitmap = AddObject(*user, std::move(one));
    auto d = std::make_unique<wce::DeviceContext>();
    d->memory = true;
    d->bitmap = bitmap;
    d->ownBitmap = bitmap;
    return AddDC(*user, std::move(d));
}

BOOL DeleteDC(HDC dc)
{
    wce::UserState* user = wce::User();
    wce::DeviceContext* d = wce::FindDC(dc);
    if (user == nullptr || d == nullptr)
        return FALSE;
    // Unmarks what is still selected, so that those objects can be deleted or selected elsewhere.
    // An object marked for another DC is left alone.
    for (HGDIOBJ o : {d->bitmap, d->pen, d->brush, d->font})
        if (wce::GdiObject* object = AnyObject(o))
            if (object->selectedInto == dc)
                object->selectedInto = nullptr;
    if (d->ownBitmap)
        user->objects.erase(reinterpret_cast<uintptr_t>(d->ownBitmap));
    user->dcs.erase(reinterpret_cast<uintptr_t>(dc));
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || (dc && !wce::FindDC(dc)))
        return nullptr;
    auto b = MakeBitmap(width, height, 32, false);
    return b ? static_cast<HBITMAP>(AddObject(*user, std::move(b))) : nullptr;
}

COLORREF SetTextColor(HDC dc, COLORREF colour)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr)
        return CLR_INVALID;
    COLORREF const old = d->textColour;
    // Masked to 24 bits, so a stored colour cannot equal CLR_INVALID, which reports failure.
    d->textColour = colour & 0xFFFFFF;
    return old;
}

COLORREF GetTextColor(HDC dc)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    return d ? d->textColour : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF colour)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr)
        return CLR_INVALID;
    COLORREF const old = d->backColour;
    d->backColour = colour & 0xFFFFFF;
    return old;
}

COLORREF GetBkColor(HDC dc)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    return d ? d->backColour : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        if (d)
            SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int const old = d->backMode;
    d->backMode = mode;
    return old;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return nullptr;
    auto o = std::make_unique<wce::GdiObject>(wce::GdiObject::Kind::Region);
    // Corners may come in either order: (30, 10, 0, 0) becomes {0, 0, 30, 10}.
    o->region = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    return static_cast<HRGN>(AddObject(*user, std::move(o)));
}

// Replaces the DC's clip; null removes it. The area set by BeginPaint still applies in Target.
int SelectClipRgn(HDC dc, HRGN region)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr)
        return ERROR;
    if (region == nullptr) {
        d->hasClip = false;
        return SIMPLEREGION;
    }
    wce::GdiObject* r = wce::FindGdiObject(region, wce::GdiObject::Kind::Region);
    if (r == nullptr)
        return ERROR;
    d->hasClip = true;
    d->clip = r->region;  // a copy: the region may be deleted at once
    return IsRectEmpty(&d->clip) ? NULLREGION : SIMPLEREGION;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr)
        return ERROR;
    RECT const r{left, top, right, bottom};
    // Without a clip so far, r becomes the clip as it is. Target cuts it to the surface later, so
    // the return value does not tell whether anything on the surface is left.
    d->clip = d->hasClip ? Intersect(d->clip, r) : r;
    d->hasClip = true;
    return IsRectEmpty(&d->clip) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC dc, RECT* rect)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr || rect == nullptr)
        return ERROR;
    RECT clip{0, 0, 0, 0};
    if (wce::Target(*d, clip) == nullptr)
        clip = RECT{0, 0, 0, 0};
    *rect = clip;
    return IsRectEmpty(rect) ? NULLREGION : SIMPLEREGION;
}

// --- Painting ---

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    wce::UserState* user = wce::User();
    wce::Window* w = wce::FindWindowOf(window);
    if (user == nullptr || w == nullptr || paint == nullptr) {
        if (w)
            SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    RECT const client{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    RECT const area = Intersect(w->update, client);
    bool const erase = w->erase;
    // Cleared before WM_ERASEBKGND is sent, so an area that the handler invalidates stays pending
    // for the next paint instead of being wiped.
    w->update = RECT{0, 0, 0, 0};
    w->erase = false;
    auto d = std::make_unique<wce::DeviceContext>();
    d->window = window;
    d->painting = true;
    d->paintClip = area;
    HDC dc = AddDC(*user, std::move(d));
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = area;
    // The handler returns non-zero when it has erased the background, and fErase is then FALSE:
    // nothing is left for the caller to erase. For an empty area no message is sent and fErase
    // stays FALSE.
    if (erase && !IsRectEmpty(&area))
        paint->fErase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND, PAINTSTRUCT const* paint)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || paint == nullptr || !wce::FindDC(paint->hdc))
        return FALSE;
    // DeleteDC rather than a plain erase, so that objects the painter left selected are unmarked.
    DeleteDC(paint->hdc);
    return TRUE;
}

// --- Drawing ---

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    RECT clip;
    wce::Surface* s = d ? wce::Target(*d, clip) : nullptr;
    if (s == nullptr || !Inside(clip, x, y))
        return CLR_INVALID;
    s->Set(x, y, colour);
    return s->Get(x, y);
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    RECT clip;
    wce::Surface* s = d ? wce::Target(*d, clip) : nullptr;
    if (s == nullptr || !Inside(clip, x, y))
        return CLR_INVALID;
    return s->Get(x, y);
}

int FillRect(HDC dc, RECT const* rect, HBRUSH brush)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr || rect == nullptr)
        return 0;
    COLORREF colour;
    // A null brush fills nothing and still succeeds; a bad handle returns 0.
    if (!BrushColour(brush, colour))
        return wce::FindGdiObject(brush, wce::GdiObject::Kind::Brush) ? 1 : 0;
    wce::FillSolid(*d, *rect, colour);
    return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr)
        return FALSE;
    COLORREF colour;
    // right and bottom are outside the shape. The four lines go round, each leaving its end to the
    // next, so Rectangle(0, 0, 4, 3) has its border on columns 0 to 3 and rows 0 to 2 and fills
    // {1, 1, 3, 2}. With a null pen the border pixels stay untouched.
    if (BrushColour(static_cast<HBRUSH>(d->brush), colour))
        wce::FillSolid(*d, RECT{left + 1, top + 1, right - 1, bottom - 1}, colour);
    Line(*d, left, top, right - 1, top);
    Line(*d, right - 1, top, right - 1, bottom - 1);
    Line(*d, right - 1, bottom - 1, left, bottom - 1);
    Line(*d, left, bottom - 1, left, top);
    return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr)
        return FALSE;
    if (previous)
        *previous = d->position;
    d->position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr)
        return FALSE;
    Line(*d, d->position.x, d->position.y, x, y);
    // Moves on even when the pen draws nothing, so the next LineTo starts from here.
    d->position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC dc, POINT const* points, int count)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr || points == nullptr || count < 2) {
        if (d)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Neither reads nor moves the DC's position. Each segment's end is drawn as the start of the
    // next, and the last point is left out.
    for (int i = 1; i < count; ++i)
        Line(*d, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    return TRUE;
}

// Draws up to two rings one pixel wide, the outer on the rectangle's edge and the inner one pixel
// further in, on the sides that flags names. With four sides, {0, 0, 10, 10} leaves {2, 2, 8, 8},
// which BF_MIDDLE fills and BF_ADJUST hands back.
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    if (d == nullptr || rect == nullptr)
        return FALSE;
    RECT r = *rect;
    bool const soft = flags & BF_SOFT;
    // Bottom and right come last, so the corners they share with top and left take the bottomRight
    // colour.
    auto ring = [&](RECT const& box, COLORREF topLeft, COLORREF bottomRight) {
        if (IsRectEmpty(&box))
            return;
        if (flags & BF_TOP)
            wce::FillSolid(*d, RECT{box.left, box.top, box.right, box.top + 1}, topLeft);
        if (flags & BF_LEFT)
            wce::FillSolid(*d, RECT{box.left, box.top, box.left + 1, box.bottom}, topLeft);
        if (flags & BF_BOTTOM)
            wce::FillSolid(*d, RECT{box.left, box.bottom - 1, box.right, box.bottom}, bottomRight);
        if (flags & BF_RIGHT)
            wce::FillSolid(*d, RECT{box.right - 1, box.top, box.right, box.bottom}, bottomRight);
    };
    auto c = [](int index) { return wce::SystemColour(index); };
    RECT inner = r;
    // Takes a pixel off the flagged sides alone, so a side without an edge keeps its full extent.
    auto shrink = [&](RECT& box) {
        if (flags & BF_LEFT)
            ++box.left;
        if (flags & BF_TOP)
            ++box.top;
        if (flags & BF_RIGHT)
            --box.right;
        if (flags & BF_BOTTOM)
            --box.bottom;
    };
    if (flags & BF_FLAT) {
        if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER))
            ring(r, c(COLOR_BTNSHADOW), c(COLOR_BTNSHADOW));
        shrink(inner);
        if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER))
            ring(inner, c(COLOR_BTNFACE), c(COLOR_BTNFACE));
    } else {
        if (edge & BDR_RAISEDOUTER)
            ring(r, c(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT), c(COLOR_3DDKSHADOW));
        else if (edge & BDR_SUNKENOUTER)
            ring(r, c(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), c(COLOR_BTNHIGHLIGHT));
        shrink(inner);
        if (edge & BDR_RAISEDINNER)
            ring(inner, c(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT), c(COLOR_BTNSHADOW));
        else if (edge & BDR_SUNKENINNER)
            ring(inner, c(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW), c(COLOR_3DLIGHT));
    }
    shrink(inner);
    if (flags & BF_MIDDLE)
        wce::FillSolid(*d, inner, c(COLOR_BTNFACE));
    if (flags & BF_ADJUST)
        *rect = inner;
    return TRUE;
}

// --- Bitmaps and blits ---

HBITMAP CreateDIBSection(HDC dc, BITMAPINFO const* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || (dc && !wce::FindDC(dc)))
        return nullptr;
    // A height of INT32_MIN is refused because it cannot be negated below.
    if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr || info->bmiHeader.biCompression != BI_RGB ||
        (info->bmiHeader.biBitCount != 24 && info->bmiHeader.biBitCount != 32) || info->bmiHeader.biWidth <= 0 ||
        info->bmiHeader.biHeight == 0 || info->bmiHeader.biHeight == INT32_MIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The sign of biHeight gives the row order: 100 is 100 rows stored bottom row first, -100 the
    // same number stored top row first.
    LONG const height = info->bmiHeader.biHeight;
    auto b = MakeBitmap(info->bmiHeader.biWidth, height < 0 ? -height : height, info->bmiHeader.biBitCount,
                        height > 0);
    if (b == nullptr)
        return nullptr;
    std::fill(b->bitmap.bytes.begin(), b->bitmap.bytes.end(), 0);
    // The caller writes pixels through this pointer directly. It survives the next step because
    // moving the unique_ptr into the map does not move the object or its bytes.
    if (bits)
        *bits = b->bitmap.bytes.data();
    return static_cast<HBITMAP>(AddObject(*user, std::move(b)));
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    if (rop != SRCCOPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Blit(target, x, y, width, height, source, sourceX, sourceY, width, height, false, 0);
}

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop)
{
    if (rop != SRCCOPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Blit(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, false, 0);
}

BOOL TransparentImage(HDC target, int x, int y, int width, int height, HANDLE source, int sourceX, int sourceY,
                      int sourceWidth, int sourceHeight, COLORREF transparent)
{
    // The key loses its top byte because Surface::Get returns colours without one.
    return Blit(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, true,
                transparent & 0xFFFFFF);
}

// --- Resources ---

HBITMAP LoadBitmap(HINSTANCE, WCHAR const* name)
{
    return static_cast<HBITMAP>(LoadImage(nullptr, name, IMAGE_BITMAP, 0, 0, 0));
}

HICON LoadIcon(HINSTANCE, WCHAR const* name)
{
    return static_cast<HICON>(LoadImage(nullptr, name, IMAGE_ICON, 0, 0, 0));
}

// Reads the PNG afresh on each call and returns a new handle for the caller to free, with
// DeleteObject for a bitmap and DestroyIcon for an icon. Bitmaps ignore width and height; icons
// are scaled to them.
HANDLE LoadImage(HINSTANCE, WCHAR const* name, UINT type, int width, int height, UINT)
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return nullptr;
    if ((type != IMAGE_BITMAP && type != IMAGE_ICON) || width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string const file = ResourceFile(type == IMAGE_ICON ? user->iconResources : user->bitmapResources, name);
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    if (file.empty())
        return nullptr;
    if (!wce::ReadPng(file, w, h, argb))
        return nullptr;
    if (type == IMAGE_BITMAP) {
        auto b = MakeBitmap(w, h, 32, false);
        if (b == nullptr)
            return nullptr;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t const p = argb[size_t(y) * size_t(w) + size_t(x)];
                b->bitmap.Set(x, y, FromRgb(Blend(0xFFFFFF, p, p >> 24)));  // transparency over white
            }
        return AddObject(*user, std::move(b));
    }
    // 0 takes the image's own size in that direction alone: 32 by 0 from a 16 by 16 image gives 32
    // by 16.
    int const toWidth = width ? width : w, toHeight = height ? height : h;
    int stride;
    size_t size;
    if (!wce::SurfaceSize(toWidth, toHeight, 32, stride, size)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto icon = std::make_unique<wce::Icon>();
    icon->width = toWidth;
    icon->height = toHeight;
    // Icons keep their alpha until they are drawn, whereas bitmaps have lost it above.
    icon->argb = toWidth == w && toHeight == h ? std::move(argb) : ScaleNearest(argb, w, h, toWidth, toHeight);
    uintptr_t handle = NextHandle();
    user->icons[handle] = std::move(icon);
    return reinterpret_cast<HANDLE>(handle);
}

// Blends the icon over what the target already shows, by each pixel's alpha; a width or height of
// 0 takes the icon's own. A DC without a surface succeeds without drawing.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT)
{
    wce::DeviceContext* d = wce::FindDC(dc);
    wce::Icon* i = d ? FindIcon(icon) : nullptr;
    if (i == nullptr)
        return FALSE;
    int const w = width ? width : i->width, h = height ? height : i->height;
    std::vector<uint32_t> const scaled =
        w == i->width && h == i->height ? i->argb : ScaleNearest(i->argb, i->width, i->height, w, h);
    RECT clip;
    wce::Surface* s = wce::Target(*d, clip);
    if (s == nullptr)
        return TRUE;
    // Clipping to the icon's place keeps the offsets py - y and px - x within the scaled image.
    RECT const area = Intersect(clip, RECT{x, y, x + w, y + h});
    for (int py = area.top; py < area.bottom; ++py)
        for (int px = area.left; px < area.right; ++px) {
            uint32_t const p = scaled[size_t(py - y) * size_t(w) + size_t(px - x)];
            s->Set(px, py, FromRgb(Blend(ToRgb(s->Get(px, py)), p, p >> 24)));
        }
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL DestroyIcon(HICON icon)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || FindIcon(icon) == nullptr)
        return FALSE;
    user->icons.erase(reinterpret_cast<uintptr_t>(icon));
    return TRUE;
}
