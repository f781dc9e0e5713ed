#pragma once
// XUIImage: a picture from the program's resources, either a bitmap or an
// icon. The image owns its handles: Free (and the destructor) deletes the
// bitmap and destroys the icon.
//
// Bitmaps are authored for large screens: on a small screen (XUILargeScreen
// clear, see xuimetrics.h) Load halves them.

#include <cstdint>

#include "wcegdi.h"
#include "wceuser.h"
#include "xuiobject.h"
#include "xuirect.h"

class XUIImage : public XUIObject {
public:
    XUIImage() = default;
    ~XUIImage() override;
    XUIImage(XUIImage const&) = delete;
    XUIImage& operator=(XUIImage const&) = delete;

    // Frees the image, then loads the bitmap resource id or, when there is
    // none, the icon resource id at width x height (0: the default icon
    // size). Id 0, or an id the resources lack, leaves the image empty.
    void Load(int32_t id, int32_t width, int32_t height);
    // Takes over bitmap (may be null), freeing the old image first.
    void SetBitmap(HBITMAP bitmap);
    void Free();

    bool IsEmpty() const { return m_bitmap == nullptr && m_icon == nullptr; }
    bool IsIcon() const { return m_isIcon; }
    HBITMAP Bitmap() const { return m_bitmap; }
    // Width in x, height in y; (0, 0) for an empty image.
    XUIPoint Size() const;
    XUIRect Bounds() const;
    // Stretches a bitmap into a new one of width x height; icons are left.
    void Scale(int32_t width, int32_t height);
    void Draw(HDC dc, int32_t x, int32_t y) const;
    // A bitmap skips the pixels of the colour of its top-left pixel.
    void DrawTransparent(HDC dc, int32_t x, int32_t y) const;

    static int32_t WidthOf(XUIImage const* image) { return image != nullptr ? image->Size().x : 0; }

private:
    void Blit(HDC dc, int32_t x, int32_t y, bool transparent) const;

    HBITMAP m_bitmap = nullptr;
    bool m_isIcon = false;
    HICON m_icon = nullptr;
    int32_t m_iconWidth = 0;
    int32_t m_iconHeight = 0;
};
