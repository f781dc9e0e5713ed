#pragma once
// XUIRect and XUIPoint: the toolkit's integer geometry. Right and bottom are
// exclusive for sizes (width = right - left) and inclusive for hit tests
// (Contains accepts a point on any edge). Plain values; the empty rectangle
// is all zero.

#include <cstdint>

#include "wcegdi.h"

struct XUIPoint {
    int32_t x = 0;
    int32_t y = 0;
};

class XUIRect {
public:
    // Flags of Align: the horizontal flag puts the right edges together (there
    // is no left alignment: a caller that wants it leaves the rectangle
    // where it is); the vertical ones the tops or the bottoms; without them
    // the rectangle is centred on that axis.
    enum : uint32_t {
        kAlignRight = 0x1000000,
        kAlignTop = 0x2000000,
        kAlignBottom = 0x4000000,
        kAlignCentre = 0x8000000
    };
    // Bits of OutsideSides.
    enum : uint32_t { kBelow = 1, kAbove = 2, kRightOf = 4, kLeftOf = 8 };

    XUIRect() = default;
    XUIRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    explicit XUIRect(RECT const& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}

    void Set(int32_t l, int32_t t, int32_t r, int32_t b);
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    RECT ToRECT() const { return RECT{left, top, right, bottom}; }

    bool operator==(XUIRect const& other) const;
    bool operator!=(XUIRect const& other) const { return !(*this == other); }

    // ((left + right) / 2, (top + bottom) / 2), halved by arithmetic shift.
    XUIPoint Center() const;
    // The same size at (0, 0).
    XUIRect AtOrigin() const;
    bool Contains(int32_t x, int32_t y) const;
    bool Contains(XUIPoint const& point) const { return Contains(point.x, point.y); }
    // Where other lies wholly outside this rectangle: kBelow (its top at or
    // past this bottom), kAbove, kRightOf, kLeftOf, or'ed; 0 when it overlaps
    // on both axes.
    uint32_t OutsideSides(XUIRect const& other) const;

    void Offset(int32_t dx, int32_t dy);
    // Grows by dx on the left and on the right, by dy on the top and bottom.
    void Inflate(int32_t dx, int32_t dy);
    // Becomes the common part; empty (and false) when they do not overlap.
    bool Intersect(XUIRect const& other);
    // Moves (keeping the size) as the kAlign... flags say.
    void Align(XUIRect const& other, uint32_t flags);
    void CenterIn(XUIRect const& other) { Align(other, kAlignCentre); }
    // Scales the size by the smaller of other's width / width and height /
    // height, keeping the top-left corner and the aspect ratio; the result
    // is truncated. An empty size stays as it is.
    void ScaleToFit(XUIRect const& other);

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
