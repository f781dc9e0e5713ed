// Bitmap and icon images from the program's resources.

#include "xuiimage.h"

#include "xuimetrics.h"
#include "xuiwindowclasses.h"

// Holds one GDI picture at a time, a bitmap or an icon, and draws it. Load and SetBitmap release
// the old picture through Free before taking a new one, and Scale swaps the bitmap for a resized
// copy, so a handle got from Bitmap() is dead after any of them. m_isIcon decides whether Size and
// Blit use the icon with its recorded size or ask the bitmap.
XUIImage::~XUIImage()
{
    Free();
}

void XUIImage::Free()
{
    if (m_bitmap != nullptr)
        DeleteObject(m_bitmap);
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
    // Cleared handles let Free run again, as the destructor does after an earlier call, without
    // deleting twice.
    m_bitmap = nullptr;
    m_icon = nullptr;
    m_isIcon = false;
    m_iconWidth = m_iconHeight = 0;
}

void XUIImage::SetBitmap(HBITMAP bitmap)
{
    Free();
    m_bitmap = bitmap;
}

void XUIImage::Load(int32_t id, int32_t width, int32_t height)
{
    Free();
    if (id == 0)
        return;
    HINSTANCE const instance = XUIInstance();
    if (HBITMAP bitmap = LoadBitmap(instance, MAKEINTRESOURCE(id))) {
        m_bitmap = bitmap;
        // 40 x 32 becomes 20 x 16 and odd sizes round down. A side of 1 halves to 0, which Scale
        // refuses, so such a bitmap keeps its full size.
        if (!XUILargeScreen) {
            XUIPoint const size = Size();
            Scale(size.x / 2, size.y / 2);
        }
        return;
    }
    int32_t const w = width != 0 ? width : XUIDefaultIconWidth;
    int32_t const h = height != 0 ? height : XUIDefaultIconHeight;
    m_icon = static_cast<HICON>(LoadImage(instance, MAKEINTRESOURCE(id), IMAGE_ICON, w, h, 0));
    if (m_icon != nullptr) {
        m_isIcon = true;
        m_iconWidth = w;
        m_iconHeight = h;
    }
}

XUIPoint XUIImage::Size() const
{
    // GetObject gives no BITMAP for an icon, so the size it was loaded at is used.
    if (m_isIcon)
        return XUIPoint{m_iconWidth, m_iconHeight};
    BITMAP info{};
    if (m_bitmap == nullptr || GetObject(m_bitmap, sizeof info, &info) == 0)
        return XUIPoint{};
    return XUIPoint{info.bmWidth, info.bmHeight};
}

XUIRect XUIImage::Bounds() const
{
    XUIPoint const size = Size();
    return XUIRect(0, 0, size.x, size.y);
}

void XUIImage::Scale(int32_t width, int32_t height)
{
    if (m_bitmap == nullptr || width <= 0 || height <= 0)
        return;
    XUIPoint const size = Size();
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    // Made from the screen DC: a fresh memory DC holds a monochrome bitmap, and one compatible
    // with it would lose the colours.
    HBITMAP scaled = CreateCompatibleBitmap(screen, width, height);
    if (from != nullptr && to != nullptr && scaled != nullptr) {
        HGDIOBJ oldFrom = SelectObject(from, m_bitmap);
        HGDIOBJ oldTo = SelectObject(to, scaled);
        StretchBlt(to, 0, 0, width, height, from, 0, 0, size.x, size.y, SRCCOPY);
        // Both bitmaps leave their DCs first, since a bitmap still selected cannot be deleted
        // properly.
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
        DeleteObject(m_bitmap);
        m_bitmap = scaled;
        // The image owns the copy now; a copy still held here after a failure is deleted below,
        // and the old bitmap stays.
        scaled = nullptr;
    }
    if (scaled != nullptr)
        DeleteObject(scaled);
    if (to != nullptr)
        DeleteDC(to);
    if (from != nullptr)
        DeleteDC(from);
    ReleaseDC(nullptr, screen);
}

void XUIImage::Draw(HDC dc, int32_t x, int32_t y) const
{
    Blit(dc, x, y, false);
}

void XUIImage::DrawTransparent(HDC dc, int32_t x, int32_t y) const
{
    Blit(dc, x, y, true);
}

void XUIImage::Blit(HDC dc, int32_t x, int32_t y, bool transparent) const
{
    if (dc == nullptr)
        return;
    if (m_isIcon) {
        // An icon carries its own mask, so transparent makes no difference here.
        DrawIconEx(dc, x, y, m_icon, m_iconWidth, m_iconHeight, 0, nullptr, DI_NORMAL);
        return;
    }
    if (m_bitmap == nullptr)
        return;
    XUIPoint const size = Size();
    HDC source = CreateCompatibleDC(dc);
    if (source == nullptr)
        return;
    HGDIOBJ old = SelectObject(source, m_bitmap);
    if (transparent)
        TransparentImage(dc, x, y, size.x, size.y, source, 0, 0, size.x, size.y, GetPixel(source, 0, 0));
    else
        BitBlt(dc, x, y, size.x, size.y, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}
