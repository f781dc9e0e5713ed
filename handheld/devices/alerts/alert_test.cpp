// Alerts: icon styles by type, the caption, the exception text, long texts
// and alerts without an owner window.

#include <gtest/gtest.h>

#include <string>

#include "alert.h"
#include "wcedriver.h"
#include "wcetestdevice.h"
#include "xappinfo.h"
#include "xexception.h"
#include "xuiwindow.h"

namespace {

// Tests expect whole journal lines, so the caption they contain must be fixed here for each test.
class Alerts : public WCETestDevice {
protected:
    void SetUp() override
    {
        // The base fixture comes first, so the name is set on a device that is already up.
        WCETestDevice::SetUp();
        XAppInfo::s_name = "Quorvel";
    }
};

}  // namespace

TEST_F(Alerts, TypesSelectTheirIconsUnderTheApplicationsName)
{
    Alert alert(nullptr);
    // Types 0, 1 and 2 must give the Win32 icon flags 16 (error), 64 (information) and 48
    // (warning). Type 7 has no icon of its own and must give 0.
    for (int32_t type : {0, 1, 2, 7})
        alert.Show(XString("Note"), type);
    std::vector<std::string> const expected = {
        "MessageBox\t-\tQuorvel\tNote\t16\t1",
        "MessageBox\t-\tQuorvel\tNote\t64\t1",
        "MessageBox\t-\tQuorvel\tNote\t48\t1",
        "MessageBox\t-\tQuorvel\tNote\t0\t1",
    };
    EXPECT_EQ(WCEDriver::ShellJournal(), expected);
}

TEST_F(Alerts, ExceptionsShowTheirCodeAndLongTextsAreCut)
{
    Alert alert(nullptr);
    alert.ShowException(XException("Disk full", 28));
    // A code of 0 must leave out the "Error Code" suffix altogether, not print "Error Code 0".
    alert.ShowException(XException("Disk full", 0));
    // At 1500 characters the text is well past the 1023 that the last expectation keeps, so a
    // missing cut would show.
    std::string const longText(1500, 'x');
    alert.ShowText(longText.c_str(), 1);
    std::vector<std::string> const journal = WCEDriver::ShellJournal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0], "MessageBox\t-\tQuorvel\tDisk full Error Code 28\t16\t1");
    EXPECT_EQ(journal[1], "MessageBox\t-\tQuorvel\tDisk full\t16\t1");
    EXPECT_EQ(journal[2], "MessageBox\t-\tQuorvel\t" + std::string(1023, 'x') + "\t64\t1");
}

TEST_F(Alerts, AnOwnerWindowOwnsTheBoxOnlyWhileItIsLive)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"AlertOwner";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND window = CreateWindow(u"AlertOwner", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The owner starts without a window handle, so the first alert below must be journalled with
    // "-" in the owner field.
    XUIWindow owner(nullptr, 0, XUIWindow::kTopLevel);
    Alert alert(&owner);
    alert.Show(XString("before"), 1);
    owner.Attach(window);
    alert.Show(XString("live"), 1);
    // The handle is taken away again before the owner object goes out of scope.
    owner.Attach(nullptr);
    std::vector<std::string> const journal = WCEDriver::ShellJournal();
    ASSERT_EQ(journal.size(), 2u);
    // Thirteen characters cover the call name, a tab and the owner field: "MessageBox" is 10, then
    // either "-" between two tabs or a tab and "#1".
    EXPECT_EQ(journal[0].substr(0, 13), "MessageBox\t-\t");
    EXPECT_EQ(journal[1].substr(0, 13), "MessageBox\t#1");
}
