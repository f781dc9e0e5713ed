#include <gtest/gtest.h>

#include "gamelayout.h"

namespace {

GameSize const kSquare[4] = {{100, 100}, {100, 100}, {100, 100}, {100, 100}};

std::string Text(XUIRect const& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(GameFaceLayoutTest, ChoosesTheLayoutWithTheLargestPhotos)
{
    struct Case {
        int32_t width;
        int32_t height;
        GameFaceLayout::Kind kind;
        int32_t a, b, c;  // scored photo sides of A, B, C
    } const cases[] = {
        {240, 240, GameFaceLayout::kTwoByTwo, 58, 78, 110},
        {320, 120, GameFaceLayout::kRow, 78, 59, 50},
        {320, 200, GameFaceLayout::kThreeByTwo, 78, 99, 90},
    };
    for (Case const& c : cases) {
        GameFaceLayout const layout = GameLayoutFaces(XUIRect(2, 2, 2 + c.width, 2 + c.height), 2, 16, kSquare);
        EXPECT_EQ(layout.kind, c.kind) << c.width << "x" << c.height;
        int32_t const sides[3] = {c.a, c.b, c.c};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(layout.scored[k].width, sides[k]) << c.width << "x" << c.height << " layout " << k;
            EXPECT_EQ(layout.scored[k].height, sides[k]) << c.width << "x" << c.height << " layout " << k;
        }
    }
}

TEST(GameFaceLayoutTest, PlacesPhotosReadingOrderAndTheNameInTheFreeCells)
{
    // 3 x 2 in 320 x 200: cells 105 wide, 99 high; photo 0 alone at the
    // right of the top row, the name over the two top-left cells.
    GameFaceLayout const b = GameLayoutFaces(XUIRect(0, 0, 320, 200), 2, 16, kSquare);
    ASSERT_EQ(b.kind, GameFaceLayout::kThreeByTwo);
    EXPECT_EQ(Text(b.cells[0]), "214,0,319,99");
    EXPECT_EQ(Text(b.cells[1]), "0,101,105,200");
    EXPECT_EQ(Text(b.cells[3]), "214,101,319,200");
    EXPECT_EQ(Text(b.photos[0]), "217,0,316,99");
    EXPECT_EQ(Text(b.name), "0,0,215,99");

    // 2 x 2 in 240 x 240: the grid below a name band across the top.
    GameFaceLayout const c = GameLayoutFaces(XUIRect(0, 0, 240, 240), 2, 16, kSquare);
    EXPECT_EQ(Text(c.cells[0]), "0,18,119,128");
    EXPECT_EQ(Text(c.cells[3]), "121,130,240,240");
    EXPECT_EQ(Text(c.photos[0]), "4,18,114,128");
    EXPECT_EQ(Text(c.name), "0,0,240,16");
}

TEST(GameFaceLayoutTest, UndecodablePhotosAreLeftOutOfTheAspectRatios)
{
    // Tall photos beside undecodable ones: the tall ratio alone decides.
    GameSize const mixed[4] = {{0, 0}, {75, 100}, {0, 120}, {75, 100}};
    GameFaceLayout const layout = GameLayoutFaces(XUIRect(0, 0, 240, 240), 2, 16, mixed);
    EXPECT_EQ(layout.scored[2].width, 82);  // 110 high at 3:4
    EXPECT_EQ(layout.scored[2].height, 110);

    // None decodable: square.
    GameSize const none[4] = {};
    GameFaceLayout const square = GameLayoutFaces(XUIRect(0, 0, 240, 240), 2, 16, none);
    EXPECT_EQ(square.kind, GameFaceLayout::kTwoByTwo);
    EXPECT_EQ(square.scored[2].width, 110);
    EXPECT_EQ(Text(square.photos[3]), Text(square.cells[3]));
}

TEST(GameNameLayoutTest, NamesGoBelowOrBesideThePhoto)
{
    // Tall: one column of four under the photo.
    GameNameLayout const tall = GameLayoutNames(XUIRect(2, 2, 238, 270), 2, 20, 80, GameSize{114, 152});
    EXPECT_TRUE(tall.below);
    EXPECT_EQ(tall.columns, 1);
    EXPECT_EQ(Text(tall.cells[0]), "2,182,238,202");
    EXPECT_EQ(Text(tall.cells[3]), "2,248,238,268");
    EXPECT_EQ(Text(tall.photo), "63,15,177,167");

    // Landscape without room beside the photo: two columns of two.
    GameNameLayout const wide = GameLayoutNames(XUIRect(0, 0, 300, 200), 2, 20, 80, GameSize{228, 152});
    EXPECT_TRUE(wide.below);
    EXPECT_EQ(wide.columns, 2);
    EXPECT_EQ(wide.rows, 2);
    EXPECT_EQ(wide.cells[0].Width(), 149);
    EXPECT_EQ(Text(wide.cells[1]), "151,156,300,176");
    EXPECT_EQ(Text(wide.cells[2]), "0,178,149,198");

    // Room beside the photo: a column of four at the right, centred.
    GameNameLayout const beside = GameLayoutNames(XUIRect(0, 0, 320, 200), 2, 20, 80, GameSize{114, 152});
    EXPECT_FALSE(beside.below);
    EXPECT_EQ(Text(beside.cells[0]), "116,57,320,77");
    EXPECT_EQ(Text(beside.cells[3]), "116,123,320,143");
    EXPECT_EQ(Text(beside.photo), "0,24,114,176");

    // No room anywhere: beside, as the last resort.
    GameNameLayout const cramped = GameLayoutNames(XUIRect(0, 0, 200, 160), 2, 20, 80, GameSize{228, 152});
    EXPECT_FALSE(cramped.below);
}

}  // namespace
