// Drawing: DIB sections, blits, lines, fills, edges, resources and the
// limits on bitmap sizes.

#include <cstring>

#include "wcetestdevice.h"
#include "wceuserstate.h"

namespace {

// Exercises the drawing calls against a real window of the simulated device and reads the result
// back pixel by pixel. The fixture registers a white-backed class, opens a 100 by 100 window and
// takes its DC, so a pixel no test has drawn on reads as white. Tests then draw through that DC,
// or through a memory DC holding a DIB section, and compare colours, return values and the last
// error. Objects that are selected have to be swapped out before they can be deleted, which fixes
// the order of the clean-up steps.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

class WCEGdi : public WCETestDevice {
protected:
    void SetUp() override
    {
        // The base set-up comes first because class and window calls fail while no device runs.
        WCETestDevice::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"Plain";
        ASSERT_NE(RegisterClass(&wc), 0);
        window = CreateWindow(u"Plain", u"", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        dc = GetDC(window);
    }
    void TearDown() override
    {
        WCETestDevice::TearDown();  // frees the DC with everything else
    }

    HWND window = nullptr;
    HDC dc = nullptr;

    // Asks for an uncompressed bitmap with a positive height, which means the rows run bottom-up
    // in memory. Callers that expect failure pass null for pixels, and the null result and last
    // error are left for them to check.
    static HBITMAP Dib(int width, int height, int bits, void** pixels)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = WORD(bits);
        info.bmiHeader.biCompression = BI_RGB;
        return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, pixels, nullptr, 0);
    }
};

COLORREF const kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

}  // namespace

TEST_F(WCEGdi, DibSectionLayoutAndBlits)
{
    void* pixels = nullptr;
    HBITMAP dib = Dib(3, 2, 24, &pixels);
    ASSERT_NE(dib, nullptr);
    BITMAP info;
    ASSERT_EQ(GetObject(dib, sizeof info, &info), int(sizeof info));
    // Three pixels of 3 bytes make 9, and rows are padded to a multiple of 4 bytes, so the stride
    // is 12.
    EXPECT_EQ(info.bmWidthBytes, 12);
    // The first bytes are the bottom-left pixel, blue, green, red.
    auto bytes = static_cast<BYTE*>(pixels);
    bytes[0] = 3;
    bytes[1] = 2;
    bytes[2] = 1;
    HDC memory = CreateCompatibleDC(dc);
    // The object that was selected is kept so it can be put back before the DIB is deleted.
    HGDIOBJ old = SelectObject(memory, dib);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(GetPixel(memory, 0, 1), RGB(1, 2, 3));
    SetPixel(memory, 2, 0, kRed);  // top-right: the second row in memory
    // The second row starts at byte 12 and pixel 2 lies 6 bytes into it, so byte 18 is its blue
    // and byte 20 its red.
    EXPECT_EQ(bytes[12 + 6], 0);
    EXPECT_EQ(bytes[12 + 8], 255);
    SetPixel(memory, 1, 0, kGreen);

    ASSERT_TRUE(BitBlt(dc, 10, 10, 3, 2, memory, 0, 0, SRCCOPY));
    // Memory pixel (0, 1) lands at (10 + 0, 10 + 1). Column 13 is one past the three copied
    // columns and must stay white.
    EXPECT_EQ(GetPixel(dc, 10, 11), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 12, 10), kRed);
    EXPECT_EQ(GetPixel(dc, 13, 10), kWhite);

    // Twice the size, nearest pixel: each source pixel becomes 2 × 2.
    ASSERT_TRUE(StretchBlt(dc, 20, 20, 6, 4, memory, 0, 0, 3, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(GetPixel(dc, 20 + x, 20 + y), GetPixel(memory, x / 2, y / 2)) << x << "," << y;

    // The key colour is skipped.
    RECT area{40, 40, 43, 42};
    // A blue ground makes a skipped pixel visible: the green source pixel (1, 0) leaves blue at
    // (41, 40).
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(dc, &area, blue);
    // The source here is the bitmap handle itself, passed while the bitmap is still selected into
    // the memory DC.
    ASSERT_TRUE(TransparentImage(dc, 40, 40, 3, 2, dib, 0, 0, 3, 2, kGreen));
    EXPECT_EQ(GetPixel(dc, 41, 40), kBlue);
    EXPECT_EQ(GetPixel(dc, 42, 40), kRed);
    EXPECT_EQ(GetPixel(dc, 40, 41), RGB(1, 2, 3));

    EXPECT_FALSE(DeleteObject(dib));  // still selected
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteObject(dib));
    EXPECT_FALSE(DeleteObject(dib));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(DeleteDC(memory));
    DeleteObject(blue);
}

TEST_F(WCEGdi, LinesFillsClipsAndEdges)
{
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    // Selecting returns the previous object, which shows that a fresh DC starts with the stock
    // black pen.
    EXPECT_EQ(SelectObject(dc, red), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), red);
    LOGFONT font;
    ASSERT_EQ(GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font), int(sizeof font));
    // A negative height gives the character height rather than the cell height.
    EXPECT_EQ(font.lfHeight, -11);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    MoveToEx(dc, 0, 0, nullptr);
    // The end point is not drawn: a line from 0 to 3 covers pixels 0, 1 and 2.
    LineTo(dc, 3, 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(dc, 2, 0), kRed);
    EXPECT_EQ(GetPixel(dc, 3, 0), kWhite);

    HRGN clip = CreateRectRgn(10, 10, 15, 15);
    EXPECT_EQ(SelectClipRgn(dc, clip), SIMPLEREGION);
    DeleteObject(clip);  // the DC keeps its own copy
    RECT all{0, 0, 100, 100};
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(dc, &all, blue);
    EXPECT_EQ(GetPixel(dc, 14, 14), kBlue);
    EXPECT_EQ(GetPixel(dc, 15, 15), CLR_INVALID);  // outside the clip
    // Removing the clip makes (15, 15) readable again, and its white shows that the fill never
    // reached it.
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(GetPixel(dc, 15, 15), kWhite);
    EXPECT_EQ(GetPixel(dc, 9, 9), kWhite);

    // Expected system colour indices for one edge style. The light pair belongs to the top and
    // left sides, the dark pair to the bottom and right; inner colours sit one pixel inside the
    // outer ones.
    struct Case {
        UINT edge;
        UINT flags;
        int outerLight, outerDark, innerLight, innerDark;
    };
    // For a raised edge BF_SOFT swaps the two light colours and leaves the dark ones alone.
    Case const cases[] = {
        {EDGE_RAISED, BF_RECT, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
        {EDGE_RAISED, BF_RECT | BF_SOFT, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNSHADOW},
        {EDGE_SUNKEN, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    };
    for (Case const& c : cases) {
        RECT box{50, 50, 60, 60};
        // Refilling wipes the edge of the previous case and gives the interior check at (52, 52) a
        // known colour.
        FillRect(dc, &box, blue);
        ASSERT_TRUE(DrawEdge(dc, &box, c.edge, c.flags));
        EXPECT_EQ(GetPixel(dc, 50, 50), GetSysColor(c.outerLight));
        EXPECT_EQ(GetPixel(dc, 55, 50), GetSysColor(c.outerLight));
        EXPECT_EQ(GetPixel(dc, 59, 59), GetSysColor(c.outerDark));
        EXPECT_EQ(GetPixel(dc, 59, 50), GetSysColor(c.outerDark));  // the corner belongs to the dark side
        EXPECT_EQ(GetPixel(dc, 51, 51), GetSysColor(c.innerLight));
        EXPECT_EQ(GetPixel(dc, 58, 58), GetSysColor(c.innerDark));
        EXPECT_EQ(GetPixel(dc, 52, 52), kBlue);  // two pixels, nothing more
    }
    DeleteObject(blue);
    // The red pen must leave the DC first, since a selected object cannot be deleted.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(red);
}

TEST_F(WCEGdi, ResourcesLoadAsPngs)
{
    std::string const folder = HostFolder("pictures");
    std::vector<uint32_t> picture(8 * 6, 0xFF00FF00u);  // opaque green
    picture[0] = 0x00000000u;                            // a transparent corner
    ASSERT_TRUE(wce::WritePng(folder + "/b.png", 8, 6, picture));
    WCEDriver::AddBitmapResource(200, folder + "/b.png");
    WCEDriver::AddIconResource(101, folder + "/b.png");

    HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(200));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info;
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 6);
    // Number 201 was never registered, so the lookup itself has to fail.
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(201)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

    // The 8 by 6 picture is asked for at 32 by 32, so (31, 31) is the last pixel drawn and (32,
    // 32) lies just outside.
    HICON icon = static_cast<HICON>(LoadImage(nullptr, MAKEINTRESOURCE(101), IMAGE_ICON, 32, 32, 0));
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);  // transparent
    EXPECT_EQ(GetPixel(dc, 31, 31), kGreen);
    EXPECT_EQ(GetPixel(dc, 32, 32), kWhite);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(dc, 0, 0, icon));
}

TEST_F(WCEGdi, AWindowResizedThroughNoWidthKeepsItsPixels)
{
    // Through a width of 0 and back: nothing is copied from or to a surface
    // without rows, and the window draws again at its new size.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 0, 40, SWP_NOMOVE | SWP_NOZORDER));
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 30, 40, SWP_NOMOVE | SWP_NOZORDER));
    HDC const again = GetDC(window);
    // Pixel (29, 39) is the last one of a 30 by 40 surface, so it can be set only if the surface
    // has grown back to full size.
    EXPECT_NE(CLR_INVALID, SetPixel(again, 29, 39, kRed));
    EXPECT_EQ(kRed, GetPixel(again, 29, 39));
    ReleaseDC(window, again);
}

TEST_F(WCEGdi, OversizedBitmapsAndWrongHandlesFail)
{
    struct Case {
        int width, height, bits;
        DWORD error;
    };
    // 4097 × 4096 is 16781312 pixels, just over 2^24 = 16777216. In the third case 2^30 pixels of
    // 4 bytes come to 2^32 bytes, which would wrap to 0 in 32-bit arithmetic.
    Case const cases[] = {
        {4097, 4096, 24, ERROR_NOT_ENOUGH_MEMORY},          // above 2^24 pixels
        {0x7FFFFFFF, 0x7FFFFFFF, 32, ERROR_NOT_ENOUGH_MEMORY},  // the size overflows
        {0x40000000, 1, 32, ERROR_NOT_ENOUGH_MEMORY},
        {4, 4, 16, ERROR_INVALID_PARAMETER},
        {0, 4, 24, ERROR_INVALID_PARAMETER},
    };
    for (Case const& c : cases) {
        // Clearing the error keeps the code left by the previous case from passing for this one.
        SetLastError(0);
        EXPECT_EQ(Dib(c.width, c.height, c.bits, nullptr), nullptr) << c.width;
        EXPECT_EQ(GetLastError(), c.error) << c.width;
    }
    // Exactly 2^24 pixels is still allowed, which pins the limit from below.
    EXPECT_NE(Dib(4096, 4096, 24, nullptr), nullptr);
    // 0x10000 squared is 2^32, a pixel count that would wrap to 0 in 32 bits.
    EXPECT_EQ(CreateCompatibleBitmap(dc, 0x10000, 0x10000), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);

    // A brush is no DC; a released DC is gone; a dead window has no DC.
    HBRUSH brush = CreateSolidBrush(kRed);
    EXPECT_EQ(GetPixel(reinterpret_cast<HDC>(brush), 0, 0), CLR_INVALID);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(uintptr_t(0x12345678))), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(SetPixel(dc, 0, 0, kRed), CLR_INVALID);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    DestroyWindow(window);
    EXPECT_EQ(GetDC(window), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}
