// The popup list: filling, placing, keys and taps, the choice posted to the
// owner, and a button's choice turned into a notification.

#include "wcecontrols.h"
#include "xuibutton.h"
#include "xuiedit.h"
#include "xuilistbox.h"
#include "xuicontroltestsupport.h"

namespace {

constexpr int kListId = 2001;

class XUIPopupLists : public XUIControlTest {
protected:
    void SetUp() override
    {
        XUIControlTest::SetUp();
        Item(kListId, u"LISTBOX", 0, 0, 50, 50);
        list = new XUIListBox(top, kListId);
    }

    int ItemHeight() { return int(SendMessage(list->Handle(), LB_GETITEMHEIGHT, 0, 0)); }

    // The XUIM_CHOICE payloads the dialog received, as {list id, index}.
    static std::vector<std::pair<int32_t, int32_t>> Choices()
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (XUIReceived const& r : Received())
            if (r.message == XUIM_CHOICE) {
                XUIChoiceData choice;
                std::memcpy(&choice, r.payload.data(), sizeof choice);
                out.emplace_back(choice.listId, choice.index);
            }
        return out;
    }

    XUIListBox* list = nullptr;
};

using Choice = std::pair<int32_t, int32_t>;

}  // namespace

TEST_F(XUIPopupLists, OpensAboveItsAnchorAndChoosesByKeys)
{
    // An edit that has the focus and lies under the list's place.
    Item(1001, u"EDIT", 10, 230, 100, 20);
    XUIEdit* edit = new XUIEdit(top, 1001);
    ASSERT_TRUE(top->SetFocusChild(edit, 0));
    XUITestRows rows({"a", "b", "c"});

    EXPECT_EQ(list->Popup(top, XUIRect(10, 280, 110, 296), &rows, 1), -1);
    int const h = ItemHeight();
    EXPECT_EQ(list->Bounds(), XUIRect(10, 280 - 3 * h - 4, 110, 280));
    EXPECT_TRUE(IsWindowVisible(list->Handle()));
    EXPECT_FALSE(list->HasFlags(XUIWindow::kViewHidden));
    EXPECT_EQ(GetFocus(), list->Handle());
    EXPECT_EQ(GetCapture(), list->Handle());
    EXPECT_EQ(list->GetSelection(), 1);
    EXPECT_EQ(list->Owner(), top);

    WCEDriver::Key(VK_DOWN);
    EXPECT_EQ(list->GetSelection(), 2);
    WCEDriver::Key(VK_DOWN);
    EXPECT_EQ(list->GetSelection(), 0);  // wraps to the first
    WCEDriver::Key(VK_UP);
    EXPECT_EQ(list->GetSelection(), 2);  // and back to the last
    WCEDriver::Key(VK_LEFT);
    EXPECT_EQ(list->GetSelection(), 2);
    EXPECT_TRUE(Choices().empty());
    WCEDriver::Key(VK_RETURN);
    EXPECT_EQ(Choices(), (std::vector<Choice>{{kListId, 2}}));
    EXPECT_FALSE(list->IsOpen());
    EXPECT_FALSE(IsWindowVisible(list->Handle()));
    EXPECT_TRUE(list->HasFlags(XUIWindow::kViewHidden));
    EXPECT_EQ(GetFocus(), edit->Handle());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(top->FocusChild(), edit);

    // A tap on a row inside the list chooses it, though the edit lies below;
    // a list opened again while open gives the focus back to the edit.
    Received().clear();
    list->Popup(top, XUIRect(10, 280, 110, 296), &rows, 2);
    list->Popup(top, XUIRect(10, 280, 110, 296), &rows, 0);
    RECT r;
    GetWindowRect(list->Handle(), &r);
    WCEDriver::Tap(r.left + 5, r.top + 2 + h + h / 2);
    EXPECT_EQ(Choices(), (std::vector<Choice>{{kListId, 1}}));
    EXPECT_EQ(GetFocus(), edit->Handle());

    // A tap outside cancels.
    Received().clear();
    list->Popup(top, XUIRect(10, 280, 110, 296), &rows, 0);
    WCEDriver::Tap(200, 40);
    EXPECT_EQ(Choices(), (std::vector<Choice>{{kListId, -1}}));
    EXPECT_EQ(list->GetSelection(), 0);  // the press outside selected nothing
    list->Close(1);                       // not open: nothing
    EXPECT_EQ(Choices().size(), 1u);
}

TEST_F(XUIPopupLists, EmptyListIgnoresUpAndDown)
{
    XUITestRows rows;
    list->Popup(top, XUIRect(10, 100, 110, 116), &rows, 3);
    WCEDriver::Key(VK_DOWN);
    WCEDriver::Key(VK_UP);
    EXPECT_EQ(list->Count(), 0);
    WCEDriver::Key(VK_RETURN);
    EXPECT_EQ(Choices(), (std::vector<Choice>{{kListId, -1}}));
}

TEST_F(XUIPopupLists, PlacedBelowAboveOrFromTheBottom)
{
    int const h = ItemHeight();
    struct Case {
        int rows;
        XUIRect anchor;
        int expectedTop;  // -1: the client bottom minus the height, or 0
    } const cases[] = {
        {3, XUIRect(0, 100, 50, 120), 120},                        // room below
        {3, XUIRect(0, 290, 50, 300), 290 - (3 * h + 4)},          // above
        {12, XUIRect(0, 120, 50, 140), -1},                        // neither: from the bottom
        {40, XUIRect(0, 120, 50, 140), 0},                         // never above the client's top
    };
    for (Case const& c : cases) {
        std::vector<std::string> texts(size_t(c.rows), "x");
        XUITestRows rows(texts);
        list->Fill(&rows, c.anchor);
        int const height = c.rows * h + 4;
        int const expected = c.expectedTop == -1 ? 300 - height : c.expectedTop;
        EXPECT_EQ(list->Bounds(), XUIRect(0, expected, 50, expected + height)) << c.rows;
        EXPECT_EQ(list->Count(), c.rows);
    }
    // Fill keeps the selection the list had; beyond the rows selects 0.
    XUITestRows rows({"a", "b", "c"});
    list->Fill(&rows, XUIRect(0, 10, 50, 20));
    list->SetSelection(2);
    EXPECT_EQ(list->Fill(&rows, XUIRect(0, 10, 50, 20)), 2);
    EXPECT_EQ(list->GetSelection(), 2);
    list->SetSelection(7);
    EXPECT_EQ(list->GetSelection(), 0);
}

TEST_F(XUIPopupLists, ButtonTurnsItsListsChoiceIntoANotification)
{
    Item(1002, u"BUTTON", 10, 10, 60, 20);
    XUIButton* button = new XUIButton(top, 1002);
    button->SetPopupList(list);
    XUITestRows rows({"a", "b", "c", "d"});
    list->Popup(button, XUIRect(10, 30, 70, 40), &rows, 3);
    WCEDriver::Key(VK_RETURN);  // the choice {list, 3} reaches the button
    XUIChoiceData const other{kListId + 1, 2};
    button->PostData(XUIM_CHOICE, &other, sizeof other);  // not its list
    list->Popup(button, XUIRect(10, 30, 70, 40), &rows, 0);
    WCEDriver::Tap(200, 200);  // cancelled: no notification
    WCEDriver::RunUntilIdle();
    std::vector<XUINotifyData> notes;
    for (XUIReceived const& r : Received())
        if (r.message == XUIM_NOTIFY) {
            XUINotifyData n;
            std::memcpy(&n, r.payload.data(), sizeof n);
            notes.push_back(n);
        }
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].controlId, 1002);
    EXPECT_EQ(notes[0].row, 3);
    EXPECT_EQ(notes[0].column, 0);
    EXPECT_EQ(notes[0].data, nullptr);
}
