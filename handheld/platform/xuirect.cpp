// Rectangle arithmetic of the toolkit.

#include "xuirect.h"

// Works on the four edges as plain integers: some methods change the rectangle in place, the
// others return a value. Swapped edges are not put in order, so a size can be negative.
void XUIRect::Set(int32_t l, int32_t t, int32_t r, int32_t b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
}

bool XUIRect::operator==(XUIRect const& other) const
{
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

XUIPoint XUIRect::Center() const
{
    return XUIPoint{(left + right) >> 1, (top + bottom) >> 1};
}

XUIRect XUIRect::AtOrigin() const
{
    return XUIRect(0, 0, Width(), Height());
}

bool XUIRect::Contains(int32_t x, int32_t y) const
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

uint32_t XUIRect::OutsideSides(XUIRect const& other) const
{
    // Touching edges count as outside: a top of 40 is below a bottom of 40, although Contains
    // accepts a point there.
    uint32_t sides = 0;
    if (other.top >= bottom)
        sides |= kBelow;
    if (other.bottom <= top)
        sides |= kAbove;
    if (other.left >= right)
        sides |= kRightOf;
    if (other.right <= left)
        sides |= kLeftOf;
    return sides;
}

void XUIRect::Offset(int32_t dx, int32_t dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void XUIRect::Inflate(int32_t dx, int32_t dy)
{
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
}

bool XUIRect::Intersect(XUIRect const& other)
{
    XUIRect r(left > other.left ? left : other.left, top > other.top ? top : other.top,
              right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom);
    // Rectangles that only touch share no area: 0 to 10 and 10 to 20 give left = right = 10, hence
    // empty.
    if (r.left >= r.right || r.top >= r.bottom) {
        *this = XUIRect();
        return false;
    }
    *this = r;
    return true;
}

void XUIRect::Align(XUIRect const& other, uint32_t flags)
{
    int32_t const w = Width();
    int32_t const h = Height();
    XUIPoint const c = other.Center();
    // A 20 wide rectangle centred in 0 to 100 starts at 50 - 10 = 40.
    int32_t const x = (flags & kAlignRight) ? other.right - w : c.x - (w >> 1);
    int32_t y;
    // The top flag wins when both vertical flags are set.
    if (flags & kAlignTop)
        y = other.top;
    else if (flags & kAlignBottom)
        y = other.bottom - h;
    else
        y = c.y - (h >> 1);
    Set(x, y, x + w, y + h);
}

void XUIRect::ScaleToFit(XUIRect const& other)
{
    int32_t const w = Width();
    int32_t const h = Height();
    // Keeps the divisions below from a zero divisor, and negative sizes from being scaled.
    if (w <= 0 || h <= 0)
        return;
    double const fx = double(other.Width()) / double(w);
    double const fy = double(other.Height()) / double(h);
    // The smaller ratio makes both sides fit; the larger one would push one side past other.
    double const f = fx < fy ? fx : fy;
    right = left + int32_t(double(w) * f);
    bottom = top + int32_t(double(h) * f);
}
