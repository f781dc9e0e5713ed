// The Preferences dialog: what it shows over freshly loaded sets on both
// kinds of device, its layout, and how each choice reaches the sets at once.

#include "prefsdialog.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "suiteprefs.h"
#include "viewerprefs.h"
#include "wcecombobox.h"
#include "wcecontrols.h"
#include "xsystem.h"
#include "xuitestsupport.h"

namespace {

class PrefsDialogTest : public XUITest {
protected:
    void SetUp() override
    {
        XUITest::SetUp();
        LoadSets();
    }
    void Restart(char const* profile)
    {
        XUITest::Restart(WCEProfile::Preset(profile));
        LoadSets();
    }
    // The dialog's resources and the sets loaded from the device's registry.
    void LoadSets()
    {
        ASSERT_TRUE(AddPrefsDialogResources());
        suite.LoadSave(false);
        viewer.LoadSave(false);
    }

    // Runs the dialog; body runs at its first idle moment.
    INT_PTR Run(PrefsDialog& d, std::function<void(HWND)> const& body)
    {
        WCEDriver::WhenIdle([&d, body] { body(d.Handle()); });
        return d.DoModal();
    }

    static std::u16string Text(HWND window)
    {
        WCHAR buffer[64] = {};
        GetWindowText(window, buffer, 64);
        return buffer;
    }
    static XUIRect Rect(HWND dlg, int id)
    {
        RECT r;
        GetWindowRect(GetDlgItem(dlg, id), &r);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        return XUIRect(r);
    }
    static LRESULT Selection(HWND dlg, int id) { return SendMessage(GetDlgItem(dlg, id), CB_GETCURSEL, 0, 0); }
    // Selects entry index of a combo box and closes its list as a choice,
    // as a tap on the entry does.
    static void Choose(HWND dlg, int id, int index)
    {
        HWND const combo = GetDlgItem(dlg, id);
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        SendMessage(combo, CB_SETCURSEL, WPARAM(index), 0);
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    }
    // A tap on the upper (step up) or lower arrow of the up-down control.
    static void Step(HWND dlg, bool up)
    {
        RECT r;
        GetWindowRect(GetDlgItem(dlg, PrefsDialog::kTimeoutSpinId), &r);
        WCEDriver::Tap((r.left + r.right) / 2, up ? r.top + 2 : r.bottom - 3);
        WCEDriver::RunUntilIdle();
    }

    // The dialog's part of the window tree, without the window numbers.
    static std::string DialogTree()
    {
        std::string const tree = WCEDriver::WindowTree();
        std::string out;
        bool inside = false;
        for (size_t at = 0; at < tree.size();) {
            size_t const end = tree.find('\n', at);
            std::string line = tree.substr(at, end - at);
            at = end == std::string::npos ? tree.size() : end + 1;
            bool const nested = line.compare(0, 2, "  ") == 0;
            if (!nested)
                inside = line.find(" Dialog ") != std::string::npos;
            if (!inside)
                continue;
            size_t const hash = line.find('#');
            out += line.substr(0, hash) + line.substr(line.find(' ', hash) + 1) + "\n";
        }
        return out;
    }

    // The rows within the client area less the margin, in the metrics of
    // the screen; secondsBelow: the third row's seconds label lies under
    // the edit (no room beside it).
    static void CheckLayout(PrefsDialog& d, HWND dlg, bool secondsBelow = false)
    {
        XUIRect area;
        d.GetClientRect(area);
        area.Inflate(-XUIDialogMargin, -XUIDialogMargin);
        int32_t const border = GetSystemMetrics(SM_CXBORDER);
        XUIRect const ok = Rect(dlg, PrefsDialog::kOKId);
        EXPECT_EQ(ok, XUIRect(area.Center().x, area.bottom - XUIControlHeight, area.right, area.bottom));
        XUIRect const nameLabel = Rect(dlg, PrefsDialog::kNameFormatLabelId);
        XUIRect const scheduleLabel = Rect(dlg, PrefsDialog::kScheduleLabelId);
        EXPECT_EQ(nameLabel.left, area.left);
        EXPECT_EQ(nameLabel.top, area.top);
        EXPECT_EQ(nameLabel.right, scheduleLabel.right);  // as wide as the wider text
        EXPECT_EQ(scheduleLabel.top, area.top + XUIStripHeight + XUIControlSpacing);
        for (int id : {PrefsDialog::kNameFormatId, PrefsDialog::kScheduleId}) {
            XUIRect const combo = XUIWindow::FromHandle(GetDlgItem(dlg, id))->StoredBounds();
            EXPECT_EQ(combo.left, nameLabel.right + border) << id;
            EXPECT_EQ(combo.right, area.right) << id;
        }
        XUIRect const lock = Rect(dlg, PrefsDialog::kLockLabelId);
        XUIRect const edit = Rect(dlg, PrefsDialog::kTimeoutId);
        XUIRect const spin = Rect(dlg, PrefsDialog::kTimeoutSpinId);
        XUIRect const seconds = Rect(dlg, PrefsDialog::kSecondsLabelId);
        EXPECT_EQ(lock.top, area.top + 2 * (XUIStripHeight + XUIControlSpacing));
        EXPECT_EQ(lock.left, area.left);
        EXPECT_EQ(edit.left, lock.right + XUIControlSpacing);
        EXPECT_EQ(spin.left, edit.right + XUIControlSpacing);
        EXPECT_EQ(spin.Width(), XUIControlHeight);
        EXPECT_EQ(spin.top, lock.top);
        if (secondsBelow) {
            EXPECT_EQ(spin.right, area.right);
            EXPECT_EQ(seconds.left, edit.left);
            EXPECT_EQ(seconds.top, lock.bottom + XUIControlSpacing);
        } else {
            EXPECT_EQ(seconds.left, spin.right + XUIControlSpacing);
            EXPECT_EQ(seconds.right, area.right);
            EXPECT_EQ(seconds.top, lock.top);
        }
        HWND const field = GetDlgItem(dlg, PrefsDialog::kTimeoutId);
        EXPECT_GT(edit.Width(), XUIWindow::FromHandle(field)->TextWidth("120", -1));
    }

    std::string Shown() { return suite.LongFormatter().Format("Smith", "John", nullptr, nullptr); }

    SuitePrefs suite;
    ViewerPrefs viewer;
};

TEST_F(PrefsDialogTest, ShowsTheLoadedSetsAndLaysTheControlsOut)
{
    PrefsDialog d(top, suite, viewer);
    EXPECT_EQ(d.HelpTopic().Get(), std::string("Preferences"));
    EXPECT_EQ(d.MenuBarId(), PrefsDialog::kNoMenuBarId);
    EXPECT_EQ(Run(d,
                  [&](HWND dlg) {
                      EXPECT_EQ(Text(dlg), u"Preferences");
                      struct {
                          int id;
                          char16_t const* text;
                      } const texts[] = {
                          {PrefsDialog::kNameFormatLabelId, u"Name Format:"},
                          {PrefsDialog::kScheduleLabelId, u"Show schedules:"},
                          {PrefsDialog::kLockLabelId, u"Lock after"},
                          {PrefsDialog::kSecondsLabelId, u"seconds (10-120)"},
                          {PrefsDialog::kNameFormatId, u"Last, First"},
                          {PrefsDialog::kScheduleId, u"By Date"},
                          {PrefsDialog::kTimeoutId, u"30"},
                          {PrefsDialog::kOKId, u"OK"},
                      };
                      for (auto const& t : texts)
                          EXPECT_EQ(Text(GetDlgItem(dlg, t.id)), t.text) << t.id;
                      EXPECT_EQ(SendMessage(GetDlgItem(dlg, PrefsDialog::kNameFormatId), CB_GETCOUNT, 0, 0), 2);
                      EXPECT_EQ(Selection(dlg, PrefsDialog::kNameFormatId), 1);
                      EXPECT_EQ(Selection(dlg, PrefsDialog::kScheduleId), 1);
                      EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, PrefsDialog::kOKId)));
                      EXPECT_NE(d.MenuBar(), nullptr);
                      EXPECT_THROW(WCEDriver::SoftKey(1), WCEDeviceError);  // a bar without buttons
                      EXPECT_EQ(DialogTree(),
                                "Dialog 0 \"Preferences\" 0,26,240,294\n"
                                "  STATIC 1102 \"Name Format:\" 5,31,99,51\n"
                                "  COMBOBOX 1011 \"Last, First\" 100,31,235,49\n"
                                "  STATIC 1103 \"Show schedules:\" 5,53,99,73\n"
                                "  COMBOBOX 1013 \"By Date\" 100,53,235,71\n"
                                "  STATIC 1027 \"Lock after\" 5,75,61,95\n"
                                "  EDIT 1028 \"30\" 63,75,114,95\n"
                                "  msctls_updown32 1234 \"\" 116,75,136,95\n"
                                "  STATIC 1233 \"seconds (10-120)\" 138,75,235,95\n"
                                "  BUTTON 1012 \"OK\" 120,269,235,289\n");

                      CheckLayout(d, dlg);
                      SendMessage(GetDlgItem(dlg, PrefsDialog::kOKId), BM_CLICK, 0, 0);
                  }),
              1);
}

// Doubled metrics on the large screen; on a Smartphone's narrow screen the
// third row keeps room for the lock time by moving its last label down.
TEST_F(PrefsDialogTest, LayoutFollowsTheScreensMetrics)
{
    for (char const* profile : {"pocketpc-vga", "smartphone"}) {
        Restart(profile);
        PrefsDialog d(top, suite, viewer);
        Run(d, [&](HWND dlg) {
            SCOPED_TRACE(profile);
            CheckLayout(d, dlg, XSystem::IsSmartphone());
            SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        });
    }
}

TEST_F(PrefsDialogTest, SmartphoneHidesTheButtonAndClosesThroughTheMenuBar)
{
    Restart("smartphone");
    ASSERT_TRUE(XSystem::IsSmartphone());
    PrefsDialog d(top, suite, viewer);
    EXPECT_EQ(d.MenuBarId(), PrefsDialog::kOKMenuBarId);
    EXPECT_EQ(Run(d,
                  [&](HWND dlg) {
                      HWND const ok = GetDlgItem(dlg, PrefsDialog::kOKId);
                      EXPECT_FALSE(IsWindowVisible(ok));
                      // The hidden button's command does not end the dialog.
                      SendMessage(dlg, WM_COMMAND, MAKEWPARAM(PrefsDialog::kOKId, 0), LPARAM(ok));
                      WCEDriver::RunUntilIdle();
                      EXPECT_TRUE(IsWindowVisible(dlg));
                      // Without a pen: the action key opens the list, Up
                      // moves to "First Last", the action key chooses it.
                      SetFocus(GetDlgItem(dlg, PrefsDialog::kNameFormatId));
                      for (int key : {VK_RETURN, VK_UP, VK_RETURN})
                          WCEDriver::Key(key);
                      WCEDriver::RunUntilIdle();
                      EXPECT_EQ(Shown(), "John Smith");
                      WCEDriver::SoftKey(1);
                  }),
              1);
}

TEST_F(PrefsDialogTest, ChoicesReachTheSetsAtOnceWithoutWriting)
{
    PrefsDialog d(top, suite, viewer);
    EXPECT_EQ(Run(d,
                  [&](HWND dlg) {
                      Choose(dlg, PrefsDialog::kNameFormatId, 0);
                      EXPECT_STREQ(suite.m_nameFormatName.Get(), "First Last");
                      EXPECT_EQ(Shown(), "John Smith");
                      EXPECT_EQ(std::string(suite.ShortFormatter().Format("Smith", "John", nullptr, nullptr)), "J Smith");
                      Choose(dlg, PrefsDialog::kScheduleId, 0);
                      EXPECT_EQ(viewer.m_schedulePreferredMode.m_value, ViewerPrefs::kScheduleByTermAndDay);
                      // A list closed without a choice changes nothing.
                      HWND const combo = GetDlgItem(dlg, PrefsDialog::kNameFormatId);
                      SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
                      SendMessage(combo, CB_SETCURSEL, 1, 0);
                      SendMessage(dlg, WM_COMMAND, MAKEWPARAM(PrefsDialog::kNameFormatId, CBN_SELENDCANCEL),
                                  LPARAM(combo));
                      EXPECT_EQ(Shown(), "John Smith");
                      SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
                  }),
              0);
    // Saving is the caller's: the registry still holds the defaults.
    SuitePrefs storedSuite;
    ViewerPrefs storedViewer;
    storedSuite.LoadSave(false);
    storedViewer.LoadSave(false);
    EXPECT_STREQ(storedSuite.m_nameFormatName.Get(), "Last, First");
    EXPECT_EQ(storedViewer.m_schedulePreferredMode.m_value, ViewerPrefs::kScheduleByDate);
}

TEST_F(PrefsDialogTest, LockTimeIsTakenOnlyInRangeAndTheUpDownStaysWithin)
{
    PrefsDialog d(top, suite, viewer);
    Run(d, [&](HWND dlg) {
        HWND const edit = GetDlgItem(dlg, PrefsDialog::kTimeoutId);
        SetFocus(edit);
        // Text typed into an emptied field: the field's text and the lock
        // time after each character.
        struct Typed {
            char16_t const* keys;
            std::vector<std::u16string> texts;
            std::vector<int32_t> seconds;
        } const cases[] = {
            {u"45", {u"4", u"45"}, {30, 45}},  // the first digit is not taken
            {u"5", {u"5"}, {45}},
            {u"500", {u"5", u"50", u"500"}, {45, 50, 50}},  // 500 is left shown, not taken
            {u"45x", {u"4", u"45", u"45"}, {50, 45, 45}},  // a letter: the value again
            {u"-", {u"45"}, {45}},
        };
        for (Typed const& c : cases) {
            SetWindowText(edit, u"");
            EXPECT_EQ(Text(edit), u"") << "an emptied field is left to be typed into";
            for (size_t i = 0; c.keys[i] != 0; ++i) {
                WCEDriver::Type(std::u16string(1, c.keys[i]));
                WCEDriver::RunUntilIdle();
                size_t const k = std::min(i, c.texts.size() - 1);
                EXPECT_EQ(Text(edit), c.texts[k]) << i;
                EXPECT_EQ(suite.m_timeoutSeconds.m_value, c.seconds[k]) << i;
            }
        }

        // Whole texts set at once: a number out of range stays shown, untaken.
        for (char16_t const* text : {u"5", u"500", u"99999999999"}) {
            SetWindowText(edit, text);
            EXPECT_EQ(Text(edit), text);
            EXPECT_EQ(suite.m_timeoutSeconds.m_value, 45);
        }

        // The arrows step within 10 to 120 and the value is taken.
        struct Stepped {
            char16_t const* from;
            bool up;
            char16_t const* text;
            int32_t seconds;
        } const steps[] = {
            {u"30", true, u"31", 31},
            {u"120", true, u"120", 120},
            {u"10", false, u"10", 10},
            {u"11", false, u"10", 10},
        };
        for (Stepped const& s : steps) {
            SetWindowText(edit, s.from);
            Step(dlg, s.up);
            EXPECT_EQ(Text(edit), s.text) << s.from;
            EXPECT_EQ(suite.m_timeoutSeconds.m_value, s.seconds) << s.from;
        }
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
}

}  // namespace
