/*
 * Checks the picture codecs with pictures built in memory, so no sample files are needed.
 * Flat-colour JPEGs and PNGs are decoded and one pixel is compared within a small tolerance, while
 * encoded output is read back by a separate test reader. The failure cases start from valid files
 * and change chosen bytes, repairing the PNG checksum where the damage has to get past it.
 */
#include "qvpiccodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "qvpicimage.h"
#include "qvpictestsupport.h"
#include "xcapturelog.h"
#include "xjpegtestsupport.h"

namespace {

bool Decode(std::string const& bytes, QVPicImage& image, ILog* log = nullptr)
{
    return QVPicDecode(reinterpret_cast<uint8_t const*>(bytes.data()), bytes.size(), image, log);
}

// Within tolerance per channel of the colour 0xRRGGBB.
::testing::AssertionResult Near(uint32_t expected, uint32_t actual, int tolerance)
{
    for (int shift : {16, 8, 0}) {
        int const e = (expected >> shift) & 0xFF;
        int const a = (actual >> shift) & 0xFF;
        if (std::abs(e - a) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "expected " << expected << ", got " << actual;
    }
    return ::testing::AssertionSuccess();
}

// A JPEG of the colour space from one sample pattern (grey: 1 component,
// CMYK with the Adobe marker: 4).
std::string JPEGOf(J_COLOR_SPACE space, int components, uint32_t width, uint32_t height, uint8_t const* pixel)
{
    // The fill ignores the position, so the picture is one flat colour that lossy compression
    // hardly shifts; pixel must hold a sample for each component.
    JPEGBytes const bytes = MakeJPEG(width, height, space, components, [&](uint32_t, uint32_t, JSAMPLE* p) {
        for (int c = 0; c < components; ++c)
            p[c] = pixel[c];
    });
    return std::string(bytes.begin(), bytes.end());
}

// Replaces the chunk's CRC after its bytes were changed.
void FixChunkCRC(std::string& png, size_t chunkStart)
{
    uint32_t length = 0;
    for (size_t i = 0; i < 4; ++i)
        length = (length << 8) | uint8_t(png[chunkStart + i]);
    // A PNG chunk is a big-endian length, a four-byte type, the data and the CRC. The CRC covers
    // type and data but not the length, hence the start at + 4 and the size length + 4.
    uLong crc = crc32(0, reinterpret_cast<Bytef const*>(png.data() + chunkStart + 4), length + 4);
    for (int i = 0; i < 4; ++i)
        png[chunkStart + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
}

TEST(PicCodecTest, EncodedPhotosAreBaselineThreeComponentJPEGsThatComeBackClose)
{
    QVPicImage image;
    // 228 is not a multiple of 16, so the blocks at the right edge, 16 pixels wide with 2x2
    // subsampling, are only partly covered by the picture.
    ASSERT_TRUE(image.Allocate(228, 304));
    for (int32_t y = 0; y < 304; ++y)
        for (int32_t x = 0; x < 228; ++x) {
            uint8_t* p = image.Row(y) + 4 * x;
            p[0] = 200, p[1] = 30, p[2] = 30, p[3] = 255;
        }
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(QVPicEncodeJPEG(image, jpeg, nullptr));
    PicTestJPEGInfo const info = PicTestReadJPEG(std::string(jpeg.begin(), jpeg.end()));
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(228u, info.width);
    EXPECT_EQ(304u, info.height);
    EXPECT_EQ(3, info.components);
    EXPECT_TRUE(info.baseline);
    EXPECT_TRUE(Near(0xC81E1E, (uint32_t(info.centre[0]) << 16) | (info.centre[1] << 8) | info.centre[2], 3));

    QVPicImage empty;
    // jpeg still holds the stream from above, so this shows that a failed encode clears old
    // output.
    EXPECT_FALSE(QVPicEncodeJPEG(empty, jpeg, nullptr));
    EXPECT_TRUE(jpeg.empty());
}

TEST(PicCodecTest, JPEGsOfEveryColourSpaceDecodeToRGB)
{
    uint8_t const grey[] = {128};
    // With inverted inks a channel is ink times black over 255, and black stored as 255 means
    // none: red is 200 * 255 / 255 = 200, or 0xC8.
    uint8_t const adobeCMYK[] = {200, 30, 30, 255};  // Adobe stores the inks inverted
    uint8_t const rgb[] = {10, 120, 240};
    struct Case {
        J_COLOR_SPACE space;
        int components;
        uint8_t const* pixel;
        uint32_t rgb;
    } const cases[] = {
        {JCS_GRAYSCALE, 1, grey, 0x808080},
        {JCS_CMYK, 4, adobeCMYK, 0xC81E1E},
        {JCS_RGB, 3, rgb, 0x0A78F0},
    };
    for (auto const& c : cases) {
        QVPicImage image;
        ASSERT_TRUE(Decode(JPEGOf(c.space, c.components, 17, 9, c.pixel), image)) << c.space;
        EXPECT_EQ(17, image.Width());
        EXPECT_EQ(9, image.Height());
        EXPECT_TRUE(Near(c.rgb, image.Pixel(8, 4), 4)) << c.space;
    }
}

TEST(PicCodecTest, PNGsOfEveryTypeAndDepthDecodeToRGBOverWhite)
{
    struct Case {
        int type;
        int depth;
        uint8_t value;
        bool interlaced;
        bool trns;
        uint32_t rgb;
    } const cases[] = {
        {PNG_COLOR_TYPE_GRAY, 1, 0x00, false, false, 0x000000},
        {PNG_COLOR_TYPE_GRAY, 4, 0xA0, false, false, 0xAAAAAA},  // 0xA scaled to 8 bits
        {PNG_COLOR_TYPE_GRAY, 8, 0x40, true, false, 0x404040},
        {PNG_COLOR_TYPE_GRAY, 16, 0x40, false, false, 0x404040},
        {PNG_COLOR_TYPE_RGB, 8, 0x33, false, false, 0x333333},
        {PNG_COLOR_TYPE_RGB, 16, 0x33, true, false, 0x333333},
        {PNG_COLOR_TYPE_PALETTE, 2, 0x77, false, false, 0x777777},
        {PNG_COLOR_TYPE_PALETTE, 8, 0x00, false, true, 0xFFFFFF},  // fully transparent: white
        {PNG_COLOR_TYPE_RGB_ALPHA, 8, 0x80, false, false, 0xC0C0C0},  // 0x80 half over white
        {PNG_COLOR_TYPE_GRAY_ALPHA, 16, 0xFF, false, false, 0xFFFFFF},
    };
    for (auto const& c : cases) {
        std::string const png = PicTestPNG(13, 7, c.type, c.depth, c.value, c.interlaced, c.trns);
        ASSERT_FALSE(png.empty());
        QVPicImage image;
        ASSERT_TRUE(Decode(png, image)) << c.type << "/" << c.depth;
        EXPECT_EQ(13, image.Width());
        EXPECT_EQ(7, image.Height());
        // The last pixel is reached only when whole rows, down to the final one, were unpacked.
        // The tolerance covers rounding: 0x80 at alpha 0x80 over white is 128 * 128 / 255 + 127,
        // about 191, against the 192 in the table.
        EXPECT_TRUE(Near(c.rgb, image.Pixel(12, 6), 1)) << c.type << "/" << c.depth;
    }
}

TEST(PicCodecTest, DamagedTruncatedForeignAndHugeFilesFailQuietly)
{
    std::string const jpeg = PicTestJPEG(300, 400, 200, 30, 30);
    std::string const png = PicTestPNG(64, 64, PNG_COLOR_TYPE_RGB, 8, 0x55);
    ASSERT_FALSE(jpeg.empty());
    ASSERT_FALSE(png.empty());

    std::string damagedPNG = png;  // bytes inside IDAT changed, CRC made right again
    // find gives the place of the type name; FixChunkCRC wants the length field four bytes before
    // it.
    size_t const idat = damagedPNG.find("IDAT") - 4;
    // The data starts at idat + 8 with the two-byte zlib header. Beginning at + 10 leaves that
    // header intact, so the damage lies in the compressed data itself.
    for (size_t i = idat + 10; i < idat + 20; ++i)
        damagedPNG[i] = static_cast<char>(damagedPNG[i] ^ 0x5A);
    FixChunkCRC(damagedPNG, idat);
    std::string badCRCPNG = png;
    badCRCPNG[idat + 12] = static_cast<char>(badCRCPNG[idat + 12] ^ 1);

    std::string hugeJPEG = jpeg;  // SOF0 says 10000 x 10000
    size_t const sof = hugeJPEG.find("\xFF\xC0");
    ASSERT_NE(std::string::npos, sof);
    // After the marker come two bytes of segment length and one of precision, so the height is at
    // + 5 and the width at + 7. 10000 x 10000 is 100 million pixels, twice kMaxPixels.
    for (size_t at : {sof + 5, sof + 7}) {
        hugeJPEG[at] = static_cast<char>(10000 >> 8);
        hugeJPEG[at + 1] = static_cast<char>(10000 & 0xFF);
    }
    std::string hugePNG = png;  // IHDR says 10000 x 10000
    // Signature (8), chunk length (4) and type (4) put the width at 16 and the height at 20.
    for (size_t at : {size_t(16), size_t(20)}) {
        hugePNG[at] = 0, hugePNG[at + 1] = 0;
        hugePNG[at + 2] = static_cast<char>(10000 >> 8), hugePNG[at + 3] = static_cast<char>(10000 & 0xFF);
    }
    // With a wrong CRC the header would be rejected for that, and the size limit would go
    // untested.
    FixChunkCRC(hugePNG, 8);

    struct Case {
        char const* what;
        std::string bytes;
    } const cases[] = {
        {"text", "this is not a picture\n"},
        {"empty", ""},
        {"first half of a JPEG", jpeg.substr(0, jpeg.size() / 2)},
        {"JPEG header only", jpeg.substr(0, 3)},
        {"damaged PNG data", damagedPNG},
        {"PNG with a bad CRC", badCRCPNG},
        {"first half of a PNG", png.substr(0, png.size() / 2)},
        {"huge JPEG", hugeJPEG},
        {"huge PNG", hugePNG},
    };
    for (auto const& c : cases) {
        XCaptureLog log;
        QVPicImage image;
        // Starting with pixels makes the IsEmpty check below prove that a failed decode drops the
        // old picture.
        ASSERT_TRUE(image.Allocate(2, 2));
        ::testing::internal::CaptureStderr();
        bool const decoded = Decode(c.bytes, image, &log);
        std::string const err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(decoded) << c.what;
        EXPECT_TRUE(image.IsEmpty()) << c.what;
        EXPECT_EQ("", err) << c.what;
        for (auto const& line : log.lines)
            EXPECT_EQ('2', line[0]) << c.what << ": " << line;
    }

    XCaptureLog log;
    QVPicImage image;
    // libjpeg only warns about missing data and fills in the rest, so the decoder has to turn that
    // warning into a failure; the last log line shows that this was the cause.
    ASSERT_FALSE(Decode(jpeg.substr(0, jpeg.size() / 2), image, &log));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ("2 JPEG: Premature end of JPEG file", log.lines.back());
}

}  // namespace
