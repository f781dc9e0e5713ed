// Combo boxes: filling from a source and its reloads, selection by text,
// the list's direction and the keys.

#include "wcecombobox.h"
#include "xuicombobox.h"
#include "xuicontroltestsupport.h"

namespace {

// Runs real combo boxes in a test dialog, with entries from a counting data source or added
// directly, and checks the selection, the list's rectangle and the keys passed on. Make puts a
// native box in the dialog and wraps it, and ListRect finds its list window on the screen. The pen
// and key tests go through WCEDriver, so they pass through the window procedure as user input
// would.
class XUIComboBoxes : public XUIControlTest {
protected:
    XUIComboBox* Make(int id, int top = 10)
    {
        Item(id, u"COMBOBOX", 10, top, 100, 100);
        // Setting the style replaces the whole word, so the child and visible bits are given
        // again.
        SetWindowLongPtr(GetDlgItem(dialog, id), GWL_STYLE, LONG_PTR(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST));
        return new XUIComboBox(this->top, id);
    }
    static RECT ListRect(XUIComboBox* combo)
    {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        // Stays all zero when the combo box information can't be had.
        RECT r{0, 0, 0, 0};
        if (GetComboBoxInfo(combo->Handle(), &info))
            GetWindowRect(info.hwndList, &r);
        return r;
    }
};

}  // namespace

TEST_F(XUIComboBoxes, BoundAgainRefillsOnlyAfterAReload)
{
    XUIComboBox* combo = Make(1001);
    XUITestRows rows({"x", "y", "z"});
    combo->SetDataSource(&rows);
    EXPECT_EQ(combo->Count(), 3);
    combo->SetSelection(2);
    EXPECT_EQ(rows.SelectedRow(), 2);
    // Taken after the first fill, so any later row fetch shows up as a difference.
    int const fetched = rows.fetched;
    combo->SetDataSource(&rows);
    EXPECT_EQ(rows.fetched, fetched);  // nothing fetched
    EXPECT_EQ(combo->GetSelection(), 2);

    // Reset but not loaded yet: binding again loads and refills; the old
    // selection is beyond the rows.
    rows.SetRows({"x", "y"});
    combo->SetDataSource(&rows);
    EXPECT_EQ(combo->Count(), 2);
    EXPECT_EQ(std::string(combo->GetText(1).Get()), "y");
    EXPECT_EQ(combo->GetSelection(), 0);
    combo->SelectText("y");
    EXPECT_EQ(combo->GetSelection(), 1);
    combo->SelectText("q");
    // No row is "q", so the selection made by "y" stays.
    EXPECT_EQ(combo->GetSelection(), 1);

    // A reload that keeps the selected index keeps the selection.
    rows.SetRows({"a", "b", "c"});
    combo->SetDataSource(&rows);
    // Index 1 is still within the three new rows, though its text is now "b".
    EXPECT_EQ(combo->GetSelection(), 1);
}

TEST_F(XUIComboBoxes, NativeEntriesMatchExactly)
{
    XUIComboBox* combo = Make(1001);
    combo->SetSelection(1);  // empty: nothing
    // With no entries SetSelection returns early, and the native box reports -1 for no selection.
    EXPECT_EQ(combo->GetSelection(), -1);
    char const* texts[] = {"north", "North", "south"};
    combo->AddStrings(texts, 3);
    combo->SelectText("North");
    // Index 1, not 0: a comparison that ignored case would stop at "north".
    EXPECT_EQ(combo->GetSelection(), 1);
    combo->SelectText("NORTH");
    EXPECT_EQ(combo->GetSelection(), 1);
    combo->SetSelection(9);
    // 9 is beyond the three entries, so 0 is selected.
    EXPECT_EQ(combo->GetSelection(), 0);
    combo->Clear();
    EXPECT_EQ(combo->Count(), 0);
}

TEST_F(XUIComboBoxes, ListOpensUpwardsWithoutRoomBelow)
{
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back("entry " + std::to_string(i));
    XUITestRows rows(ten);

    XUIComboBox* low = Make(1001, 250);
    low->SetBounds(XUIRect(10, 250, 110, 270));
    // The direction that counts is worked out here, once the ten rows are in the box; at SetBounds
    // it was still empty.
    low->SetDataSource(&rows);
    EXPECT_LE(low->Bounds().Height(), 20);  // one line high natively
    EXPECT_TRUE(low->DropsUpwards());
    low->ShowDropDown(true);
    RECT box;
    GetWindowRect(low->Handle(), &box);
    EXPECT_EQ(ListRect(low).bottom, box.top);
    low->ShowDropDown(false);
    // The pen opens the list without ShowDropDown, so this checks that Proc notices the opening
    // itself.
    WCEDriver::Tap(box.left + 5, box.top + 5);  // opened by the pen: the same
    EXPECT_TRUE(low->IsDroppedDown());
    EXPECT_EQ(ListRect(low).bottom, box.top);
    low->ShowDropDown(false);

    XUIComboBox* high = Make(1002, 40);
    high->SetBounds(XUIRect(10, 40, 110, 60));
    high->SetDataSource(&rows);
    EXPECT_FALSE(high->DropsUpwards());
    high->ShowDropDown(true);
    GetWindowRect(high->Handle(), &box);
    // Near the top there is room below, so the list stays where the native box puts it, directly
    // under the box.
    EXPECT_EQ(ListRect(high).top, box.bottom);
}

TEST_F(XUIComboBoxes, DownMovesTheFocusUnlessTheListIsOpen)
{
    KeyAnswer() = 0;  // the dialog uses the keys it gets
    XUIComboBox* combo = Make(1001);
    combo->SetBounds(XUIRect(10, 10, 110, 30));
    char const* texts[] = {"a", "b", "c"};
    combo->AddStrings(texts, 3);
    combo->SetSelection(0);
    ASSERT_TRUE(top->SetFocusChild(combo, 0));
    WCEDriver::KeyDown(VK_DOWN);
    EXPECT_EQ(combo->GetSelection(), 0);
    // Counted before the key is released, because Proc can pass the release on as well.
    EXPECT_EQ(KeysPassedOn(), 1u);
    WCEDriver::KeyUp(VK_DOWN);

    WCEDriver::Key(VK_RETURN);
    EXPECT_TRUE(combo->IsDroppedDown());
    // Drops the messages from the earlier keys, so the count below covers the Down press alone.
    Received().clear();
    WCEDriver::KeyDown(VK_DOWN);
    EXPECT_EQ(combo->GetSelection(), 1);
    EXPECT_EQ(KeysPassedOn(), 0u);
    WCEDriver::KeyUp(VK_DOWN);
    WCEDriver::Key(VK_RETURN);
    EXPECT_FALSE(combo->IsDroppedDown());
    // Closing with the action key keeps the entry reached with Down.
    EXPECT_EQ(combo->GetSelection(), 1);
}
