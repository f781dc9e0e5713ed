// Dialling and mailing a contact through the dialogs: what reaches the
// phone and the outbox, and nothing when the user cancels.

#include "devicecommands.h"

#include <filesystem>
#include <string>
#include <vector>

#include "dialerdialogs.h"
#include "emailaccountlist.h"
#include "emaildialog.h"
#include "suiteprefs.h"
#include "xuitestsupport.h"

namespace {

// Calls DialContact and EmailContact directly on a smartphone profile and checks the device's call
// journal and the files in its outbox. Each test cancels first and expects no effect, then edits
// the dialog and accepts it. The soft keys stand in for the buttons, 1 for OK and 2 for Cancel,
// and are queued before the blocking call. The suite set is the fixture's own, so a test can set
// the rules and the account without a viewer.
class DeviceCommandsTest : public XUITest {
protected:
    void SetUp() override
    {
        XUITest::SetUp();
        // The device is restarted as a smartphone before the templates are added and the
        // preferences loaded.
        Restart(WCEProfile::Preset("smartphone"));
        ASSERT_TRUE(AddDialerDialogResources());
        ASSERT_TRUE(AddEmailDialogResources());
        suite.LoadSave(false);
    }
    void TearDown() override
    {
        EmailAccountList::DeleteAll();
        XUITest::TearDown();
    }
    static size_t OutboxCount(std::string const& folder)
    {
        std::string const path = WCEDevice::Root() + "/mail/" + folder;
        size_t n = 0;
        if (std::filesystem::exists(path))
            for (auto const& entry : std::filesystem::directory_iterator(path))
                n += entry.is_regular_file() ? 1 : 0;
        return n;
    }

    SuitePrefs suite;
};

TEST_F(DeviceCommandsTest, DialsTheEditedNumberUnlessCancelled)
{
    suite.m_dialerPrefix.Set("9");
    WCEDriver::WhenIdle([] { WCEDriver::SoftKey(2); });
    // Null is also the answer to a successful call, so the empty journal below is what proves the
    // cancel.
    EXPECT_EQ(DialContact(top, suite, "(123) 456-7890", "Ann Lee"), nullptr);
    EXPECT_TRUE(WCEDevice::CallJournal().empty());

    WCEDriver::WhenIdle([] {
        HWND const dlg = FindWindow(nullptr, u"Dial Number");
        ASSERT_NE(dlg, nullptr);
        // Replaces the number the rules produced; the journal must hold exactly this text, without
        // the prefix 9.
        SetWindowText(GetDlgItem(dlg, DialerDialog::kNumberId), u"5551234");
        WCEDriver::SoftKey(1);
    });
    EXPECT_EQ(DialContact(top, suite, "(123) 456-7890", "Ann Lee"), nullptr);
    EXPECT_EQ(WCEDevice::CallJournal(), std::vector<std::string>{"5551234"});
}

TEST_F(DeviceCommandsTest, MailsOneMessageFromTheChosenAccount)
{
    WCEDevice::Profile().mailStores.push_back({u"Work", true, true, "Work"});
    // Has to follow the change to the profile, because the list is filled from the device's mail
    // stores.
    EmailAccountList::Fill();
    suite.m_emailAccount.Set("Work");
    XString result;
    WCEDriver::WhenIdle([] { WCEDriver::SoftKey(2); });
    EXPECT_FALSE(EmailContact(top, suite, "ann@example.org", result));
    EXPECT_EQ(OutboxCount("Work"), 0u);

    WCEDriver::WhenIdle([] {
        HWND const dlg = FindWindow(nullptr, u"Send Email");
        ASSERT_NE(dlg, nullptr);
        SetWindowText(GetDlgItem(dlg, EmailDialog::kSubjectId), u"Field trip");
        WCEDriver::SoftKey(1);
    });
    EXPECT_TRUE(EmailContact(top, suite, "ann@example.org", result)) << result.Get();
    EXPECT_EQ(result.Get(), std::string("Mail sent OK"));
    EXPECT_EQ(OutboxCount("Work"), 1u);
}

}  // namespace
