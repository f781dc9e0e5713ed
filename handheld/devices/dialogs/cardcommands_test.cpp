// About and Contact Us over the sample card while logged out: the card's
// build time and its vendor come through the packed reader, which stops
// again afterwards; without a card both still open.

#include <filesystem>
#include <string>

#include "aboutdialog.h"
#include "buttonsetupdialog.h"
#include "devicecommands.h"
#include "dialerdialogs.h"
#include "emailaccountlist.h"
#include "packedreader.h"
#include "scannersetupdialog.h"
#include "viewercommands.h"
#include "viewertestsupport.h"
#include "xdatetime.h"

namespace {

// Runs the device commands inside a started viewer and checks what their dialogs show and leave
// behind. A command blocks in its modal dialog, so the closing steps are queued with WhenIdle
// before the command is called. Shown does this for the About and Contact dialogs: it finds the
// window by the caption member, copies its lines and picture, and ends it. A test therefore sets
// caption before calling Shown. The command slots and the account list outlast a single test, so
// TearDown empties them.
class CardCommandsTest : public ViewerTest {
protected:
    void TearDown() override
    {
        ViewerTest::TearDown();
        // The slots are global; a command left in one would break the later check that links do
        // nothing before installation.
        for (int32_t slot = 0; slot < kDeviceCommandSlotCount; ++slot)
            SetDeviceCommand(slot, nullptr);
        for (int32_t slot = 0; slot < kLinkCommandSlotCount; ++slot)
            SetLinkCommand(slot, nullptr);
        EmailAccountList::DeleteAll();
    }
    // Runs command; at the dialog's first idle moment records its lines
    // and ends it.
    template <typename Command>
    void Shown(Command command)
    {
        ASSERT_TRUE(AddAboutDialogResources());
        std::vector<AboutLine> lines;
        WCEDriver::WhenIdle([&] {
            auto* dialog = dynamic_cast<AboutDialog*>(XUIWindow::FromHandle(FindWindow(nullptr, caption)));
            ASSERT_NE(dialog, nullptr);
            // The lines are copied while the dialog is open, since it is a local of the command
            // and is gone when the command returns.
            lines = dialog->List().Lines();
            picture = dialog->Picture();
            EXPECT_TRUE(dialog->EndDialog(1));
        });
        command();
        // Assigned even when the callback failed or did not run. The result is then empty, not the
        // lines of an earlier dialog.
        shown = lines;
    }
    char16_t const* caption = u"About Quorvel";
    std::vector<AboutLine> shown;
    int32_t picture = -1;
};

TEST_F(CardCommandsTest, LoggedOutTheCardsTimeAndVendorAreRead)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    // Nobody is logged in, so the command has to read from the card selected on the Open screen.
    Shown([&] { ShowAbout(*app, PageLoadSummary()); });
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].value.Get(), std::string("Quorvel 7.6.4"));
    EXPECT_EQ(shown[1].value.Get(), std::string("7.6.4.1"));
    EXPECT_EQ(shown[3].title.Get(), std::string("Card Built"));
    EXPECT_NE(std::string(shown[3].value.Get()), "");  // FILE.TBL's time
    EXPECT_EQ(picture, 187);

    caption = u"Contact Us";
    Shown([&] { ShowContactUs(*app, "HSL"); });
    EXPECT_EQ(shown.size(), 21u);
    EXPECT_EQ(picture, 503);
    EXPECT_EQ(PackedReader::Installed(), nullptr);  // stopped again
}

TEST_F(CardCommandsTest, WithoutACardBothStillOpen)
{
    ASSERT_TRUE(StartApp());
    Shown([&] { ShowAbout(*app, PageLoadSummary()); });
    ASSERT_EQ(shown.size(), 6u);
    // The "Card Built" line stays in the list with an empty value, which keeps the count at six.
    EXPECT_EQ(shown[3].value.Get(), std::string(""));
    caption = u"Contact Us";
    Shown([&] { ShowContactUs(*app, "HSL"); });
    // Without a vendor to load, the 21 lines shrink to one and the picture number is 0.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(picture, 0);
    // Scanner Setup too: the scanners need nothing of a card.
    ASSERT_TRUE(AddScannerSetupDialogResources());
    // ShowScannerSetup returns nothing, so this flag is the proof that the dialog really opened.
    bool ran = false;
    WCEDriver::WhenIdle([&] {
        auto* dialog = dynamic_cast<ScannerSetupDialog*>(XUIWindow::FromHandle(FindWindow(nullptr, u"Scanner Setup")));
        ASSERT_NE(dialog, nullptr);
        ran = true;
        EXPECT_TRUE(dialog->EndDialog(1));
    });
    ShowScannerSetup(*app);
    EXPECT_TRUE(ran);
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(CardCommandsTest, ButtonSetupSavesTheBindingsAndGrabsTheirKeys)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(AddButtonSetupDialogResources());
    // Opens the dialog, presses key unless it is 0, and clicks OK.
    auto run = [&](int32_t key) {
        WCEDriver::WhenIdle([key] {
            HWND const dlg = FindWindow(nullptr, u"Button Setup");
            ASSERT_NE(dlg, nullptr);
            if (key != 0) {  // row 0 is current at the start
                SendMessage(dlg, WM_HOTKEY, WPARAM(key), MAKELPARAM(0, key));
                SendMessage(dlg, WM_HOTKEY, WPARAM(key), MAKELPARAM(MOD_KEYUP, key));
            }
            SendMessage(GetDlgItem(dlg, ButtonSetupDialog::kOKId), BM_CLICK, 0, 0);
        });
        ShowButtonSetup(*app);
    };
    run(194);
    // Bit 0 stands for key 193, so 194 gives 1 << 1 = 0x2. The other grabbed keys must be released
    // once the dialog has closed.
    EXPECT_EQ(app->KeyMask(), 0x2u);
    // A fresh set is loaded from storage, so the checks below prove that the bindings were saved
    // and not just changed in the application's memory.
    ViewerPrefs saved;
    saved.LoadSave(false);
    EXPECT_EQ(saved.m_recordKeys[0].m_binding.command, XUIKeyEvent::kAppKey);
    EXPECT_EQ(saved.m_recordKeys[0].m_binding.value, 194u);
    EXPECT_EQ(saved.m_recordKeys[1].m_binding.command, XUIKeyEvent::kNone);
}

TEST_F(CardCommandsTest, TheMenuOpensTheInstalledDialogsWithTheSchoolsVendorAndThePageLoads)
{
    ASSERT_TRUE(InstallDeviceCommands());
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(Login("sample"));
    WCEDriver::RunUntilIdle();
    // At least one page load is needed, or the comparison of the newest entries would have nothing
    // to compare.
    ASSERT_GT(app->PageLoads().LoadCount(), 0u);
    PageLoadSummary const loads = SummarizePageLoads(*app);
    EXPECT_EQ(uint32_t(loads.loads), app->PageLoads().LoadCount());
    ASSERT_FALSE(loads.newestFirst.empty());
    EXPECT_EQ(loads.newestFirst[0].chapter, app->PageLoads().RingIndex(0).chapter);

    caption = u"Contact Us";
    // Goes through the menu slot, so the vendor comes from the current school and is not passed in
    // by the test.
    Shown([] { WCEDriver::Menu(u"Help", u"Contact Us..."); });
    ASSERT_EQ(shown.size(), 21u);  // the sample school's vendor, "HSL"
    EXPECT_EQ(picture, 503);
    caption = u"About Quorvel";
    Shown([] { WCEDriver::Menu(u"Help", u"About..."); });
    EXPECT_EQ(shown.size(), 6u);
    EXPECT_EQ(picture, 187);
    // Closing the dialogs must leave the logged-in database open.
    EXPECT_NE(app->CardDB(), nullptr);
}

TEST_F(CardCommandsTest, PhoneAndEmailLinksDialAndMailThroughTheDialogs)
{
    StartDevice("smartphone", 0x10000);
    WCEDevice::Profile().mailStores.push_back({u"Work", true, true, "Work"});
    ASSERT_TRUE(StartApp());
    EXPECT_FALSE(RunLinkCommand(*app, 1, "(123) 456-7890", "Ann Lee"));  // nothing installed yet
    ASSERT_TRUE(InstallDeviceCommands());
    EXPECT_FALSE(RunLinkCommand(*app, 5, "0042", "Ann Lee"));  // a record link is not theirs
    // The prefix would alter the offered number, but the test types over it. The journal then
    // shows "5551234" without a 9, so the rules are not applied again to the edited text.
    app->Suite().m_dialerPrefix.Set("9");
    std::string label;
    WCEDriver::WhenIdle([&] {
        HWND const dlg = FindWindow(nullptr, u"Dial Number");
        ASSERT_NE(dlg, nullptr);
        XString text;
        label = XUIWindow::FromHandle(GetDlgItem(dlg, DialerDialog::kLabelId))->GetText(text).Get();
        SetWindowText(GetDlgItem(dlg, DialerDialog::kNumberId), u"5551234");
        WCEDriver::SoftKey(1);
    });
    EXPECT_TRUE(RunLinkCommand(*app, 1, "(123) 456-7890", "Ann Lee"));
    EXPECT_EQ(label, "Dial Ann Lee");
    EXPECT_EQ(WCEDevice::CallJournal(), std::vector<std::string>{"5551234"});

    // The mail store was added to the device profile above; Fill has to run after that for "Work"
    // to be listed.
    EmailAccountList::Fill();
    app->Suite().m_emailAccount.Set("Work");
    WCEDriver::WhenIdle([] {
        ASSERT_NE(FindWindow(nullptr, u"Send Email"), nullptr);
        WCEDriver::SoftKey(1);
    });
    EXPECT_TRUE(RunLinkCommand(*app, 2, "kim@example.org", "Kim Jones"));
    size_t messages = 0;
    std::string const outbox = WCEDevice::Root() + "/mail/Work";
    // The folder may not exist if nothing was sent, and iterating over a missing directory would
    // throw.
    if (std::filesystem::exists(outbox))
        for (auto const& entry : std::filesystem::directory_iterator(outbox))
            messages += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(messages, 1u);
    // A failed call or mail would have raised an alert, so an empty list confirms that both links
    // succeeded.
    EXPECT_TRUE(MessageBoxes().empty());
}

}  // namespace
