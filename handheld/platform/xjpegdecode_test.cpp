/*
 * Encodes small photos in memory, decodes them with XJPEGDecodeToBitmap and compares size, row
 * order and colours. The fixture's Decode checks the form of each bitmap, copies its pixels into
 * m_bits and deletes it, so Pixel always reads the latest successful decode. Damaged or
 * unsupported input must fail without printing and must leave the next decode unaffected.
 */
#include "xjpegdecode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "wcetestdevice.h"
#include "xjpegtestsupport.h"

namespace {

using Bytes = JPEGBytes;

// 101 × 80, white with a red 16 × 16 block at the top left.
Bytes RedCornerPhoto()
{
    // The block's 16-pixel sides are multiples of JPEG's 8-pixel blocks, so its edges fall between
    // blocks.
    return MakeJPEG(101, 80, JCS_RGB, 3, [](uint32_t x, uint32_t y, JSAMPLE* p) {
        bool red = x < 16 && y < 16;
        p[0] = 255;
        p[1] = red ? 0 : 255;
        p[2] = red ? 0 : 255;
    });
}

class JPEGDecode : public WCETestDevice {
protected:
    // Decodes; on success checks the bitmap's form and keeps its bits.
    int32_t Decode(Bytes const& photo, int32_t scale, uint32_t length = 0xFFFFFFFF)
    {
        // Starts as a non-null value, so the null check after a failure proves that the decoder
        // cleared it.
        HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
        // The exact bytes in a buffer of their own, so a read past the end is caught.
        Bytes copy(photo.begin(), photo.begin() + std::min<size_t>(photo.size(), length));
        // An empty vector's data() may be null, so a zero length is tested with the photo's own
        // pointer instead; otherwise the null check could be what refuses it.
        int32_t result = XJPEGDecodeToBitmap(copy.empty() ? photo.data() : copy.data(), uint32_t(copy.size()), scale,
                                             &bitmap);
        // Cleared before the result is looked at, so a failed decode leaves no pixels of an
        // earlier one.
        m_bits.clear();
        m_width = m_height = 0;
        if (result != 0) {
            EXPECT_EQ(bitmap, nullptr);
            return result;
        }
        BITMAP info = {};
        EXPECT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
        EXPECT_EQ(info.bmPlanes, 1);
        EXPECT_EQ(info.bmBitsPixel, 24);
        // Rows have no padding because the width is a multiple of 4: 100 pixels take exactly 300
        // bytes. The copy below and Pixel rely on it.
        EXPECT_EQ(info.bmWidthBytes, info.bmWidth * 3);
        m_width = info.bmWidth;
        m_height = info.bmHeight;
        BYTE const* bits = static_cast<BYTE const*>(info.bmBits);
        m_bits.assign(bits, bits + size_t(m_width) * size_t(m_height) * 3);
        EXPECT_TRUE(DeleteObject(bitmap));
        return result;
    }

    // Blue, green, red of a pixel, counted in rows of the bits (row 0 is the
    // bottom of the picture).
    std::vector<int> Pixel(LONG x, LONG row) const
    {
        // At width 100, Pixel(0, 79) starts at byte (79 * 100 + 0) * 3 = 23700. The caller must
        // keep x and row inside the bitmap, as the index is not checked.
        size_t at = (size_t(row) * size_t(m_width) + size_t(x)) * 3;
        return {m_bits[at], m_bits[at + 1], m_bits[at + 2]};
    }

    // JPEG is lossy, so each channel may differ by up to 10.
    static bool Near(std::vector<int> const& got, std::vector<int> const& want)
    {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 10)
                return false;
        return true;
    }

    LONG m_width = 0;
    LONG m_height = 0;
    std::vector<BYTE> m_bits;
};

}  // namespace

TEST_F(JPEGDecode, ColourPhotoIntoABottomUpBitmap)
{
    Bytes photo = RedCornerPhoto();
    ASSERT_EQ(Decode(photo, 1), 0);
    // 101 & ~3 is 100: the rightmost column is dropped.
    EXPECT_EQ(m_width, 100);
    EXPECT_EQ(m_height, 80);
    EXPECT_TRUE(Near(Pixel(0, 79), {0, 0, 255}));      // the photo's top left
    EXPECT_TRUE(Near(Pixel(0, 0), {255, 255, 255}));   // its bottom left
    EXPECT_TRUE(Near(Pixel(99, 79), {255, 255, 255}));

    ASSERT_EQ(Decode(photo, 2), 0);
    EXPECT_EQ(m_width, 48);  // the decoder's 51, rounded down
    EXPECT_EQ(m_height, 40);
    // At half scale the red block is about 8 × 8 pixels, and the top of the picture is row 39 of
    // 40.
    EXPECT_TRUE(Near(Pixel(0, 39), {0, 0, 255}));

    // The header function rounds the width itself, so it is given the undivided 101.
    BITMAPINFOHEADER header = XJPEGBitmapHeader(101, 80);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 100);
    EXPECT_EQ(header.biHeight, 80);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, BI_RGB);
    EXPECT_EQ(header.biSizeImage, 80u * 100u * 3u);
    EXPECT_EQ(header.biXPelsPerMeter, 3780);
    EXPECT_EQ(header.biYPelsPerMeter, 3780);
}

TEST_F(JPEGDecode, GreyPhotoComesOutAsEqualChannels)
{
    Bytes photo = MakeJPEG(20, 10, JCS_GRAYSCALE, 1, [](uint32_t x, uint32_t, JSAMPLE* p) {
        p[0] = x < 10 ? 40 : 200;
    });
    ASSERT_EQ(Decode(photo, 1), 0);
    EXPECT_EQ(m_width, 20);
    EXPECT_EQ(m_height, 10);
    // Both columns lie outside the 8-pixel block, columns 8 to 15, that holds the step at 10, so
    // they keep their flat grey.
    for (LONG x : {0, 19}) {
        std::vector<int> p = Pixel(x, 5);
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
        EXPECT_TRUE(Near(p, x == 0 ? std::vector<int>{40, 40, 40} : std::vector<int>{200, 200, 200}));
    }
}

TEST_F(JPEGDecode, BadPhotosFailSilentlyAndTheNextDecodeWorks)
{
    Bytes const photo = RedCornerPhoto();
    Bytes const png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                       0,    0,   0,   1,   0,    0,    0,    1,    8, 2, 0, 0,  0,   0x90, 0x77, 0x53, 0xDE};
    // Four components are refused once the header is read, before any bitmap is made.
    Bytes const cmyk = MakeJPEG(16, 16, JCS_CMYK, 4, [](uint32_t, uint32_t, JSAMPLE* p) {
        p[0] = 10, p[1] = 200, p[2] = 30, p[3] = 0;
    });
    // Junk between two markers: the library's corrupt-data warning.
    Bytes junk = photo;
    // Offset 2 is just past the start marker FF D8.
    junk.insert(junk.begin() + 2, {0x12, 0x34});
    // An APP1 segment longer than the photo: its skip stops at the end.
    Bytes const longSkip = {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 0x00, 0x00};
    // Length cuts the photo, and 0xFFFFFFFF passes all of it. Dropping the last 2 bytes removes
    // only the end marker FF D9, yet it must still fail: the source has handed out everything and
    // refuses a second request.
    struct Case {
        char const* what;
        Bytes bytes;
        uint32_t length;
        int32_t scale;
    } const cases[] = {
        {"empty", photo, 0, 1},
        {"first 100 bytes", photo, 100, 1},
        {"first half", photo, uint32_t(photo.size() / 2), 1},
        {"all but the end marker", photo, uint32_t(photo.size() - 2), 1},
        {"PNG", png, 0xFFFFFFFF, 1},
        {"CMYK", cmyk, 0xFFFFFFFF, 1},
        {"junk", junk, 0xFFFFFFFF, 1},
        {"long skip", longSkip, 0xFFFFFFFF, 1},
        {"scale 0", photo, 0xFFFFFFFF, 0},
    };
    // libjpeg's default handler prints to stderr, so the captured text must be empty. A good
    // decode follows each bad one to show that no state carries over.
    for (Case const& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_NE(Decode(c.bytes, c.scale, c.length), 0) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_EQ(Decode(photo, 1), 0) << "after " << c.what;
    }
    // Null arguments are refused before a decompressor is created.
    HBITMAP bitmap = nullptr;
    EXPECT_NE(XJPEGDecodeToBitmap(nullptr, 10, 1, &bitmap), 0);
    EXPECT_NE(XJPEGDecodeToBitmap(photo.data(), uint32_t(photo.size()), 1, nullptr), 0);
}
