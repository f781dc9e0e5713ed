// XPoint and XRect: a point and a rectangle in double-precision
// coordinates, with the fitting, cropping and centring arithmetic used when
// photos are scaled for the handheld. Plain values; nothing keeps
// left <= right or top <= bottom.
#pragma once

#include <cstdint>

class XPoint {
public:
    XPoint() : x(0), y(0) {}
    XPoint(double x_, double y_) : x(x_), y(y_) {}
    XPoint(XPoint const&) = default;
    XPoint& operator=(XPoint const&) = default;
    virtual ~XPoint() = default;

    void Values(double x_, double y_)
    {
        x = x_;
        y = y_;
    }

    double x;
    double y;
};

class XRect {
public:
    XRect() : left(0), top(0), right(0), bottom(0) {}
    XRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    XRect(XRect const&) = default;
    XRect& operator=(XRect const&) = default;
    virtual ~XRect() = default;

    void Values(double l, double t, double r, double b);

    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    // Width or height plus 0.5, truncated.
    int32_t WidthInt() const;
    int32_t HeightInt() const;
    XPoint Center() const;

    void Offset(double dx, double dy);
    // Keeps fraction of the width and height, placed relative to (0, 0) at
    // hpos/vpos of the spare room (0 top-left, 0.5 centre, 1 bottom-right).
    void Crop(double fraction, double hpos, double vpos);
    // Becomes (0, 0, w * f, h * f), f the largest factor that fits the box;
    // never above 1 unless enlarge is set.
    void Scale(double maxWidth, double maxHeight, bool enlarge);
    // (0, 0, width, height).
    XRect Absolute() const;
    // Moves the rectangle, keeping its size, to centre it in outer.
    void CenterInRect(XRect const& outer);

    double left;
    double top;
    double right;
    double bottom;
};
