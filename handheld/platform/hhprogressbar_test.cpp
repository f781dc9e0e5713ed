// The progress bar: standing in for its companion, the growing row of dots
// that starts again when full, the done part of a sized phase, and a data
// source's phases shown through it.

#include "hhprogressbar.h"

#include <algorithm>

#include "xuidatasource.h"
#include "xuitestsupport.h"

namespace {

class HHProgress : public XUITest {
protected:
    void SetUp() override
    {
        XUITest::SetUp();
        delete top;
        top = nullptr;
        WCEDeviceOptions options;
        options.fakeClock = true;  // reports are paced: the tests step the clock
        Start(options);
        Prepare();
        Item(1003, u"HHPROGRESSBAR_CLASS", 0, 40, 240, 16);
        Item(1004, u"XUITestNative", 0, 40, 240, 200);
        bar = new HHProgressBar(top, 1003);
        bar->SetBounds(XUIRect(0, 40, 240, 56));
        companion = new XUIWindow(top, 1004, 0);
        bar->SetCompanion(companion);
        bar->Show(false);
        WCEDriver::RunUntilIdle();
    }

    // Drawn "." since mark, as their x positions.
    static std::vector<int> DotsSince(size_t mark)
    {
        std::vector<int> xs;
        for (Drawn const& d : DrawnText(mark))
            if (d.text == ".")
                xs.push_back(d.x);
        return xs;
    }
    // One paced report.
    void Report(uint32_t position)
    {
        WCEDevice::AdvanceTime(IProgress::kReportInterval);
        bar->Position(position);
    }

    HHProgressBar* bar = nullptr;
    XUIWindow* companion = nullptr;
};

class Named : public XUIDataSource {
public:
    Named() : XUIDataSource("Students") {}
};

}  // namespace

TEST_F(HHProgress, DotsGrowAndStartAgainWhenTheRowIsFull)
{
    bar->Start("");
    EXPECT_TRUE(IsWindowVisible(bar->Handle()));
    EXPECT_FALSE(IsWindowVisible(companion->Handle()));

    size_t mark = JournalSize();
    bar->Text("Loading Students.");
    std::vector<Drawn> drawn = DrawnText(mark);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].text, "Loading Students.");
    EXPECT_EQ(drawn[0].x, 0);
    int const t = bar->TextWidth("Loading Students.", -1);
    int const d = bar->TextWidth(".", 1);
    int const fit = (240 - t) / d;
    ASSERT_GT(fit, 2);
    EXPECT_EQ(bar->DotsThatFit(), fit);
    for (int call = 1; call <= fit; ++call) {
        mark = JournalSize();
        Report(uint32_t(call));
        std::vector<int> const dots = DotsSince(mark);
        int const expected = call < fit ? call : 0;
        ASSERT_EQ(int(dots.size()), expected) << call;
        for (int i = 0; i < expected; ++i)
            EXPECT_EQ(dots[size_t(i)], t + i * d);
    }
    Report(1);
    EXPECT_EQ(bar->Dots(), 1);

    // Another text: the dots that fit are counted again.
    bar->Text("Sorting Staff Members and Students.");
    int const t2 = bar->TextWidth("Sorting Staff Members and Students.", -1);
    EXPECT_EQ(bar->DotsThatFit(), (240 - t2) / d);

    // A text leaving no room for a dot: none drawn, the count stays 0.
    bar->Text("Loading a list whose phase text is wider than the whole bar.");
    for (int call = 0; call < 3; ++call) {
        mark = JournalSize();
        Report(1);
        EXPECT_TRUE(DotsSince(mark).empty());
        EXPECT_EQ(bar->Dots(), 0);
    }

    bar->Finish(true);
    EXPECT_FALSE(IsWindowVisible(bar->Handle()));
    EXPECT_TRUE(IsWindowVisible(companion->Handle()));
}

TEST_F(HHProgress, ASizedPhaseShowsItsDonePartUpToTheWidth)
{
    bar->Start("");
    bar->Text("Loading Students.");
    bar->Size(8);
    Report(2);
    EXPECT_EQ(bar->DonePart(), XUIRect(0, 0, 60, 16));
    Report(20);  // past the size: stops at the client width
    EXPECT_EQ(bar->DonePart(), XUIRect(0, 0, 240, 16));
    // The next phase is unsized until sized again.
    bar->Start("");
    bar->Text("Loading Students.");
    Report(5);
    EXPECT_TRUE(bar->DonePart().IsEmpty());
    EXPECT_EQ(bar->Dots(), 1);
    bar->Finish(true);
}

TEST_F(HHProgress, ShowsTheLoadAndSortOfADataSource)
{
    Named source;
    size_t const mark = JournalSize();
    source.Update(bar);
    std::vector<std::string> texts;
    for (Drawn const& d : DrawnText(mark))
        texts.push_back(d.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Loading Students."), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Sorting Students."), texts.end());
    EXPECT_FALSE(IsWindowVisible(bar->Handle()));
    EXPECT_TRUE(IsWindowVisible(companion->Handle()));
}
