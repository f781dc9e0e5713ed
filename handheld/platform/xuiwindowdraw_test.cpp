// Drawing on a wrapper: aligned, cut and wrapped text, the chooser triangle
// and colours. Widths are measured through the layer.

#include <string>

#include "xuitestsupport.h"
#include "xuitext.h"
#include "xuiwindow.h"

namespace {

// Runs the wrapper's drawing calls on a real child window and checks what came of them in two
// ways: text through the journal of drawn strings, shapes and colours through the DC itself. The
// fixture opens the draw DC before each test, so measuring within a test reuses that DC. Expected
// positions are worked out from widths and heights measured at run time, so they hold for whatever
// font is in use. A test that needs the DC closed ends it and opens it again itself.
class XUIDraw : public XUITest {
protected:
    void SetUp() override
    {
        XUITest::SetUp();
        item = Item(1001, u"XUITestNative", 0, 0, 200, 200);
        window = new XUIWindow(top, 1001, 0);
        // The drawing calls return without drawing when no DC is open, so a failure here has to
        // stop the test before its body runs.
        ASSERT_TRUE(window->BeginDrawDC());
    }
    void TearDown() override
    {
        // The DC is released through the wrapper's window handle, hence before the base class
        // tears down.
        window->EndDrawDC();
        XUITest::TearDown();
    }

    int32_t Extent(char const* text) { return window->TextWidth(text, -1); }

    // The texts drawn by f.
    template <typename F>
    std::vector<Drawn> Draws(F f)
    {
        // Remembering the journal's length first leaves out text drawn before f ran.
        size_t const before = JournalSize();
        f();
        return DrawnText(before);
    }

    HWND item = nullptr;
    XUIWindow* window = nullptr;  // owned by the top-level view
};

}  // namespace

TEST_F(XUIDraw, AlignedAndFittedText)
{
    int32_t const w = Extent("Name");
    ASSERT_GT(w, 0);
    // Flag 0x1000000 puts the spare width on the left: 10 + (200 - w) = 210 - w. The result is the
    // right end of the field, 10 + 200, whatever the text's own width.
    auto d = Draws([&] { EXPECT_EQ(window->DrawTextAt("Name", 4, 10, 5, 200, 0x1000000, -1), 210); });
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].x, 210 - w);
    EXPECT_EQ(d[0].y, 5);
    EXPECT_EQ(d[0].text, "Name");

    // Flag 0x8000000 centres: half of the spare width, rounded down, goes to the left.
    d = Draws([&] { window->DrawTextAt("Name", 4, 10, 5, 100, 0x8000000, -1); });
    EXPECT_EQ(d[0].x, 10 + ((100 - w) >> 1));
    d = Draws([&] { window->DrawTextAt("Name", 4, 10, 5, w - 1, 0x8000000, -1); });
    EXPECT_EQ(d[0].x, 10);  // wider than the width: no shift to the left
    // A known width other than -1 replaces the measuring: 10 + (200 - 50) = 160.
    d = Draws([&] { window->DrawTextAt("Name", 4, 10, 5, 200, 0x1000000, 50); });
    EXPECT_EQ(d[0].x, 160);  // the known width is believed

    // One pixel too few drops the last character, and this flag alone adds no dots. At exactly w,
    // the next case, the whole text still fits.
    d = Draws([&] { window->DrawTextAt("Name", 4, 0, 0, w - 1, 0x40000000, -1); });
    EXPECT_EQ(d[0].text, "Nam");
    d = Draws([&] { window->DrawTextAt("Name", 4, 0, 0, w, 0xC0000000, -1); });
    EXPECT_EQ(d[0].text, "Name");
    // The count of 4 ends the text, not the string's terminating zero.
    d = Draws([&] { window->DrawTextAt("Names", 4, 0, 0, 500, 0, -1); });
    EXPECT_EQ(d[0].text, "Name");
    d = Draws([&] { window->DrawTextIn("Name", -1, XUIRect(7, 8, 7 + 200, 30), 0x1000000, -1); });
    EXPECT_EQ(d[0].x, 207 - w);
    EXPECT_EQ(d[0].y, 8);

    // Four N's are too wide, so characters are given up until the rest and the dots fit: 1 + 3 = 4
    // units. In the next case the text fits whole, and the 4 are its own characters.
    EXPECT_EQ(window->FitText("NNNN", Extent("N..."), true), 4);
    EXPECT_EQ(std::u16string(XUIWideBuffer()), u"N...");
    EXPECT_EQ(window->FitText("NNNN", Extent("NNNN"), true), 4);
    EXPECT_EQ(std::u16string(XUIWideBuffer()), u"NNNN");
    // With no room at all the dots are still written, so the result can be wider than the width
    // asked for.
    window->FitText("NNNN", 0, true);
    EXPECT_EQ(std::u16string(XUIWideBuffer()), u"...");

    // A long text is cut to the shared buffer, "..." included.
    std::string const longText(3000, 'i');
    // The width is far too large to cut anything here, so only the buffer limits the result; the
    // terminating zero must lie inside the buffer too.
    int32_t const units = window->FitText(longText.c_str(), 1000000, true);
    EXPECT_LE(units, XUIWideBufferUnits - 1);
    EXPECT_EQ(XUIWideBuffer()[units], 0);
}

TEST_F(XUIDraw, WrappedTextBreaksBeforeTheBreakCharacter)
{
    int32_t const h = window->TextHeight();
    ASSERT_GT(h, 0);
    // One pixel narrower than the text, so the scan stops inside "John" and goes back to the space
    // at index 6, which then begins the second line. The height holds exactly two lines.
    XUIRect const rect(5, 10, 5 + Extent("Smith, John") - 1, 10 + 2 * h);
    auto d = Draws([&] { window->DrawWrappedText("Smith, John", rect, 0); });
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].text, "Smith,");
    EXPECT_EQ(d[0].x, 5);
    EXPECT_EQ(d[0].y, 10);
    EXPECT_EQ(d[1].text, " John");
    EXPECT_EQ(d[1].y, 10 + h);

    // CR LF counts as one line end, while a lone CR or LF, as in the next case, counts as one
    // each.
    d = Draws([&] { window->DrawWrappedText("a\r\nb", XUIRect(0, 0, 100, 3 * h), 0); });
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].text, "a");
    EXPECT_EQ(d[1].text, "b");
    d = Draws([&] { window->DrawWrappedText("a\rb\nc", XUIRect(0, 0, 100, 3 * h), 0); });
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[2].text, "c");

    // A line is drawn only if its full height fits, so one pixel less than a line draws nothing.
    d = Draws([&] { window->DrawWrappedText("Smith, John", XUIRect(0, 0, 100, h - 1), 0); });
    EXPECT_TRUE(d.empty());
}

// Lines that begin with their break character before a word wider than the
// rectangle, and characters wider than the rectangle, still move on: the
// lines joined give back the text.
TEST_F(XUIDraw, WrappedTextNeverStalls)
{
    int32_t const h = window->TextHeight();
    struct Case {
        char const* text;
        int32_t width;
    } const cases[] = {
        {"a WWWWWWWWWWWWWWWW b", Extent("a WW")},
        {"x -WWWWWWWWWWWW- y", Extent("x -W")},
        {"WWW", Extent("W") - 1},
        {"  lead and  double  spaces", Extent("lead")},
        {"one-two-three four", Extent("one-tw")},
    };
    // The longest text has 26 characters and a line takes at least one, so 40 lines are enough; a
    // text that comes back short means a line stopped moving on.
    for (Case const& c : cases) {
        auto d = Draws([&] { window->DrawWrappedText(c.text, XUIRect(0, 0, c.width, 40 * h), 0); });
        std::string joined;
        for (Drawn const& line : d)
            joined += line.text;
        EXPECT_EQ(joined, c.text) << c.width;
        EXPECT_LT(d.size(), 40u) << c.text;
    }
}

TEST_F(XUIDraw, TriangleAndColours)
{
    HDC dc = window->DC();
    SetTextColor(dc, RGB(255, 0, 0));
    // The base is 16 / 2 = 8, made odd as 9; it starts at x = (16 - 9) / 2 = 3 and y = 8 - 9 / 2 =
    // 4.
    window->DrawTriangle(XUIRect(0, 0, 16, 16));
    int red = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool const set = GetPixel(dc, x, y) == RGB(255, 0, 0);
            red += set;
            // Each row loses one pixel at both ends: row 0 covers x 3 to 11, row 4 only x 7.
            int const row = y - 4;
            bool const want = row >= 0 && row <= 4 && x >= 3 + row && x <= 11 - row;
            EXPECT_EQ(set, want) << x << "," << y;
        }
    // 9 + 7 + 5 + 3 + 1 pixels.
    EXPECT_EQ(red, 25);

    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    XUIColors saved{};
    // Selected without focus takes the inverse colours, and the triple passed in is ignored.
    window->SetColors(saved, XUIColors::Link, true, false);
    EXPECT_EQ(GetTextColor(dc), XUIColors::Inverse.text);
    EXPECT_EQ(GetBkColor(dc), XUIColors::Inverse.background);
    window->RestoreColors(saved);
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
    window->SetColors(saved, XUIColors::Link, true, true);
    EXPECT_EQ(GetBkColor(dc), XUIColors::Selected.background);
    window->RestoreColors(saved);
    // Focus matters only together with selection, so here the passed triple is used.
    window->SetColors(saved, XUIColors::Link, false, true);
    EXPECT_EQ(GetTextColor(dc), XUIRGB(0, 0, 180));
    window->RestoreColors(saved);

    SetBkColor(dc, RGB(0, 200, 0));
    window->FillRect(XUIRect(20, 20, 30, 30));
    EXPECT_EQ(GetPixel(dc, 25, 25), RGB(0, 200, 0));
    window->SetClipRect(XUIRect(40, 40, 50, 50));
    // The fill is larger than the clip on every side, so any paint outside 40 to 49 would come
    // from a clip that failed.
    window->FillRect(XUIRect(30, 30, 60, 60));
    EXPECT_EQ(GetPixel(dc, 35, 35), CLR_INVALID);  // outside the clip
    EXPECT_EQ(GetPixel(dc, 45, 45), RGB(0, 200, 0));
    window->ClearClip();
    // The pixel can be read again once the clip is gone, and it is still white because the fill
    // never reached it.
    EXPECT_EQ(GetPixel(dc, 35, 35), RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    window->DrawLine(0, 100, 10, 100);
    EXPECT_EQ(GetPixel(dc, 5, 100), RGB(0, 0, 0));
    window->DrawRaisedEdge(XUIRect(0, 120, 20, 140));
    // The right and bottom of the rectangle are exclusive, so the opposite corner is at 19, 139.
    EXPECT_EQ(GetPixel(dc, 0, 120), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(GetPixel(dc, 19, 139), GetSysColor(COLOR_3DDKSHADOW));
}

TEST_F(XUIDraw, FontStylesAndDrawingDCs)
{
    int32_t const plain = Extent("Wide words");
    XUIFont bold(XUIFont::kBold);
    // Opening the DC selects the style's font and closing it deselects through the style set at
    // that moment, so the style is changed while no DC is open.
    window->EndDrawDC();
    window->SetFontStyle(&bold);
    EXPECT_GT(Extent("Wide words"), plain);
    ASSERT_TRUE(window->BeginDrawDC());
    EXPECT_FALSE(window->BeginDrawDC());  // one DC at a time
    EXPECT_GT(Extent("Wide words"), plain);
    window->EndDrawDC();
    // The window holds a pointer to the local font, so it must let go of it before the test
    // returns.
    window->SetFontStyle(nullptr);
    EXPECT_EQ(Extent("Wide words"), plain);
    ASSERT_TRUE(window->BeginDrawDC());
}
