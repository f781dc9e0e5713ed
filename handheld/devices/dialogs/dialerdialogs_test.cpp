// The dialling dialogs: rules stored as they are typed, the sample's
// rewriting, the number offered for dialling and what OK and Cancel give.

#include "dialerdialogs.h"

#include <functional>
#include <string>

#include "dialoglayout.h"
#include "suiteprefs.h"
#include "wcecontrols.h"
#include "xsystem.h"
#include "xuitestsupport.h"

namespace {

// Runs the two dialling dialogs against an emulated device and checks both the controls and the
// preferences behind them. Each test queues its clicks and checks with WhenIdle before calling
// Run, because Run blocks in the modal loop and the queued work has to execute inside it. The
// suite member is shared by the fixture and the dialogs, so a rule typed in a dialog can be read
// straight from it. Load has to follow every start of the device, since the templates must be in
// the resources before a dialog opens.
class DialerDialogsTest : public XUITest {
protected:
    void SetUp() override
    {
        XUITest::SetUp();
        Load();
    }
    // Hides the base Restart so that the templates are added again for the new device profile
    // before a test opens a dialog.
    void Restart(char const* profile)
    {
        XUITest::Restart(WCEProfile::Preset(profile));
        Load();
    }
    void Load()
    {
        ASSERT_TRUE(AddDialerDialogResources());
        suite.LoadSave(false);
    }
    // An id of 0 reads the dialog's own caption instead of a control. At most 127 characters come
    // back, the last place being the terminator.
    static std::u16string Text(HWND dlg, int id)
    {
        WCHAR buffer[128] = {};
        GetWindowText(id == 0 ? dlg : GetDlgItem(dlg, id), buffer, 128);
        return buffer;
    }
    // Types text at the end of an edit, one character at a time.
    static void Type(HWND dlg, int id, char16_t const* text)
    {
        // Focus comes first because the driver's keystrokes name no target window.
        SetFocus(GetDlgItem(dlg, id));
        WCEDriver::Type(text);
        WCEDriver::RunUntilIdle();
    }
    // BM_CLICK makes the button notify its dialog as a tap would; running until idle lets the
    // follow-up work finish before the caller checks anything.
    static void Click(HWND dlg, int id)
    {
        SendMessage(GetDlgItem(dlg, id), BM_CLICK, 0, 0);
        WCEDriver::RunUntilIdle();
    }

    SuitePrefs suite;
};

TEST_F(DialerDialogsTest, SetupStoresEachRuleAsTypedAndRewritesTheSample)
{
    // The sample loses its punctuation and, while extensions are off, everything from the x on:
    // "(123) 456-7890 x2222" gives 1234567890. The prefix 9 goes in front, and a dialled extension
    // is appended as the extension rule "," followed by 2222.
    DialerSetupDialog d(top, suite);
    EXPECT_EQ(d.MenuBarId(), DialogWindow::kNoMenuBarId);
    EXPECT_EQ(d.HelpTopic().Get(), std::string("Dialer_Setup"));
    WCEDriver::WhenIdle([&] {
        HWND const dlg = d.Handle();
        EXPECT_EQ(Text(dlg, DialerSetupDialog::kSampleId), u"(123) 456-7890 x2222");
        EXPECT_EQ(Text(dlg, DialerSetupDialog::kResultId), u"1234567890");
        EXPECT_EQ(Text(dlg, DialerSetupDialog::kPrefixLabelId), u"Prefix:");
        EXPECT_EQ(Text(dlg, DialerSetupDialog::kDialExtensionId), u"Dial extension");
        Type(dlg, DialerSetupDialog::kPrefixId, u"9");
        EXPECT_EQ(suite.m_dialerPrefix.Get(), std::string("9"));
        EXPECT_EQ(Text(dlg, DialerSetupDialog::kResultId), u"91234567890");
        Type(dlg, DialerSetupDialog::kExtensionId, u",");
        EXPECT_EQ(Text(dlg, DialerSetupDialog::kResultId), u"91234567890");  // extension not dialled yet
        Click(dlg, DialerSetupDialog::kDialExtensionId);
        EXPECT_TRUE(suite.m_dialerDialExtension.m_value);
        EXPECT_EQ(SendMessage(GetDlgItem(dlg, DialerSetupDialog::kDialExtensionId), BM_GETCHECK, 0, 0),
                  BST_CHECKED);
        EXPECT_EQ(Text(dlg, DialerSetupDialog::kResultId), u"91234567890,2222");
        // A second click must turn the preference off again, while the "," typed as the extension
        // rule stays stored, as checked after Run.
        Click(dlg, DialerSetupDialog::kDialExtensionId);
        EXPECT_FALSE(suite.m_dialerDialExtension.m_value);
        Click(dlg, DialerSetupDialog::kOKId);
    });
    EXPECT_EQ(d.Run(""), 1);
    EXPECT_EQ(suite.m_dialerExtension.Get(), std::string(","));
}

TEST_F(DialerDialogsTest, SetupOnASmartphoneEndsThroughItsSoftKey)
{
    Restart("smartphone");
    DialerSetupDialog d(top, suite);
    EXPECT_EQ(d.MenuBarId(), DialogWindow::kOKMenuBarId);
    WCEDriver::WhenIdle([&] {
        // A number passed to Run takes the place of the built-in sample.
        EXPECT_EQ(Text(d.Handle(), DialerSetupDialog::kSampleId), u"(555) 111-2222");
        WCEDriver::SoftKey(1);
    });
    EXPECT_EQ(d.Run("(555) 111-2222"), 1);
}

TEST_F(DialerDialogsTest, DialNumberOffersTheRewrittenNumberForEditing)
{
    // Set before the dialog exists, so the number it first offers already carries the 9.
    suite.m_dialerPrefix.Set("9");
    struct Case {
        char16_t const* typed;  // replaces the edit's text; null: left as offered
        bool ok;
        bool returned;
        char const* number;
    } const cases[] = {
        {u"5551234", true, true, "5551234"},
        {nullptr, true, true, "91234567890"},
        {u"5551234", false, false, "(123) 456-7890 x2222"},
    };
    // The rows cover an edited number, the offered number accepted untouched, and an edit
    // abandoned with Cancel. The second returns 91234567890, not the number given to Run; the
    // third must leave the caller's string as it was.
    for (Case const& c : cases) {
        DialerDialog d(top, suite);
        EXPECT_EQ(d.MenuBarId(), DialogWindow::kOKCancelMenuBarId);
        WCEDriver::WhenIdle([&] {
            HWND const dlg = d.Handle();
            EXPECT_EQ(Text(dlg, DialerDialog::kLabelId), u"Dial Ann Lee");
            EXPECT_EQ(Text(dlg, DialerDialog::kNumberId), u"91234567890");
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg, DialerDialog::kNumberId));
            if (c.typed != nullptr) {
                SetWindowText(GetDlgItem(dlg, DialerDialog::kNumberId), c.typed);
            }
            // Soft key 1 is OK and soft key 2 is Cancel.
            WCEDriver::SoftKey(c.ok ? 1 : 2);
        });
        XString number("(123) 456-7890 x2222");
        EXPECT_EQ(d.Run(number, "Ann Lee"), c.returned);
        EXPECT_EQ(number.Get(), std::string(c.number));
    }
}

TEST_F(DialerDialogsTest, DialNumbersSetupRewritesTheGivenNumberAgain)
{
    suite.m_dialerPrefix.Set("9");
    DialerDialog d(top, suite);
    WCEDriver::WhenIdle([&] {
        HWND const dlg = d.Handle();
        // This edit is there to be lost: Setup starts again from the number given to Run, not from
        // the edit's text.
        SetWindowText(GetDlgItem(dlg, DialerDialog::kNumberId), u"555");
        // The setup dialog's first idle moment: the prefix becomes "8".
        WCEDriver::WhenIdle([&] {
            HWND const setup = FindWindow(nullptr, u"Dialer Setup");
            ASSERT_NE(setup, nullptr);
            EXPECT_EQ(Text(setup, DialerSetupDialog::kSampleId), u"(123) 456-7890 x2222");
            SetWindowText(GetDlgItem(setup, DialerSetupDialog::kPrefixId), u"8");
            Click(setup, DialerSetupDialog::kOKId);
        });
        // The click returns only after the nested setup dialog has closed, so its work had to be
        // queued beforehand and the new number can be checked right after.
        Click(dlg, DialerDialog::kSetupId);
        // 8 is put before the ten digits of the given number; neither the 555 nor the earlier
        // prefix 9 survives.
        EXPECT_EQ(Text(dlg, DialerDialog::kNumberId), u"81234567890");
        WCEDriver::SoftKey(1);
    });
    XString number("(123) 456-7890 x2222");
    EXPECT_TRUE(d.Run(number, "Ann Lee"));
    EXPECT_EQ(number.Get(), std::string("81234567890"));
    EXPECT_EQ(suite.m_dialerPrefix.Get(), std::string("8"));
}

}  // namespace
