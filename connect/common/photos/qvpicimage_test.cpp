/*
 * Pins down the numbers on a photo's way from source rectangle to resampled image: the part kept
 * by cropping, the size fitted into a box, the pixel limit and the colours that resampling gives.
 * The geometry cases work on bare rectangles; the image cases allocate a QVPicImage, paint it with
 * Fill and read the result back through Pixel. The expected values hinge on how a step rounds, so
 * swapping truncation for rounding makes cases fail here.
 */
#include "qvpicimage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(PicGeometryTest, CropKeepsTheMiddleWithMoreRemovedBelow)
{
    // For 300 x 400 the kept size is 195 x 260, so 105 columns and 140 rows go. Half of 105 is cut
    // to 52 on the left, and 0.3 of 140 puts the top at 42. Of a 1 x 1 source 0.65 pixel would
    // remain, which is cut to none.
    struct Case {
        QVPicRect source;
        QVPicRect kept;
    } const cases[] = {
        {{0, 0, 300, 400}, {52, 42, 247, 302}},
        {{10, 20, 310, 420}, {62, 62, 257, 322}},  // moved with the source
        {{0, 0, 1, 1}, {0, 0, 0, 0}},              // nothing left
        {{0, 0, 100, 100}, {17, 10, 82, 75}},
    };
    for (auto const& c : cases) {
        QVPicRect const kept = QVPicCropRect(c.source, 0.65, 0.3);
        EXPECT_EQ(c.kept, kept) << c.source.Width() << " x " << c.source.Height() << " -> " << kept.left << ","
                                << kept.top << "," << kept.right << "," << kept.bottom;
    }
}

TEST(PicGeometryTest, ScaleFitsTheBoxRoundingHalvesUp)
{
    // The smaller ratio decides: 640 x 480 is bound by 228 / 640 and gets 171 rows. 456 x 5 is
    // halved and its 2.5 rows become 3, while 1000 x 1 would have 0.228 rows and ends with none.
    struct Case {
        int32_t width, height;
        int32_t fitWidth, fitHeight;
    } const cases[] = {
        {195, 260, 228, 304}, {228, 304, 228, 304}, {100, 100, 228, 228}, {456, 5, 228, 3},
        {1000, 1, 228, 0},    {640, 480, 228, 171}, {1, 1000, 0, 304},    {0, 10, 0, 0},
    };
    for (auto const& c : cases) {
        // The source starts at (5, 5), so a result that kept the source's position would fail the
        // two origin checks.
        QVPicRect const fit = QVPicScaleRect(QVPicRect{5, 5, 5 + c.width, 5 + c.height}, 228, 304);
        EXPECT_EQ(0, fit.left);
        EXPECT_EQ(0, fit.top);
        EXPECT_EQ(c.fitWidth, fit.Width()) << c.width << " x " << c.height;
        EXPECT_EQ(c.fitHeight, fit.Height()) << c.width << " x " << c.height;
    }
}

TEST(PicImageTest, AllocateRefusesEmptyAndOversizedPictures)
{
    QVPicImage image;
    EXPECT_FALSE(image.Allocate(0, 10));
    EXPECT_FALSE(image.Allocate(10, 0));
    EXPECT_FALSE(image.Allocate(10000, 5001));  // 50,010,000 pixels
    EXPECT_TRUE(image.IsEmpty());
    // The limit is inclusive: exactly 50,000,000 pixels pass.
    EXPECT_TRUE(QVPicImage::SizeAllowed(10000, 5000));
    ASSERT_TRUE(image.Allocate(3, 2));
    EXPECT_EQ(3, image.Width());
    EXPECT_EQ(12u, image.RowBytes());
    image.Free();
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(0, image.Width());
}

// An image whose every pixel is (r, g, b) or, with gradient, red = x.
void Fill(QVPicImage& image, uint8_t r, uint8_t g, uint8_t b, bool gradient = false)
{
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
            // Four bytes make a pixel. The gradient's cast to a byte wraps from column 256 on, so
            // gradient images must stay narrower than that.
            uint8_t* p = image.Row(y) + 4 * x;
            p[0] = gradient ? static_cast<uint8_t>(x) : r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
}

TEST(PicResampleTest, OneColourStaysThatColourShrinkingAndGrowing)
{
    QVPicImage source;
    ASSERT_TRUE(source.Allocate(300, 400));
    Fill(source, 200, 30, 30);
    // The cropped part is 195 x 260, so the first and last sizes enlarge it and 7 x 3 shrinks it.
    for (QVPicRect const& size : {QVPicRect{0, 0, 228, 304}, QVPicRect{0, 0, 7, 3}, QVPicRect{0, 0, 900, 1000}}) {
        QVPicImage dest;
        ASSERT_TRUE(dest.Allocate(static_cast<uint32_t>(size.Width()), static_cast<uint32_t>(size.Height())));
        QVPicResample(source, QVPicCropRect(source.Bounds(), 0.65, 0.3), dest);
        for (int32_t y = 0; y < dest.Height(); y += 3)
            for (int32_t x = 0; x < dest.Width(); x += 3)
                ASSERT_EQ(0xC81E1Eu, dest.Pixel(x, y)) << size.Width() << " at " << x << "," << y;
    }
}

TEST(PicResampleTest, ShrinkingAveragesAndGrowingInterpolatesInsideThePart)
{
    QVPicImage source;
    ASSERT_TRUE(source.Allocate(200, 4));
    Fill(source, 0, 0, 0, true);  // red = x

    // Columns 100..199 halved: each pixel averages two columns (x.5 rounds up).
    QVPicImage half;
    ASSERT_TRUE(half.Allocate(50, 2));
    QVPicResample(source, QVPicRect{100, 0, 200, 4}, half);
    for (int32_t x = 0; x < 50; ++x)
        EXPECT_EQ(uint32_t(101 + 2 * x), half.Pixel(x, 1) >> 16) << x;

    // Columns 10..11 grown to 4: the outer pixels keep the edge values, the
    // inner ones lie between.
    QVPicImage grown;
    ASSERT_TRUE(grown.Allocate(4, 1));
    QVPicResample(source, QVPicRect{10, 0, 12, 4}, grown);
    EXPECT_EQ(10u, grown.Pixel(0, 0) >> 16);
    EXPECT_EQ(10u, grown.Pixel(1, 0) >> 16);  // 10.25 rounds down
    EXPECT_EQ(11u, grown.Pixel(2, 0) >> 16);  // 10.75 rounds up
    EXPECT_EQ(11u, grown.Pixel(3, 0) >> 16);
}

}  // namespace
