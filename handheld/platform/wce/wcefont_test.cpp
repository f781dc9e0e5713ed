// Text: extents, fitting, weights, opaque cells, the journal and surrogates.

#include "wcetestdevice.h"

namespace {

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

// Gives each test a device from the base fixture, one plain 240 by 320 window and a DC on it.
class WCEText : public WCETestDevice {
protected:
    void SetUp() override
    {
        WCETestDevice::SetUp();
        Open();
    }

    // Separate from SetUp because a test that starts another device has to make its window and DC
    // anew.
    void Open()
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = u"Plain";
        ASSERT_NE(RegisterClass(&wc), 0);
        window = CreateWindow(u"Plain", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
        dc = GetDC(window);
    }

    SIZE Extent(std::u16string const& text)
    {
        // -1 is no valid extent, so a call that leaves size unset cannot pass for a measured
        // width.
        SIZE size{-1, -1};
        EXPECT_TRUE(GetTextExtentPoint32(dc, text.data(), int(text.size()), &size));
        return size;
    }

    static HFONT Font(LONG weight, BYTE italic = 0, LONG height = 0)
    {
        LOGFONT lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfItalic = italic;
        return CreateFontIndirect(&lf);
    }

    HWND window = nullptr;
    HDC dc = nullptr;
};

}  // namespace

TEST_F(WCEText, ExtentsAddUpWithoutKerning)
{
    SIZE const av = Extent(u"AV"), a = Extent(u"A"), v = Extent(u"V");
    EXPECT_GT(a.cx, 0);
    // Holds because each glyph's advance is rounded on its own and no pair is kerned.
    EXPECT_EQ(av.cx, a.cx + v.cx);
    for (std::u16string text : {u"", u"|", u"gjpq", u"ÉÀ", u"AV"})
        EXPECT_EQ(Extent(text).cy, av.cy) << Ascii(text);
    EXPECT_GE(av.cy, 11);
    EXPECT_LE(av.cy, 16);

    // The longest prefix within the limit, and every prefix's width.
    std::u16string const text = u"Hello world";
    // "Hello w" is 7 units, so a limit of exactly its width fits 7 and one pixel less fits 6.
    // widths[6] is the total after the seventh unit.
    int const limit = Extent(u"Hello w").cx;
    int fit = -1;
    int widths[11];
    SIZE size;
    ASSERT_TRUE(GetTextExtentExPoint(dc, text.data(), int(text.size()), limit, &fit, widths, &size));
    EXPECT_EQ(fit, 7);
    EXPECT_EQ(widths[6], limit);
    EXPECT_EQ(widths[10], size.cx);
    ASSERT_TRUE(GetTextExtentExPoint(dc, text.data(), int(text.size()), limit - 1, &fit, nullptr, &size));
    EXPECT_EQ(fit, 6);

    // Bold is wider; italics and large screens measure too.
    HFONT regular = Font(FW_NORMAL), bold = Font(FW_BOLD), italic = Font(FW_NORMAL, 1);
    SelectObject(dc, regular);
    int const normalWidth = Extent(u"WWW").cx;
    SelectObject(dc, bold);
    EXPECT_GT(Extent(u"WWW").cx, normalWidth);
    SelectObject(dc, italic);
    EXPECT_GT(Extent(u"WWW").cx, 0);
    // DeleteObject refuses a font that is still selected, so the system font goes back in first.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    for (HFONT f : {regular, bold, italic})
        EXPECT_TRUE(DeleteObject(f));

    // A lone surrogate measures as U+FFFD.
    EXPECT_EQ(Extent(u"a\xD800" u"b").cx, Extent(u"a\xFFFD" u"b").cx);
}

TEST_F(WCEText, LargeScreensDoubleTheSystemFontAndMetrics)
{
    int const small = Extent(u"Hello").cx;
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
    WCEDeviceOptions options;
    options.profile = WCEProfile::Preset("pocketpc-vga");
    Start(options);
    // Makes a new window and DC, so that the text below is measured under the new profile.
    Open();
    int const large = Extent(u"Hello").cx;
    // Advances are rounded for each glyph at both sizes, so five letters need not double exactly;
    // 5 pixels either way are allowed.
    EXPECT_GE(large, 2 * small - 5);
    EXPECT_LE(large, 2 * small + 5);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
}

TEST_F(WCEText, OpaqueTextStaysInItsCellAndIsJournalled)
{
    RECT all{0, 0, 240, 320};
    // White everywhere first, so that a pixel changed outside the cell shows up.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkColor(dc, RGB(0, 128, 0));
    SetTextColor(dc, RGB(255, 255, 0));
    std::u16string const text = u"Wjg|";
    SIZE const size = Extent(text);
    ASSERT_TRUE(ExtTextOut(dc, 10, 20, ETO_OPAQUE, nullptr, text.data(), UINT(text.size()), nullptr));
    int inside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            COLORREF const p = GetPixel(dc, x, y);
            // The cell is half open: it runs from (10, 20) up to but not including (10 + cx, 20 +
            // cy).
            bool const inCell = x >= 10 && x < 10 + size.cx && y >= 20 && y < 20 + size.cy;
            if (!inCell)
                EXPECT_EQ(p, RGB(255, 255, 255)) << x << "," << y;
            else if (p != RGB(0, 128, 0))
                ++inside;  // ink
        }
    EXPECT_GT(inside, 10);

    // Transparent text over the window, clipped.
    SetBkMode(dc, TRANSPARENT);
    RECT clip{100, 100, 110, 110};
    ASSERT_TRUE(ExtTextOut(dc, 100, 100, ETO_CLIPPED, &clip, u"WW", 2, nullptr));
    // x = 115 is past the clip's right edge of 110.
    EXPECT_EQ(GetPixel(dc, 115, 105), RGB(255, 255, 255));

    std::vector<std::string> const journal = WCEDriver::TextJournal();
    // Two entries for two ExtTextOut calls: Extent measures without journalling.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], "#1 10,20 clip 0,0,240,320 \"Wjg|\"");
    // The ETO_CLIPPED rectangle does not show here, as the journal notes the DC's own clip.
    EXPECT_EQ(journal[1], "#1 100,100 clip 0,0,240,320 \"WW\"");
    HDC memory = CreateCompatibleDC(dc);
    ExtTextOut(memory, 0, 0, 0, nullptr, u"\xDC00", 1, nullptr);
    // A new memory DC has a 1 by 1 bitmap, hence the clip; the lone surrogate is quoted as U+FFFD,
    // which is EF BF BD in UTF-8.
    EXPECT_EQ(WCEDriver::TextJournal().back(), "memory 0,0 clip 0,0,1,1 \"\xEF\xBF\xBD\"");
}
