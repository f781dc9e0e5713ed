// Labels: the extra height, text cut with "...", and the widest text.

#include "xuilabel.h"
#include "xuimetrics.h"
#include "xuitestsupport.h"

using XUILabels = XUITest;

// Puts one label with each option flag over native statics 60 wide and checks the bounds and texts
// read back from them. The steps build on each other: the last measurement compares the texts set
// just before it.
TEST_F(XUILabels, LabelsGrowCutAndMeasure)
{
    Item(1001, u"STATIC", 0, 0, 60, 14);
    Item(1002, u"STATIC", 0, 20, 60, 14);
    XUILabel* tall = new XUILabel(top, 1001, XUILabel::kExtraHeight);
    XUILabel* cut = new XUILabel(top, 1002, XUILabel::kEllipsis);
    EXPECT_TRUE(tall->HasFlags(XUIWindow::kNoFocus));
    tall->SetBounds(XUIRect(0, 0, 60, 14));
    EXPECT_EQ(tall->Bounds(), XUIRect(0, 0, 60, 14 + XUILabelExtraHeight));
    EXPECT_GT(XUILabelExtraHeight, 0);

    cut->SetText("A rather long label text");
    XString shown;
    cut->GetText(shown);
    // The text given has 24 characters, so a shorter result shows that some made way for the dots.
    EXPECT_TRUE(XString(shown).Length() < 24);
    EXPECT_EQ(std::string(shown.Get()).substr(shown.Length() - 3), "...");
    EXPECT_LE(cut->TextWidth(shown.Get(), -1), 60);
    cut->SetText(XString("Short"));
    EXPECT_EQ(std::string(cut->GetText(shown).Get()), "Short");

    tall->SetText("Wider text here");
    XUILabel* labels[] = {tall, cut};
    EXPECT_EQ(XUILabel::MaxTextWidth(labels, 2), tall->TextWidth("Wider text here", -1));
    EXPECT_EQ(XUILabel::MaxTextWidth(labels, 0), 0);
}
