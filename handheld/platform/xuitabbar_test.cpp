// The tab bar: widths and titles in the four layout modes, shrinking, and
// browsing and committing by keys and pen.

#include "xuitabbar.h"

#include <cstring>

#include "wceuserstate.h"
#include "xuicolumn.h"
#include "xuiimage.h"
#include "xuitestsupport.h"

namespace {

class XUITabs : public XUITest {
protected:
    // Each pair is a tab's name and its width in characters. The tabs are added before SetBounds,
    // because with kShrink that call lays the bar out at once and has to see them.
    XUITabBar* MakeBar(int left, int width, uint32_t flags, std::vector<std::pair<char const*, int>> const& tabs)
    {
        Item(1010, u"XUITABBAR_CLASS", left, 0, width, 20);
        auto* bar = new XUITabBar(top, 1010, flags);
        for (auto const& tab : tabs)
            new XUIColumn(&bar->Tabs(), tab.first, tab.second, 0);
        bar->SetBounds(XUIRect(left, 0, left + width, 20));
        bar->Invalidate(XUICustomControl::kGeometryChanged);
        return bar;
    }
    // 5 + extent(text): a tab's natural width without image.
    int Natural(XUIWindow* bar, char const* text) { return 5 + bar->TextWidth(text, -1); }

    static XUINotifyData Notice(XUIReceived const& r)
    {
        XUINotifyData data{};
        // The payload is raw bytes, so it is copied into a real structure instead of being read
        // through a cast pointer.
        std::memcpy(&data, r.payload.data(), sizeof data);
        return data;
    }
    // The toolkit messages received, as "N row column" or "K command".
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> out;
        for (XUIReceived const& r : Received()) {
            if (r.message == XUIM_NOTIFY) {
                XUINotifyData const d = Notice(r);
                out.push_back("N " + std::to_string(d.row) + " " + std::to_string(d.column));
            } else if (r.message == XUIM_KEY) {
                XUIKeyFields f{};
                std::memcpy(&f, r.payload.data(), sizeof f);
                // Key messages without a fired command, such as releases, are left out to keep the
                // expected lists short.
                if (f.firedCommand != 0)
                    out.push_back("K " + std::to_string(f.firedCommand));
            }
        }
        // Emptied on each call, so that every check sees only what arrived since the one before.
        Received().clear();
        return out;
    }
    // Joins the stored display titles with bars. In mode 2 the selected tab's entry is still the
    // shortened one, though its full name is what gets drawn.
    static std::string Titles(XUITabBar* bar)
    {
        std::string out;
        for (int i = 0; i < bar->TabCount(); ++i)
            out += std::string(i ? "|" : "") + bar->Tabs().Column(i)->Fields().Field(0)->DisplayTitle().Get();
        return out;
    }
    static std::vector<int> Widths(XUITabBar* bar)
    {
        std::vector<int> out;
        for (int i = 0; i < bar->TabCount(); ++i)
            out.push_back(bar->DrawnWidth(i));
        return out;
    }
};

}  // namespace

TEST_F(XUITabs, EqualTabsShareTheBarOrShrinkIt)
{
    XUITabBar* bar = MakeBar(0, 241, 0, {{"A", 0}, {"BB", 0}, {"CCC", 0}});
    EXPECT_EQ(bar->Mode(), 0);
    // 241 is 3 * 80 + 1, and the odd pixel goes to the first tab.
    EXPECT_EQ(Widths(bar), (std::vector<int>{81, 80, 80}));
    EXPECT_EQ(bar->TabRect(2), XUIRect(161, 0, 241, 20));
    delete bar;

    // The widest natural width sets all three tabs, and the shrunk bar adds one border pixel. Flag
    // 0x800 is kShrink and keeps the left edge; adding 0x1000000, kKeepRight, keeps the right edge
    // at 241 instead.
    int const w = Natural(top, "CCC");
    struct Case {
        uint32_t flags;
        XUIRect bounds;
    } const cases[] = {
        {0x800, XUIRect(0, 0, 3 * w + 1, 20)},
        {0x800 | 0x1000000, XUIRect(241 - (3 * w + 1), 0, 241, 20)},
    };
    for (Case const& c : cases) {
        bar = MakeBar(0, 241, c.flags, {{"A", 0}, {"BB", 0}, {"CCC", 0}});
        EXPECT_EQ(Widths(bar), (std::vector<int>{w, w, w})) << c.flags;
        EXPECT_EQ(bar->StoredBounds(), c.bounds) << c.flags;
        delete bar;
    }
}

TEST_F(XUITabs, NaturalWidthsCountTheMarginAndTheImage)
{
    // Button style: the wider inner margin.
    XUITabBar* bar = MakeBar(0, 240, 0x400 | 0x800, {{"A", 0}, {"BB", 0}});
    // The button style has a margin of 8 where the plain style has 5, and both tabs take the width
    // of the wider name.
    int const w = 8 + top->TextWidth("BB", -1);
    EXPECT_EQ(Widths(bar), (std::vector<int>{w, w}));
    delete bar;

    // An image-only tab is as wide as its image; a titled one adds its name.
    std::string const path = HostFolder("pictures") + "/icon.png";
    ASSERT_TRUE(wce::WritePng(path, 40, 32, std::vector<uint32_t>(40 * 32, 0xFF336699u)));
    WCEDriver::AddBitmapResource(600, path);
    XUIImage icon;
    icon.Load(600, 0, 0);
    // The picture is 40 pixels wide in the file but 20 once loaded, and the widths below count on
    // 20.
    ASSERT_EQ(icon.Size().x, 20);
    bar = MakeBar(0, 240, 0x800, {});
    XUIColumn* imageOnly = new XUIColumn(&bar->Tabs(), "Home", 0, XUIColumn::kImage);
    imageOnly->SetHeaderImage(&icon);
    XUIColumn* titled = new XUIColumn(&bar->Tabs(), "Notes", 0, 0);
    titled->SetHeaderImage(&icon);
    // The images were attached after MakeBar had laid out an empty bar, so the widths must be
    // worked out again.
    bar->Invalidate(XUICustomControl::kGeometryChanged);
    EXPECT_EQ(bar->Mode(), 0);
    // "Home" counts only its margin and image, 25 in all, so the titled tab is the wider one and
    // sets both widths.
    int const widest = 5 + 20 + top->TextWidth("Notes", -1);
    EXPECT_EQ(Widths(bar), (std::vector<int>{widest, widest}));
    WCEDriver::RunUntilIdle();  // drawn with the images
    // The tabs were given the address of the local icon, so they are deleted before it goes out of
    // scope.
    bar->RemoveAllTabs();
}

TEST_F(XUITabs, NaturalWidthsShareTheSpareWidth)
{
    int const s = Natural(top, "Attendance") + Natural(top, "ID") + Natural(top, "Fees");
    XUITabBar* bar = MakeBar(0, s + 7, 0, {{"Attendance", 0}, {"ID", 0}, {"Fees", 0}});
    EXPECT_EQ(bar->Mode(), 1);
    // The 7 spare pixels over three tabs give 2 each, with the remaining 1 added to the first.
    EXPECT_EQ(Widths(bar), (std::vector<int>{Natural(top, "Attendance") + 3, Natural(top, "ID") + 2,
                                             Natural(top, "Fees") + 2}));
    delete bar;
    bar = MakeBar(0, s + 7, 0x800, {{"Attendance", 0}, {"ID", 0}, {"Fees", 0}});
    // Shrinking drops the 7 spare pixels and adds the one border.
    EXPECT_EQ(bar->StoredBounds().Width(), s + 1);
}

TEST_F(XUITabs, TitlesAreShortenedToTheLongestCommonLengthThatFits)
{
    std::vector<std::pair<char const*, int>> const named = {{"Schedule", 0}, {"Grades", 0}, {"Attendance", 0}};
    int const s = Natural(top, "Schedule") + Natural(top, "Grades") + Natural(top, "Attendance");
    // One pixel less than the natural widths need is enough to force shortened titles.
    XUITabBar* bar = MakeBar(0, s - 1, 0, named);
    EXPECT_EQ(bar->Mode(), 3);
    EXPECT_EQ(Titles(bar), "||");  // the starting length does not fit
    delete bar;

    int widest3 = 0;
    for (char const* t : {"Sch", "Gra", "Att"})
        widest3 = std::max(widest3, top->TextWidth(t, -1));
    // Room for exactly three characters of the widest title in every tab, plus one pixel. If
    // widest3 were 18, b would be 70 and the widths 24, 23 and 23.
    int const b = 3 * (5 + widest3) + 1;
    bar = MakeBar(0, b, 0, {{"Schedule", 3}, {"Grades", 3}, {"Attendance", 3}});
    EXPECT_EQ(bar->Mode(), 3);
    EXPECT_EQ(Titles(bar), "Sch|Gra|Att");
    EXPECT_EQ(Widths(bar), (std::vector<int>{b / 3 + 1, b / 3, b / 3}));
    delete bar;

    // A name shorter than the common length stays whole.
    int widest4 = 0;
    for (char const* t : {"Atte", "ID", "Fees"})
        widest4 = std::max(widest4, top->TextWidth(t, -1));
    bar = MakeBar(0, 3 * (5 + widest4) + 1, 0, {{"Attendance", 4}, {"ID", 4}, {"Fees", 4}});
    ASSERT_EQ(bar->Mode(), 3);
    EXPECT_EQ(Titles(bar), "Atte|ID|Fees");
    // The common length is 4 here, but a title is never cut from beyond the end of its name.
    EXPECT_EQ(bar->Tabs().Column(1)->Fields().Field(0)->DisplayTitle().Length(), 2u);
}

TEST_F(XUITabs, TheSelectedTabTakesTheFullWidthInModeTwo)
{
    int const w = Natural(top, "Attendance");
    // Holds the widest tab whole and two others cut to two characters. The 10 extra pixels, 5 for
    // each of the two, are not enough for a third character.
    int const b = w + 2 * (5 + top->TextWidth("Gr", -1)) + 10;
    XUITabBar* bar = MakeBar(0, b, 0, {{"Attendance", 2}, {"Grades", 2}, {"Fees", 2}});
    // Nothing selected yet: the tabs share the bar, never wider than it.
    EXPECT_EQ(bar->TabRect(2).right, b);
    bar->SelectTab("Attendance");
    // In mode 2 Select only invalidates the bar, so the messages are run before the new widths are
    // read.
    WCEDriver::RunUntilIdle();
    ASSERT_EQ(bar->Mode(), 2);
    EXPECT_TRUE(bar->ShowsFullTitle(0));
    EXPECT_EQ(bar->DrawnWidth(0), w);
    EXPECT_EQ(bar->DrawnWidth(1) + bar->DrawnWidth(2), b - w);
    EXPECT_EQ(Titles(bar), "At|Gr|Fe");  // the selected one is drawn with its full title

    // Marks the journal so that only text drawn after this point is looked at.
    size_t const mark = JournalSize();
    bar->SelectTab("Grades");
    WCEDriver::RunUntilIdle();  // the whole bar, laid out again
    EXPECT_FALSE(bar->ShowsFullTitle(0));
    EXPECT_TRUE(bar->ShowsFullTitle(1));
    EXPECT_EQ(bar->DrawnWidth(1), w);
    std::vector<std::string> texts;
    for (Drawn const& d : DrawnText(mark))
        texts.push_back(d.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Grades"), texts.end());
    // One text for each tab: the change of selection redraws the whole bar, and does so just once.
    EXPECT_EQ(texts.size(), 3u);
}

TEST_F(XUITabs, BrowsingByKeysAndPenCommitsOrReturns)
{
    XUITabBar* bar = MakeBar(0, 240, 0, {{"A", 0}, {"B", 0}, {"C", 0}});
    XUIColumn* a = bar->Tabs().Column(0);
    XUIColumn* b = bar->Tabs().Column(1);
    XUIColumn* c = bar->Tabs().Column(2);
    bar->SelectTab("B");
    WCEDriver::RunUntilIdle();
    Received().clear();

    top->SetFocusChild(bar, XUIKeyEvent::kRight);
    // Arriving by Right moves to the first tab at once, while the committed B is kept as the
    // origin.
    EXPECT_EQ(bar->Selected(), a);
    EXPECT_EQ(bar->BrowseOrigin(), b);
    WCEDriver::Key(VK_RIGHT);
    WCEDriver::Key(VK_RIGHT);
    EXPECT_EQ(bar->Selected(), c);
    // Passing from A over B to C is only browsing, so the parent has heard nothing yet.
    EXPECT_TRUE(Messages().empty());
    WCEDriver::Key(VK_RIGHT);  // the last tab: the focus moves on
    // The bar did not handle the key, so the parent gets it as command 4. The browse is still
    // open, which is why Return can commit C next.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"K 4"}));
    WCEDriver::Key(VK_RETURN);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"N -1 2"}));
    EXPECT_EQ(bar->BrowseOrigin(), nullptr);

    WCEDriver::Key(VK_LEFT);
    EXPECT_EQ(bar->Selected(), b);
    top->SetFocusChild(top, 0);  // leaving cancels the browse
    // C was committed by Return, so it is now the tab that a cancelled browse returns to.
    EXPECT_EQ(bar->Selected(), c);
    EXPECT_TRUE(Messages().empty());

    top->SetFocusChild(bar, 0);
    WCEDriver::Key(VK_LEFT);
    WCEDriver::Key(VK_DOWN);  // another command: back to the origin, not handled
    EXPECT_EQ(bar->Selected(), c);
    // Only Down reaches the parent, as command 2; the Left before it was used up by the bar.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"K 2"}));

    XUIRect const ra = bar->TabRect(0);
    WCEDriver::PenDown(ra.left + 5, kDialogTop + 5);
    EXPECT_EQ(bar->Selected(), a);
    // The bar is 20 high, so 100 lies well below it and the release cancels instead of committing.
    WCEDriver::PenUp(ra.left + 5, kDialogTop + 100);  // released outside the bar
    EXPECT_EQ(bar->Selected(), c);
    EXPECT_TRUE(Messages().empty());
    WCEDriver::Tap(ra.left + 5, kDialogTop + 5);
    EXPECT_EQ(bar->Selected(), a);
    ASSERT_EQ(Received().size(), 1u);
    // Looked at before Messages is called, since that empties the list.
    EXPECT_EQ(Notice(Received()[0]).data, static_cast<void*>(a));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"N -1 0"}));

    // Arriving by Left: the cursor on the last tab; Left on the first tab
    // is not handled.
    top->SetFocusChild(top, 0);
    top->SetFocusChild(bar, XUIKeyEvent::kLeft);
    EXPECT_EQ(bar->Selected(), c);
    // Select moves the cursor without a notice or a commit, which sets up the first tab for the
    // Left that follows.
    bar->Select(a, true);
    Received().clear();
    WCEDriver::Key(VK_LEFT);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"K 3"}));

    bar->SelectTab("Zed");
    // A name that matches no tab clears the selection instead of leaving the old one.
    EXPECT_EQ(bar->Selected(), nullptr);
    bar->RemoveAllTabs();
    EXPECT_EQ(bar->TabCount(), 0);
}
