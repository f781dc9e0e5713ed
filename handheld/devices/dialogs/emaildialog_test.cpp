// The Send Email dialog: the account list (with and without accounts), the
// stored account, and the texts OK and Cancel give back.

#include "emaildialog.h"

#include <string>

#include "dialoglayout.h"
#include "emailaccountlist.h"
#include "suiteprefs.h"
#include "wcecombobox.h"
#include "wcecontrols.h"
#include "xuitestsupport.h"

namespace {

// Drives the Send Email dialog on an emulated device whose mail stores each test chooses. Accounts
// must be called before the dialog is built, since the dialog fills its combo box from
// EmailAccountList when it is created. Clicks and checks are queued with WhenIdle ahead of Run and
// execute inside its modal loop; what Run returned and what the suite preferences hold is compared
// afterwards.
class EmailDialogTest : public XUITest {
protected:
    void SetUp() override
    {
        XUITest::SetUp();
        ASSERT_TRUE(AddEmailDialogResources());
        suite.LoadSave(false);
    }
    void TearDown() override
    {
        // The account list is static and would otherwise carry one test's accounts into the next.
        EmailAccountList::DeleteAll();
        XUITest::TearDown();
    }
    // The device's mail stores become exactly names.
    static void Accounts(std::initializer_list<char16_t const*> names)
    {
        // The narrow string is made by cutting each UTF-16 unit to a char, so names have to be
        // plain ASCII. Fill comes after the stores are complete, so that the list is built from
        // the new ones.
        auto& stores = WCEDevice::Profile().mailStores;
        stores.clear();
        for (char16_t const* name : names)
            stores.push_back({name, true, true, std::string(name, name + std::char_traits<char16_t>::length(name))});
        EmailAccountList::Fill();
    }
    static std::u16string Text(HWND dlg, int id)
    {
        WCHAR buffer[128] = {};
        GetWindowText(GetDlgItem(dlg, id), buffer, 128);
        return buffer;
    }
    static std::u16string Entry(HWND combo, int n)
    {
        // CB_GETLBTEXT takes no buffer size, so entries must stay below 64 characters.
        WCHAR buffer[64] = {};
        SendMessage(combo, CB_GETLBTEXT, WPARAM(n), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }

    SuitePrefs suite;
};

TEST_F(EmailDialogTest, WithoutAccountsOffersNoneAndKeepsTheStoredAccount)
{
    // The combo box then holds one placeholder row. OK is pressed with that row selected, and
    // "Work" must still be the stored account.
    Accounts({});
    suite.m_emailAccount.Set("Work");
    EmailDialog d(top, suite);
    EXPECT_EQ(d.MenuBarId(), DialogWindow::kNoMenuBarId);
    WCEDriver::WhenIdle([&] {
        HWND const combo = GetDlgItem(d.Handle(), EmailDialog::kAccountId);
        EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(Entry(combo, 0), u"[No Accounts]");
        SendMessage(GetDlgItem(d.Handle(), EmailDialog::kOKId), BM_CLICK, 0, 0);
    });
    XString to("ann@example.org"), subject("Trip"), body("Bus at 8.");
    EXPECT_TRUE(d.Run(to, subject, body));
    EXPECT_EQ(suite.m_emailAccount.Get(), std::string("Work"));
}

TEST_F(EmailDialogTest, OKStoresTheChosenAccountAndGivesTheEditedTextsBack)
{
    Accounts({u"Home", u"Work"});
    // The same edits are made in both rounds; only the closing button differs, so every difference
    // in the results comes from OK or Cancel.
    for (bool ok : {true, false}) {
        suite.m_emailAccount.Set("Work");
        EmailDialog d(top, suite);
        WCEDriver::WhenIdle([&] {
            HWND const dlg = d.Handle();
            HWND const combo = GetDlgItem(dlg, EmailDialog::kAccountId);
            EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
            // Row 1 is Work, the stored account, which shows that it wins over the default first
            // row.
            EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg, EmailDialog::kSubjectId));
            EXPECT_EQ(Text(dlg, EmailDialog::kToId), u"ann@example.org");
            EXPECT_EQ(Text(dlg, EmailDialog::kBodyId), u"Bus at 8.");
            EXPECT_EQ(Text(dlg, EmailDialog::kAccountLabelId), u"Account:");
            // CB_SETCURSEL sends the dialog no notification, so the new choice can only be picked
            // up when OK reads the selection.
            SendMessage(combo, CB_SETCURSEL, 0, 0);
            SetWindowText(GetDlgItem(dlg, EmailDialog::kSubjectId), u"Field trip");
            SetWindowText(GetDlgItem(dlg, EmailDialog::kToId), u"bob@example.org");
            SendMessage(GetDlgItem(dlg, ok ? EmailDialog::kOKId : EmailDialog::kCancelId), BM_CLICK, 0, 0);
        });
        XString to("ann@example.org"), subject("Trip"), body("Bus at 8.");
        EXPECT_EQ(d.Run(to, subject, body), ok);
        EXPECT_EQ(to.Get(), std::string(ok ? "bob@example.org" : "ann@example.org"));
        EXPECT_EQ(subject.Get(), std::string(ok ? "Field trip" : "Trip"));
        // The body was never edited and comes back the same either way.
        EXPECT_EQ(body.Get(), std::string("Bus at 8."));
        EXPECT_EQ(suite.m_emailAccount.Get(), std::string(ok ? "Home" : "Work"));
    }
}

TEST_F(EmailDialogTest, OnASmartphoneTheSoftKeysEndIt)
{
    Restart(WCEProfile::Preset("smartphone"));
    // The restarted device needs the template and soft-key bars again, and its own mail stores.
    ASSERT_TRUE(AddEmailDialogResources());
    Accounts({u"Home"});
    EmailDialog d(top, suite);
    EXPECT_EQ(d.MenuBarId(), DialogWindow::kOKCancelMenuBarId);
    // Soft key 2 is Cancel, hence the false from Run.
    WCEDriver::WhenIdle([] { WCEDriver::SoftKey(2); });
    XString to, subject, body;
    EXPECT_FALSE(d.Run(to, subject, body));
}

}  // namespace
