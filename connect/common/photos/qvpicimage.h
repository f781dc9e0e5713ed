// QVPicImage: a picture in memory as 32-bit pixels, 4 bytes each in the
// order red, green, blue, unused (255), rows top to bottom without padding;
// and the geometry and scaling of the photo importer: the crop rectangle,
// the rectangle that fits a box, and the resampling of a part of one image
// into another.
//
// Invariants: an image is either empty (no pixels, 0 x 0) or has a width
// and a height of at least 1 and at most QVPicImage::kMaxPixels pixels in
// all; Allocate refuses anything else instead of taking the memory.
// Ownership: the image owns its pixels (malloc'd, so the C decoders can
// fill them without C++ exceptions crossing their frames); it cannot be
// copied.
#pragma once

#include <cstddef>
#include <cstdint>

// A rectangle in pixels: left and top inside, right and bottom outside.
struct QVPicRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(QVPicRect const& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

class QVPicImage {
public:
    enum : uint32_t { kBytesPerPixel = 4 };
    // The largest picture taken: a header above this is refused before any
    // pixel memory is taken.
    enum : uint64_t { kMaxPixels = 50000000 };

    QVPicImage() : m_pixels(nullptr), m_width(0), m_height(0) {}
    ~QVPicImage() { Free(); }
    QVPicImage(QVPicImage const&) = delete;
    QVPicImage& operator=(QVPicImage const&) = delete;

    // Whether a picture of that size may be taken.
    static bool SizeAllowed(uint32_t width, uint32_t height);
    // Frees the pixels, then takes width x height new ones (contents
    // undefined); false, and the image empty, when the size is not allowed
    // or the memory can't be had. Never throws.
    bool Allocate(uint32_t width, uint32_t height);
    void Free();

    bool IsEmpty() const { return m_pixels == nullptr; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    QVPicRect Bounds() const { return QVPicRect{0, 0, m_width, m_height}; }
    uint8_t* Row(int32_t y) { return m_pixels + static_cast<size_t>(y) * RowBytes(); }
    uint8_t const* Row(int32_t y) const { return m_pixels + static_cast<size_t>(y) * RowBytes(); }
    size_t RowBytes() const { return static_cast<size_t>(m_width) * kBytesPerPixel; }
    // The pixel as 0x00RRGGBB.
    uint32_t Pixel(int32_t x, int32_t y) const;

private:
    uint8_t* m_pixels;
    int32_t m_width;
    int32_t m_height;
};

// The part of the source kept by the crop: factor of the width, centred,
// and factor of the height, with topFactor of the removed height above it;
// offsets truncated, then the right and bottom edges (truncated offset plus
// kept size, truncated again); moved by the source's own left and top.
QVPicRect QVPicCropRect(QVPicRect const& source, double factor, double topFactor);

// The rectangle from (0, 0) that fits the box with the rectangle's
// proportions: scale s = the smaller of maxWidth / width and maxHeight /
// height (smaller rectangles are scaled up), sizes rounded half away from
// zero. An empty rectangle gives an empty result.
QVPicRect QVPicScaleRect(QVPicRect const& rect, int32_t maxWidth, int32_t maxHeight);

// Resamples the part of the source into the whole destination, which must
// already have its size: area averaging where it shrinks, linear
// interpolation where it grows, each axis on its own. The part must lie
// inside the source and neither image may be empty.
void QVPicResample(QVPicImage const& source, QVPicRect const& part, QVPicImage& dest);
