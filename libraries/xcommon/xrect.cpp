/*
 * Does the arithmetic of a rectangle held as four edges, from which width and height are worked
 * out at each call. Scale and Crop rebuild the rectangle from the origin and forget its old
 * position, while Offset and CenterInRect move it and keep its size.
 */
#include "xrect.h"

void XRect::Values(double l, double t, double r, double b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
}

int32_t XRect::WidthInt() const
{
    return static_cast<int32_t>(Width() + 0.5);
}

int32_t XRect::HeightInt() const
{
    return static_cast<int32_t>(Height() + 0.5);
}

XPoint XRect::Center() const
{
    return XPoint((left + right) / 2, (top + bottom) / 2);
}

void XRect::Offset(double dx, double dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void XRect::Crop(double fraction, double hpos, double vpos)
{
    // Both sizes are read before any edge is written, because they are computed from the edges.
    double w = Width(), h = Height();
    double nw = w * fraction, nh = h * fraction;
    left = (w - nw) * hpos;
    right = left + nw;
    top = (h - nh) * vpos;
    bottom = top + nh;
}

void XRect::Scale(double maxWidth, double maxHeight, bool enlarge)
{
    double w = Width(), h = Height();
    // A side of zero length cannot be divided by and gets factor 1. As the smaller factor wins,
    // such a rectangle never grows, even with enlarge set.
    double fx = w == 0 ? 1.0 : maxWidth / w;
    double fy = h == 0 ? 1.0 : maxHeight / h;
    double f = fx < fy ? fx : fy;
    if (!enlarge && f > 1.0)
        f = 1.0;
    Values(0, 0, w * f, h * f);
}

XRect XRect::Absolute() const
{
    return XRect(0, 0, Width(), Height());
}

void XRect::CenterInRect(XRect const& outer)
{
    XPoint mine = Center(), theirs = outer.Center();
    Offset(theirs.x - mine.x, theirs.y - mine.y);
}
