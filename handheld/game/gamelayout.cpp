/*
 * Computes the rectangles of both game pages from the sizes passed in, keeping no state. The face
 * layout scores three grids by the photo size a cell could hold, takes the largest, then places
 * the cells and fits each photo; the name's space comes last because it is bounded by the placed
 * photos. The name layout first decides whether the names go below or beside the photo, then
 * centres the photo in the space they leave.
 */
#include "gamelayout.h"

namespace {

// A cell's photo size for the largest height / width e and width / height f.
GameSize ScoredSize(int32_t w, int32_t v, double e, double f)
{
    GameSize size;
    // Width limits the size when even the tallest shape fits the height: w 54, v 200 and e 1.25
    // give 67.5, so 54 by 67. Otherwise the height is used in full and f gives the width.
    if (double(w) * e < double(v)) {
        size.width = w;
        size.height = int32_t(double(w) * e);
    } else {
        size.width = int32_t(double(v) * f);
        size.height = v;
    }
    return size;
}

int64_t Area(GameSize size)
{
    // Widened before multiplying so that large sizes cannot overflow 32 bits.
    return int64_t(size.width) * size.height;
}

// size fitted into the cell keeping its aspect ratio, centred in it.
XUIRect FitCentred(XUIRect const& cell, GameSize size)
{
    int32_t w = cell.Width();
    int32_t h = cell.Height();
    // A photo without a usable size skips the division by zero and is given the whole cell.
    if (size.width > 0 && size.height > 0) {
        // Compares the two scales by cross-multiplying, without rounding. A photo of 80 by 100 in
        // a cell of 108 by 114 is limited by height (10800 > 9120), giving 91 by 114 at an offset
        // of 8.
        if (int64_t(w) * size.height <= int64_t(h) * size.width)
            h = int32_t(int64_t(w) * size.height / size.width);
        else
            w = int32_t(int64_t(h) * size.width / size.height);
    }
    int32_t const left = cell.left + (cell.Width() - w) / 2;
    int32_t const top = cell.top + (cell.Height() - h) / 2;
    return XUIRect(left, top, left + w, top + h);
}

XUIRect Centred(XUIRect const& space, GameSize size)
{
    // The size is kept as it is; only FitCentred scales.
    int32_t const left = space.left + (space.Width() - size.width) / 2;
    int32_t const top = space.top + (space.Height() - size.height) / 2;
    return XUIRect(left, top, left + size.width, top + size.height);
}

}  // namespace

GameFaceLayout GameLayoutFaces(XUIRect const& inner, int32_t m, int32_t h, GameSize const photos[4])
{
    double e = 0.0;
    double f = 0.0;
    for (int32_t n = 0; n < 4; ++n) {
        if (photos[n].width <= 0 || photos[n].height <= 0)
            continue;
        double const he = double(photos[n].height) / photos[n].width;
        double const wf = double(photos[n].width) / photos[n].height;
        e = he > e ? he : e;
        f = wf > f ? wf : f;
    }
    // e is still exactly 0 only if no photo had two positive sides. Left so, every scored size
    // would have height 0.
    if (e == 0.0) {
        e = 1.0;
        f = 1.0;
    }
    int32_t const W = inner.Width();
    int32_t const H = inner.Height();
    GameFaceLayout layout;
    // An inner area of 228 by 268 with m 6, h 16 and square photos scores 52, 72 and 111 a side,
    // so two by two wins.
    layout.scored[0] = ScoredSize((W - 3 * m) / 4, H - m - h, e, f);
    layout.scored[1] = ScoredSize((W - 2 * m) / 3, (H - m) / 2, e, f);
    layout.scored[2] = ScoredSize((W - m) / 2, (H - 2 * m - h) / 2, e, f);
    layout.kind = GameFaceLayout::kRow;
    // The comparison is strict, so a tie keeps the earlier layout.
    for (int32_t k = 1; k < 3; ++k)
        if (Area(layout.scored[k]) > Area(layout.scored[layout.kind]))
            layout.kind = GameFaceLayout::Kind(k);

    static int32_t const columns[3] = {4, 3, 2};
    static int32_t const rows[3] = {1, 2, 2};
    int32_t const P = columns[layout.kind];
    int32_t const R = rows[layout.kind];
    layout.columns = P;
    layout.rows = R;
    // Three by two needs no line above the grid, as the name goes into its free places.
    int32_t const gridTop = layout.kind == GameFaceLayout::kThreeByTwo ? inner.top : inner.top + h + m;
    int32_t const cellWidth = (W - m * (P - 1)) / P;
    int32_t const cellHeight = (inner.bottom - m * (R - 1) - gridTop) / R;

    // From the last photo in the bottom-right cell, leftwards and upwards.
    int32_t column = P - 1;
    int32_t row = R - 1;
    for (int32_t n = 3; n >= 0; --n) {
        int32_t const left = inner.left + column * (cellWidth + m);
        int32_t const top = gridTop + row * (cellHeight + m);
        layout.cells[n] = XUIRect(left, top, left + cellWidth, top + cellHeight);
        layout.photos[n] = FitCentred(layout.cells[n], photos[n]);
        if (--column < 0) {
            column = P - 1;
            --row;
        }
    }

    bool const threeByTwo = layout.kind == GameFaceLayout::kThreeByTwo;
    // In three by two, photo 0 lands top right and photos 1 to 3 fill the bottom row, leaving the
    // two top-left places to the name.
    int32_t const nameRight = threeByTwo ? layout.photos[0].left - m : inner.right;
    int32_t const nameBottom = (threeByTwo ? layout.photos[1].top : layout.photos[0].top) - m;
    layout.name = XUIRect(inner.left, inner.top, nameRight, nameBottom);
    return layout;
}

GameNameLayout GameLayoutNames(XUIRect const& inner, int32_t m, int32_t c, int32_t u, GameSize photo)
{
    int32_t const W = inner.Width();
    int32_t const H = inner.Height();
    GameNameLayout layout;
    // Keeps the default single column of four rows. With m 6, c 20 and a photo 120 high this needs
    // 224.
    if (H >= (m + c) * 4 + photo.height) {
        layout.below = true;
    } else if (W < photo.width + m + u) {
        layout.below = false;
        // Pairs of columns and rows, tried only when a name of width u does not fit beside the
        // photo. In the same example they need heights of 172 and 146. If neither fits, below
        // stays false and the names go beside the photo, narrower than u.
        static int32_t const tries[2][2] = {{2, 2}, {4, 1}};
        for (auto const& t : tries) {
            if (H >= photo.height + (m + c) * t[1]) {
                layout.below = true;
                layout.columns = t[0];
                layout.rows = t[1];
                break;
            }
        }
    } else {
        layout.below = false;
    }

    if (layout.below) {
        // Each row counts a gap as well, so the last cell ends m above the inner bottom.
        int32_t const blockTop = inner.bottom - (m + c) * layout.rows;
        int32_t const cellWidth = (W - m * (layout.columns - 1)) / layout.columns;
        for (int32_t n = 0; n < 4; ++n) {
            int32_t const left = inner.left + (n % layout.columns) * (cellWidth + m);
            int32_t const top = blockTop + (n / layout.columns) * (c + m);
            layout.cells[n] = XUIRect(left, top, left + cellWidth, top + c);
        }
        layout.photo = Centred(XUIRect(inner.left, inner.top, inner.right, layout.cells[0].top - m), photo);
    } else {
        layout.columns = 1;
        layout.rows = 4;
        int32_t const cellWidth = W - photo.width - m;
        // Centres four cells and three gaps on the inner height: from 6 to 274 with m 6 and c 20,
        // the block is 98 high and starts at 140 - 49 = 91.
        int32_t const first = (inner.top + inner.bottom) / 2 - (3 * m + 4 * c) / 2;
        for (int32_t n = 0; n < 4; ++n) {
            int32_t const top = first + n * (c + m);
            layout.cells[n] = XUIRect(inner.right - cellWidth, top, inner.right, top + c);
        }
        // The cells must be placed first, as their left edge bounds the photo's space.
        layout.photo = Centred(XUIRect(inner.left, inner.top, layout.cells[0].left - m, inner.bottom), photo);
    }
    return layout;
}
