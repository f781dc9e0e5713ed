// About and Contact Us over the sample card while logged out: the card's
// build time and its vendor come through the packed reader, which stops
// again afterwards; without a card both still open.

#include <filesystem>
#include <string>

#include "aboutdialog.h"
#include "buttonsetupdialog.h"
#include "devicecommands.h"
#include "packedreader.h"
#include "scannersetupdialog.h"
#include "viewercommands.h"
#include "viewertestsupport.h"
#include "xdatetime.h"

namespace {

class CardCommandsTest : public ViewerTest {
protected:
    void TearDown() override
    {
        ViewerTest::TearDown();
        for (int32_t slot = 0; slot < kDeviceCommandSlotCount; ++slot)
            SetDeviceCommand(slot, nullptr);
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
            lines = dialog->List().Lines();
            picture = dialog->Picture();
            EXPECT_TRUE(dialog->EndDialog(1));
        });
        command();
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
    EXPECT_EQ(shown[3].value.Get(), std::string(""));
    caption = u"Contact Us";
    Shown([&] { ShowContactUs(*app, "HSL"); });
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(picture, 0);
    // Scanner Setup too: the scanners need nothing of a card.
    ASSERT_TRUE(AddScannerSetupDialogResources());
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
    EXPECT_EQ(app->KeyMask(), 0x2u);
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
    ASSERT_GT(app->PageLoads().LoadCount(), 0u);
    PageLoadSummary const loads = SummarizePageLoads(*app);
    EXPECT_EQ(uint32_t(loads.loads), app->PageLoads().LoadCount());
    ASSERT_FALSE(loads.newestFirst.empty());
    EXPECT_EQ(loads.newestFirst[0].chapter, app->PageLoads().RingIndex(0).chapter);

    caption = u"Contact Us";
    Shown([] { WCEDriver::Menu(u"Help", u"Contact Us..."); });
    ASSERT_EQ(shown.size(), 21u);  // the sample school's vendor, "HSL"
    EXPECT_EQ(picture, 503);
    caption = u"About Quorvel";
    Shown([] { WCEDriver::Menu(u"Help", u"About..."); });
    EXPECT_EQ(shown.size(), 6u);
    EXPECT_EQ(picture, 187);
    EXPECT_NE(app->CardDB(), nullptr);
}

}  // namespace
