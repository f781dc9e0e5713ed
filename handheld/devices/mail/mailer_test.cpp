/*
 * Runs Mailer and EmailAccountList against a simulated device, then checks the result text and the
 * files left in each store's outbox folder. The fixture adds a store to the device profile, and
 * its helpers read back the account list and the outboxes as plain strings. Failures are injected
 * with WCEDevice::FailMailCall, which takes the name of a mail call, the count at which it fails
 * and the code it gives back.
 */
#include <dirent.h>

#include <algorithm>

#include <string>
#include <vector>

#include "emailaccountlist.h"
#include "mailer.h"
#include "wcetestdevice.h"
#include "xvector.h"

namespace {

// The stores "ActiveSync" (mail), "SMS" (no mail) and "Work" (mail).
class MailerTest : public WCETestDevice {
protected:
    void SetUp() override
    {
        WCETestDevice::SetUp();
        // Appended at the end, which lets a later test reach this store as mailStores.back().
        WCEDevice::Profile().mailStores.push_back({u"Work", true, true, "Work"});
    }
    void TearDown() override
    {
        // The list is reached through static functions and is not part of the fixture, so its
        // entries would otherwise carry over into the next test.
        EmailAccountList::DeleteAll();
        WCETestDevice::TearDown();
    }

    static std::vector<std::string> Accounts()
    {
        // The texts are copied, so a result stays valid when a later Fill or DeleteAll changes the
        // list.
        std::vector<std::string> names;
        XVector const& list = EmailAccountList::Names();
        for (uint32_t i = 0; i < list.Count(); ++i)
            names.push_back(static_cast<XString*>(list.Get(i))->Get());
        return names;
    }

    // The files of an outbox folder, sorted.
    static std::vector<std::string> Outbox(std::string const& folder)
    {
        std::vector<std::string> files;
        // A folder that does not exist gives an empty list, so an account without any mail
        // compares equal to an empty outbox.
        if (DIR* dir = opendir((WCEDevice::Root() + "/mail/" + folder).c_str())) {
            while (dirent* e = readdir(dir))
                if (e->d_name[0] != '.')
                    files.push_back(e->d_name);
            closedir(dir);
        }
        // readdir promises no order, and the tests compare whole vectors.
        std::sort(files.begin(), files.end());
        return files;
    }

    static bool SendTrip(char const* account, XString& result, char const* to = "ann@example.org",
                         char const* subject = "Field trip")
    {
        // The body is fixed, so the expected file can be spelled out in full; recipient and
        // subject can be replaced to test their checks.
        return Mailer::Send(account, to, "", subject, "Bus at 8.", "Ann Lee", result);
    }
};

}  // namespace

TEST_F(MailerTest, AccountListHoldsTheMailStores)
{
    EmailAccountList::Fill();
    EXPECT_EQ(Accounts(), (std::vector<std::string>{"ActiveSync", "Work"}));
    EmailAccountList::Fill();  // rebuilt, not added to
    EXPECT_EQ(Accounts(), (std::vector<std::string>{"ActiveSync", "Work"}));

    // The second QueryRows fails after "ActiveSync" was read: the list keeps what came before the
    // failure.
    WCEDevice::FailMailCall("QueryRows", 2, MAPI_E_CALL_FAILED);
    EmailAccountList::Fill();
    EXPECT_EQ(Accounts(), std::vector<std::string>{"ActiveSync"});
    // Without a logon nothing is listed, and the "ActiveSync" entry of the previous Fill is gone
    // too.
    WCEDevice::FailMailCall("MAPILogonEx", 1, MAPI_E_NOT_ENOUGH_MEMORY);
    EmailAccountList::Fill();
    EXPECT_TRUE(Accounts().empty());

    // The list is empty at this point, so it is filled again to give DeleteAll something to
    // remove.
    EmailAccountList::Fill();
    EmailAccountList::DeleteAll();
    EXPECT_TRUE(Accounts().empty());
}

TEST_F(MailerTest, SendWritesTheMessageToTheAccountsOutbox)
{
    EXPECT_TRUE(Mailer::CheckAvailable());
    XString result;
    // The lower-case "work" finds the store "Work": account names match without regard to case.
    EXPECT_TRUE(SendTrip("work", result));
    EXPECT_STREQ(result.Get(), "Mail sent OK");
    // An ASSERT, since the next check reads this very file.
    ASSERT_EQ(Outbox("Work"), std::vector<std::string>{"1.eml"});
    EXPECT_EQ(ReadHostFile(WCEDevice::Root() + "/mail/Work/1.eml"),
              "To: ann@example.org\r\n"
              "Subject: Field trip\r\n"
              "Content-Type: text/plain; charset=UTF-8\r\n"
              "\r\n"
              "Bus at 8.");
    EXPECT_TRUE(Outbox("ActiveSync").empty());
}

TEST_F(MailerTest, AccountsWithoutAMailStoreAreNotFound)
{
    XString result;
    // "SMS" is a store without mail and "Home" does not exist; both give the same text.
    for (char const* account : {"SMS", "Home"}) {
        EXPECT_FALSE(SendTrip(account, result));
        EXPECT_EQ(std::string(result.Get()), std::string("Message store not found for account ") + account);
    }
    // A failing row query is reported as a missing account, not under the name of the call.
    WCEDevice::FailMailCall("QueryRows", 1, MAPI_E_CALL_FAILED);
    EXPECT_FALSE(SendTrip("Work", result));
    EXPECT_STREQ(result.Get(), "Message store not found for account Work");
    EXPECT_TRUE(Outbox("Work").empty());
    EXPECT_TRUE(Outbox("SMS").empty());
}

TEST_F(MailerTest, EachFailingStepNamesItself)
{
    // One row per injected failure: the nth use of call returns code, and text is what Send must
    // report. MAPIAllocateBuffer appears with nth 1, 2 and 3 because a send allocates for the
    // recipient list, the recipient's values and the message properties in turn. Codes 0x00000001
    // and 0x00040380 both have the HRESULT failure bit clear, yet only the second lets the send go
    // on.
    struct Case {
        char const* call;
        uint32_t nth;
        uint32_t code;
        char const* text;
        // Whether a file is in the outbox afterwards. It differs from success for Logoff: the
        // message is already submitted when that fails, so the send reports an error and the file
        // exists.
        bool written;
    } const cases[] = {
        {"MAPIInitialize", 1, 0x80004005, "Initialization unspecified error.", false},
        {"MAPILogonEx", 1, 0x8007000E, "MAPILogonEx out of memory.", false},
        {"GetMsgStoresTable", 1, 0x8000FFFF, "GetMsgStoresTable catastrophic failure.", false},
        {"SetColumns", 1, 0x80070057, "SetColumns invalid parameter.", false},
        {"OpenMsgStore", 1, 0x80070005, "OpenMsgStore: insufficient permissions.", false},
        {"OpenMsgStore", 1, 0x00000001, "OpenMsgStore: unknown error result.", false},
        {"OpenMsgStore", 1, 0x00040380, "Mail sent OK", true},
        {"GetProps", 1, 0x8004010F, "GetProps: message store does not exist.", false},
        {"OpenEntry", 1, 0x8004011E, "OpenEntry: server is not configured for code page.", false},
        {"CreateMessage", 1, 0x8004011F, "CreateMessage: server is not configured for locale information.", false},
        {"MAPIAllocateBuffer", 1, 0x8007000E, "MAPIAllocateBuffer for cbRecList: out of memory.", false},
        {"MAPIAllocateBuffer", 2, 0x8007000E, "MAPIAllocateBuffer for rgPropVals: out of memory.", false},
        {"ModifyRecipients", 1, 0x80004005, "ModifyRecipients: unspecified error.", false},
        {"MAPIAllocateBuffer", 3, 0x8007000E, "Allocation for message properties: out of memory.", false},
        {"SetProps", 1, 0x80004001, "SetProps: unknown error result.", false},
        {"OpenProperty", 1, 0x80070005, "OpenProperty insufficient permissions.", false},
        {"Write", 1, 0x80004005, "Message body write: unspecified error.", false},
        {"SubmitMessage", 1, 0x80004005, "SubmitMessage: unspecified error.", false},
        {"Logoff", 1, 0x80004005, "Logoff failed: unspecified error.", true},
    };
    for (Case const& c : cases) {
        // Each case starts a new device, so the outbox and the call counts begin afresh. The new
        // options carry a profile of their own, which needs the "Work" store added again.
        WCEDeviceOptions options;
        options.profile.mailStores.push_back({u"Work", true, true, "Work"});
        Start(options);
        WCEDevice::FailMailCall(c.call, c.nth, HRESULT(c.code));
        XString result;
        // The expected return value follows from the text: true goes with "Mail sent OK" and
        // nothing else.
        EXPECT_EQ(SendTrip("Work", result), std::string(c.text) == "Mail sent OK") << c.call;
        EXPECT_STREQ(result.Get(), c.text) << c.call;
        EXPECT_EQ(Outbox("Work").size(), c.written ? 1u : 0u) << c.call;
    }
}

TEST_F(MailerTest, StoreWithoutDraftsAndLineBreaksFail)
{
    WCEDevice::Profile().mailStores.back().hasDrafts = false;
    XString result;
    EXPECT_FALSE(SendTrip("Work", result));
    EXPECT_STREQ(result.Get(), "GetProps: invalid property.");
    WCEDevice::Profile().mailStores.back().hasDrafts = true;

    // A CR or LF would start a header of its own.
    EXPECT_FALSE(SendTrip("Work", result, "ann@example.org\r\nBcc: eve@example.org"));
    EXPECT_STREQ(result.Get(), "ModifyRecipients: invalid parameter.");
    EXPECT_FALSE(SendTrip("Work", result, "ann@example.org", "Trip\nBcc: eve@example.org"));
    EXPECT_STREQ(result.Get(), "SetProps: invalid parameter.");
    EXPECT_TRUE(Outbox("Work").empty());

    // A list of addresses stays one recipient.
    EXPECT_TRUE(SendTrip("Work", result, "ann@example.org; bob@example.org"));
    // The first 40 characters are the 36 of the To line, its CR LF and "Su". They show that both
    // addresses share one header and that the Subject follows directly. The file is number 1
    // because the refused messages wrote none.
    EXPECT_EQ(ReadHostFile(WCEDevice::Root() + "/mail/Work/1.eml").substr(0, 40),
              "To: ann@example.org; bob@example.org\r\nSu");
}
