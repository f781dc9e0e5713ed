#pragma once
// The arithmetic of the two game areas' layouts: where the face game puts
// its name and four photos, and where the name game puts its photo and four
// name cells. Pure functions of the inner rectangle, the toolkit's sizes and
// the photos' sizes, so the areas only draw what these answer.

#include <cstdint>

#include "xuirect.h"

struct GameSize {
    int32_t width = 0;
    int32_t height = 0;
};

struct GameFaceLayout {
    enum Kind : int32_t { kRow = 0, kThreeByTwo = 1, kTwoByTwo = 2 };
    Kind kind = kRow;
    // The photo size each layout scored (A, B, C).
    GameSize scored[3];
    int32_t columns = 4;
    int32_t rows = 1;
    // Cells and the photos fitted and centred in them, photo order.
    XUIRect cells[4];
    XUIRect photos[4];
    XUIRect name;
};

// inner: the area inset by the gap m; h: the name's line height; photos:
// the four photos' sizes, an undecodable one with a width or height of 0
// (left out of the aspect ratios; with none left, square).
GameFaceLayout GameLayoutFaces(XUIRect const& inner, int32_t m, int32_t h, GameSize const photos[4]);

struct GameNameLayout {
    bool below = true;  // the names under the photo, else beside it
    int32_t columns = 1;
    int32_t rows = 4;
    XUIRect photo;
    XUIRect cells[4];
};

// inner: the area inset by m; c: the cell height; u: the least name width;
// photo: the correct candidate's photo at its natural size.
GameNameLayout GameLayoutNames(XUIRect const& inner, int32_t m, int32_t c, int32_t u, GameSize photo);
