// Scanner Setup over the application's scanners: what each scanner shows,
// the preferences it changes, scans going to its logs instead of a lookup
// while it runs, and back to the application afterwards.

#include "scannersetupdialog.h"

#include <cstring>
#include <string>

#include "devicecommands.h"
#include "scanner.h"
#include "serialioscanner.h"
#include "viewertestsupport.h"
#include "wcecombobox.h"
#include "xuicombobox.h"
#include "xuiscrollingdrawarea.h"

namespace {

// Plays the SerialMagic program for the scanner: it answers the register and unregister messages
// with 0 itself and leaves everything else to the default handling.
LRESULT CALLBACK SerialMagicProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == SerialIOScanner::kRegisterMessage || message == SerialIOScanner::kUnregisterMessage)
        return 0;
    return DefWindowProc(window, message, wParam, lParam);
}

// Runs the application with a SerialMagic window present and a sample card inserted, logged in as
// "sample". The helpers drive the dialog through window messages, as a user or the scanner program
// would, and read back what its controls show.
class ScannerSetupTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = SerialMagicProc;
        wc.lpszClassName = u"SerialMagicStandIn";
        ASSERT_NE(RegisterClass(&wc), 0);
        // The window has to exist before the login below, because the SerialIO scanner is
        // connected there and the tests rely on finding it connected.
        serialMagic =
            CreateWindow(u"SerialMagicStandIn", u"SerialMagic", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(AddScannerSetupDialogResources());
        WCEDevice::InsertCard("Storage Card", SampleCard(), true);
        ASSERT_TRUE(StartApp());
        ASSERT_TRUE(Login("sample"));
        WCEDriver::RunUntilIdle();
    }

    // SerialMagic hands code to window; the scan is delivered at once.
    LRESULT Scan(HWND window, char const* code)
    {
        WCEDevice::AdvanceTime(600);  // past the scanner's repeat window
        // The size counts the terminating zero, so "AB-123 45" is handed over as 10 bytes. The
        // cast is needed because the structure's data pointer is not const.
        COPYDATASTRUCT data{0, DWORD(std::strlen(code) + 1), const_cast<char*>(code)};
        // WM_COPYDATA carries the sender's window in wParam. It is sent, not posted, since the
        // data is valid only during the call; the answer tells whether the window took the scan.
        LRESULT const taken =
            SendMessage(window, WM_COPYDATA, reinterpret_cast<WPARAM>(serialMagic), reinterpret_cast<LPARAM>(&data));
        // Lets whatever the scan queued be handled, so that callers can look at the log right
        // away.
        WCEDriver::RunUntilIdle();
        return taken;
    }
    static std::string Text(HWND dialog, int32_t id)
    {
        XString text;
        return XUIWindow::FromHandle(GetDlgItem(dialog, id))->GetText(text).Get();
    }
    // What a draw area shows when it shows a message, else "<list>".
    static std::string Message(HWND dialog, int32_t id)
    {
        // The id must be that of a draw area, such as kStatusId or kLogId, because the result of
        // the cast is used directly.
        auto* area = dynamic_cast<XUIScrollingDrawArea*>(XUIWindow::FromHandle(GetDlgItem(dialog, id)));
        // The area owns a message source and can also be pointed at another source. Comparing
        // addresses tells which one it shows now, whatever the text, so an empty message gives ""
        // and not "<list>".
        return area->DataSource() == &area->MessageSource() ? area->MessageSource().Text().Get() : "<list>";
    }
    static void Choose(HWND dialog, int32_t n)
    {
        SendMessage(GetDlgItem(dialog, ScannerSetupDialog::kScannerId), CB_SETCURSEL, WPARAM(n), 0);
        // CB_SETCURSEL changes the selection without notifying the parent, so the notification a
        // user's choice would cause is sent by hand. Without it the dialog would stay on the
        // former scanner.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(ScannerSetupDialog::kScannerId, CBN_SELENDOK), 0);
    }
    static void Type(HWND dialog, int32_t id, char16_t const* text)
    {
        // Replaces the whole text in one step. The loop then runs so that a refused value has been
        // put back before the caller reads the edit.
        SetWindowText(GetDlgItem(dialog, id), text);
        WCEDriver::RunUntilIdle();
    }
    // Joins title and value with a space, as in "Scanned 12345". Entry 0 is the newest scan, and n
    // must be below the number of lines.
    static std::string Line(ScanLog const& log, size_t n)
    {
        return std::string(log.Lines()[n].title.Get()) + " " + log.Lines()[n].value.Get();
    }

    HWND serialMagic = nullptr;
};

// The dialog is modal, so ShowScannerSetup returns only when it ends. The checks are therefore
// queued with WhenIdle beforehand and run inside the dialog's own message loop, and the last of
// them presses OK to let the test go on.
TEST_F(ScannerSetupTest, ShowsEachScannerAndKeepsItsPreferences)
{
    SuitePrefs& suite = app->Suite();
    bool ran = false;
    WCEDriver::WhenIdle([&] {
        HWND const dlg = FindWindow(nullptr, u"Scanner Setup");
        auto* dialog = dynamic_cast<ScannerSetupDialog*>(XUIWindow::FromHandle(dlg));
        ASSERT_NE(dialog, nullptr);
        // A failed ASSERT leaves only the callback, not the test. Setting the flag after it lets
        // the check below show that the dialog really came up.
        ran = true;
        auto* combo = dynamic_cast<XUIComboBox*>(XUIWindow::FromHandle(GetDlgItem(dlg, ScannerSetupDialog::kScannerId)));
        ASSERT_EQ(combo->Count(), 3);
        EXPECT_EQ(std::string(combo->GetText(0).Get()) + "|" + combo->GetText(1).Get() + "|" + combo->GetText(2).Get(),
                  "ACG RFID Scanner|Grabba Scanner|SerialIO Scanner");
        EXPECT_EQ(combo->GetSelection(), 0);

        // The RFID reader, not connected.
        EXPECT_EQ(SendMessage(GetDlgItem(dlg, ScannerSetupDialog::kConnectedId), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(Text(dlg, ScannerSetupDialog::kOffsetId), "0");
        EXPECT_EQ(Text(dlg, ScannerSetupDialog::kLengthId), "6");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, ScannerSetupDialog::kOffsetId)));
        EXPECT_EQ(Message(dlg, ScannerSetupDialog::kStatusId),
                  "Insert your scanner and check the 'Connected' check box above to activate it.");
        EXPECT_EQ(Message(dlg, ScannerSetupDialog::kLogId), "Scanned codes will show up here.");
        // Not a number: the stored value comes back; a number is stored.
        Type(dlg, ScannerSetupDialog::kOffsetId, u"0x");
        EXPECT_EQ(Text(dlg, ScannerSetupDialog::kOffsetId), "0");
        Type(dlg, ScannerSetupDialog::kOffsetId, u"12");
        EXPECT_EQ(suite.m_scanners[Scanner::kACG].m_offset.m_value, 12);
        // A leading digit is not enough: "4a" is refused as a whole, so the stored 6 returns
        // rather than a 4.
        Type(dlg, ScannerSetupDialog::kLengthId, u"4a");
        EXPECT_EQ(Text(dlg, ScannerSetupDialog::kLengthId), "6");

        // Grabba: no panel, an empty log, and a restart asked for.
        Choose(dlg, 1);
        // The choice is stored at once, not at OK; the second run at the end depends on this
        // value.
        EXPECT_EQ(suite.m_lastScannerViewed.m_value, 1);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, ScannerSetupDialog::kOffsetId)));
        EXPECT_EQ(Message(dlg, ScannerSetupDialog::kLogId), "");
        EXPECT_EQ(dialog->StatusText(), "Grabba scanner is not available on Windows Mobile.");
        // BM_CLICK both toggles the box and notifies the dialog, so the preference goes from false
        // to true and the status is renewed.
        SendMessage(GetDlgItem(dlg, ScannerSetupDialog::kConnectedId), BM_CLICK, 0, 0);
        EXPECT_TRUE(suite.m_scanners[Scanner::kGrabba].m_connected.m_value);
        EXPECT_EQ(dialog->StatusText(), "Please restart to connect to Grabba scanner.");

        // SerialIO, connected at the login, now to this dialog.
        Choose(dlg, 2);
        EXPECT_EQ(dialog->StatusText(),
                  "Serial IO scanner detected.  Scan a bar code to test.  If you do not see any data, please ensure "
                  "that 'Direct Data' is checked in SerialMagic Setup->Actions.");
        // The scanner starts out connected, so this first click disconnects it. The second click
        // connects it again, and its owner must then be the dialog, not the application.
        SendMessage(GetDlgItem(dlg, ScannerSetupDialog::kConnectedId), BM_CLICK, 0, 0);
        EXPECT_FALSE(app->GetScanner(Scanner::kSerialIO)->IsConnected());
        EXPECT_EQ(dialog->StatusText(), "The Serial IO scanner could not be detected.  Please activate Serial Magic "
                                        "and restart Quorvel.");
        SendMessage(GetDlgItem(dlg, ScannerSetupDialog::kConnectedId), BM_CLICK, 0, 0);
        EXPECT_TRUE(app->GetScanner(Scanner::kSerialIO)->IsOwner(dialog));
        EXPECT_EQ(SendMessage(dlg, WM_COMMAND, MAKEWPARAM(ScannerSetupDialog::kOKId, BN_CLICKED), 0), 0);
    });
    WCEDriver::Menu(u"Edit", u"Scanner Setup...");  // not installed yet: nothing runs
    WCEDriver::RunUntilIdle();
    ShowScannerSetup(*app);
    EXPECT_TRUE(ran);
    // Back to the application; another run shows the scanner last viewed.
    EXPECT_TRUE(app->GetScanner(Scanner::kSerialIO)->IsOwner(app));
    // No scanner has the index -1, so the value stays recognisable if the callback never gets as
    // far as reading Current.
    int32_t shown = -1;
    WCEDriver::WhenIdle([&] {
        auto* dialog = dynamic_cast<ScannerSetupDialog*>(XUIWindow::FromHandle(FindWindow(nullptr, u"Scanner Setup")));
        ASSERT_NE(dialog, nullptr);
        shown = dialog->Current();
        dialog->EndDialog(1);
    });
    ShowScannerSetup(*app);
    EXPECT_EQ(shown, 2);
}

// While the dialog runs, a scan must end in its log and leave the lookup history alone; after it
// ends, the application's window must take scans again.
TEST_F(ScannerSetupTest, ScansGoToTheLogsWhileItRunsAndToTheLookupAfterwards)
{
    Scanner* const serialIO = app->GetScanner(Scanner::kSerialIO);
    ASSERT_TRUE(serialIO->IsConnected());
    // The position in the history before the dialog opens. A lookup would move it, so finding it
    // unchanged afterwards shows that none ran.
    int32_t const entry = app->Suite().m_curURINth.m_value;
    // Receives a copy, because the logs are members of the dialog and are checked after it has
    // ended.
    std::vector<AboutLine> log;
    WCEDriver::WhenIdle([&] {
        HWND const dlg = FindWindow(nullptr, u"Scanner Setup");
        auto* dialog = dynamic_cast<ScannerSetupDialog*>(XUIWindow::FromHandle(dlg));
        ASSERT_NE(dialog, nullptr);
        Choose(dlg, 2);
        // The letters, the dash and the space are dropped: "AB-123 45" is logged as 12345.
        EXPECT_EQ(Scan(dlg, "AB-123 45"), TRUE);
        ASSERT_EQ(dialog->Log(2).Lines().size(), 1u);
        EXPECT_EQ(Line(dialog->Log(2), 0), "Scanned 12345");
        EXPECT_EQ(Message(dlg, ScannerSetupDialog::kLogId), "<list>");
        // Nothing is left of "--" once the dashes are dropped, so the scan is logged as an error,
        // again at the top.
        Scan(dlg, "--");
        EXPECT_EQ(Line(dialog->Log(2), 0), "Error Scanner read returned no data.");
        // Eleven scans, 100 to 110, follow the two above, 13 in all. The log keeps ten, so 110
        // down to 101 remain, while 100 and the two earlier entries drop out.
        for (int i = 0; i < 11; ++i)
            Scan(dlg, std::to_string(100 + i).c_str());
        log = dialog->Log(2).Lines();
        // A scan of a scanner the dialog does not own is left alone (and
        // freed by the default handling).
        app->GetScanner(Scanner::kACG)->SetOwner(app, false);
        ScanMessage foreign{Scanner::kACG, 0, nullptr};
        EXPECT_TRUE(dialog->PostData(XUIM_SCAN, &foreign, sizeof foreign));
        // The message was only posted; the loop must handle it before an empty log proves
        // anything.
        WCEDriver::RunUntilIdle();
        EXPECT_TRUE(dialog->Log(Scanner::kACG).Lines().empty());
        dialog->EndDialog(1);
    });
    ShowScannerSetup(*app);
    ASSERT_EQ(log.size(), 10u);
    EXPECT_STREQ(log[0].value.Get(), "110");
    EXPECT_STREQ(log[9].value.Get(), "101");
    // No lookup ran meanwhile: the history is where it was.
    EXPECT_EQ(app->Suite().m_curURINth.m_value, entry);
    // After OK the application hears SerialMagic again.
    EXPECT_TRUE(serialIO->IsOwner(app));
    // The code is kept as text, so the leading zeros of "0042" must survive.
    EXPECT_EQ(Scan(app->Handle(), "0042"), TRUE);
    EXPECT_STREQ(serialIO->Code().Get(), "0042");
}

}  // namespace
