// The popup text: its width and side, and its rows wrapped in the list's
// font.

#include "xuipopuptext.h"
#include "xuitestsupport.h"

namespace {

constexpr int kListId = 2002;

class XUIPopupTexts : public XUITest {
protected:
    void SetUp() override
    {
        XUITest::SetUp();
        Item(kListId, u"LISTBOX", 0, 0, 50, 50);
        popup = new XUIPopupText(top, kListId);
    }

    std::vector<std::string> Rows()
    {
        std::vector<std::string> out;
        XString text;
        for (int32_t i = 0; i < popup->Count(); ++i) {
            int32_t column = 0;
            XUICell cell;
            cell.Reset();
            popup->Source().GetRow(i, 1, &column, &cell);
            out.emplace_back(cell.text);
        }
        return out;
    }

    XUIPopupText* popup = nullptr;
};

}  // namespace

TEST_F(XUIPopupTexts, FittingTextIsExactlyAsWideAsItself)
{
    int32_t const border = GetSystemMetrics(SM_CXBORDER);
    popup->ShowAt(top, 60, 100, "Hi");
    int32_t const width = popup->TextWidth("Hi", -1);
    XUIRect const bounds = popup->Bounds();
    EXPECT_EQ(bounds.left, 60);
    EXPECT_EQ(bounds.right, 60 + width + 2 * border);
    EXPECT_EQ(bounds.top, 100);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Hi"}));
    popup->Close(-1);

    // Right of x 200 there is less room than left of it: the popup ends at x.
    popup->ShowAt(top, 200, 100, "Hi");
    EXPECT_EQ(popup->Bounds().right, 200);
    EXPECT_EQ(popup->Bounds().left, 200 - width - 2 * border);
    popup->Close(-1);

    // An empty text opens nothing.
    popup->ShowAt(top, 60, 100, "");
    EXPECT_FALSE(popup->IsOpen());
}

TEST_F(XUIPopupTexts, LongTextTakesTheWholeSideAndWraps)
{
    int32_t const border = GetSystemMetrics(SM_CXBORDER);
    std::string text = "Notes";
    while (popup->TextWidth(text.c_str(), -1) < 198)
        text += " and more notes";
    popup->ShowAt(top, 200, 100, text.c_str());
    EXPECT_EQ(popup->Bounds().left, 0);
    EXPECT_EQ(popup->Bounds().right, 200);
    EXPECT_EQ(popup->Source().WrapWidth(), 200 - 2 * border - GetSystemMetrics(SM_CXVSCROLL));
    std::vector<std::string> const rows = Rows();
    ASSERT_GT(rows.size(), 1u);
    for (std::string const& row : rows) {
        EXPECT_LT(popup->TextWidth(row.c_str(), -1), popup->Source().WrapWidth()) << row;
        EXPECT_NE(row.front(), ' ');
    }
    popup->Close(-1);

    // The rows of a wrap one pixel narrower than the text.
    popup->Source().SetText("Smith, John", popup->TextWidth("Smith, John", -1) - 1);
    popup->Fill(&popup->Source(), XUIRect(0, 10, 100, 10));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Smith,", "John"}));

    // The tap point of the owner places it.
    top->SetTapPoint(30, 50);
    popup->Show(top, "Hi");
    EXPECT_EQ(popup->Bounds().left, 30);
    EXPECT_EQ(popup->Bounds().top, 50);
}
