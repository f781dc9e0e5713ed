// Edit fields: keys applied to the text, the caret at the text's ends, the
// Escape key and its character message, and the field's flags.

#include "wcecontrols.h"
#include "wceshell.h"
#include "xuiedit.h"
#include "xuisip.h"
#include "xuicontroltestsupport.h"

namespace {

class XUIEdits : public XUIControlTest {
protected:
    void SetUp() override
    {
        XUIControlTest::SetUp();
        KeyAnswer() = 1;  // the dialog uses no key
        Item(1001, u"EDIT", 10, 10, 150, 20);
        edit = new XUIEdit(top, 1001);
        ASSERT_TRUE(top->SetFocusChild(edit, 0));
    }

    std::string Text()
    {
        XString text;
        return edit->GetText(text).Get();
    }
    int32_t Caret()
    {
        int32_t start = 0, end = 0;
        edit->GetSelection(start, end);
        EXPECT_EQ(start, end);
        return end;
    }

    XUIEdit* edit = nullptr;
};

}  // namespace

TEST_F(XUIEdits, ProcessKeyAppliesKeysToTheText)
{
    struct Case {
        XUIKeyEvent event;
        int32_t start;
        int32_t end;
        bool answer;
        char const* text;
        int32_t caret;
    } const cases[] = {
        {XUIKeyEvent(WM_KEYDOWN, VK_BACK, 0), 1, 3, true, "ad", 1},
        {XUIKeyEvent(WM_KEYDOWN, VK_BACK, 0), 2, 2, true, "acd", 1},
        {XUIKeyEvent(WM_KEYDOWN, VK_DELETE, 0), 2, 2, true, "acd", 1},  // before the caret too
        {XUIKeyEvent(WM_KEYDOWN, VK_DELETE, 0), 0, 4, true, "", 0},
        {XUIKeyEvent(WM_CHAR, VK_BACK, 0), 2, 2, true, "abcd", 2},      // the character message
        {XUIKeyEvent(WM_CHAR, VK_BACK, 0), 1, 3, true, "ad", 1},
        {XUIKeyEvent(WM_KEYDOWN, VK_BACK, 0), 0, 0, true, "abcd", 0},   // nothing before the caret
        {XUIKeyEvent(WM_CHAR, 'x', 0), 1, 3, true, "axd", 2},
        {XUIKeyEvent(WM_CHAR, 'x', 0), 4, 4, true, "abcdx", 5},
        {XUIKeyEvent(WM_KEYUP, VK_BACK, 0), 2, 2, false, "abcd", 2},     // not fired
        {XUIKeyEvent(WM_KEYDOWN, VK_LEFT, 0), 2, 2, false, "abcd", 2},
    };
    for (Case const& c : cases) {
        edit->SetText("abcd");
        edit->SetSelection(c.start, c.end);
        EXPECT_EQ(edit->ProcessKey(c.event), c.answer) << c.event.key << " " << c.start;
        EXPECT_EQ(Text(), c.text) << c.event.key << " " << c.start;
        EXPECT_EQ(Caret(), c.caret) << c.event.key << " " << c.start;
    }
}

TEST_F(XUIEdits, ArrowsLeaveTheFieldOnlyAtItsEnds)
{
    edit->SetText("abc");
    EXPECT_EQ(Caret(), 3);  // SetText puts the caret at the end
    edit->SetSelection(0, 0);
    WCEDriver::Key(VK_LEFT);
    EXPECT_EQ(KeysPassedOn(), 2u);  // the press and the release reach the dialog
    Received().clear();
    edit->SetSelection(2, 2);
    WCEDriver::KeyDown(VK_RIGHT);
    EXPECT_EQ(Caret(), 3);
    EXPECT_EQ(KeysPassedOn(), 0u);
    WCEDriver::KeyDown(VK_RIGHT);
    EXPECT_EQ(Caret(), 3);
    EXPECT_EQ(KeysPassedOn(), 1u);
    WCEDriver::KeyUp(VK_RIGHT);

    // A key the dialog uses never reaches the native edit.
    KeyAnswer() = 0;
    WCEDriver::Type(u"z");
    EXPECT_EQ(Text(), "abc");
    KeyAnswer() = 1;
    WCEDriver::Type(u"z");
    EXPECT_EQ(Text(), "abcz");
}

TEST_F(XUIEdits, EscapeDeletesOneCharacterBeforeTheCaret)
{
    edit->SetText("abc");
    Received().clear();
    // Key-down, the character message and the release: one deletion, and
    // nothing reaches the dialog.
    WCEDriver::Key(VK_ESCAPE);
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(KeysPassedOn(), 0u);
    WCEDriver::Type(u"d");
    EXPECT_EQ(Text(), "abd");
}

TEST_F(XUIEdits, FlagsAndTheTopLevelWindowsBackKey)
{
    EXPECT_EQ(top->KeyMask() & 0x100, 0x100u);  // the field asked for the back key
    Item(1002, u"EDIT", 10, 40, 150, 20);
    XUIEdit* password = new XUIEdit(top, 1002, XUIEdit::kPassword | XUIEdit::kRaiseSip);
    EXPECT_EQ(SendMessage(password->Handle(), EM_GETPASSWORDCHAR, 0, 0), '*');
    password->SetPasswordMode(false);
    EXPECT_EQ(SendMessage(password->Handle(), EM_GETPASSWORDCHAR, 0, 0), 0);
    EXPECT_FALSE(password->HasFlags(XUIEdit::kPassword));

    // The field with 0x200 raises the panel while it has the focus.
    EXPECT_FALSE(XUISipIsOn());
    ASSERT_TRUE(top->SetFocusChild(password, 0));
    EXPECT_TRUE(XUISipIsOn());
    ASSERT_TRUE(top->SetFocusChild(edit, 0));  // lowered at the shell's next idle moment
    XUISipPreference(false, true);
    EXPECT_FALSE(XUISipIsOn());
    XUISipPreference(true, false);
    EXPECT_TRUE(XUISipIsOn());
}
