// The About and Contact Us dialog: caption, picture, lines, and what taps
// do in each mode.

#include "aboutdialog.h"

#include <string>

#include "appresources.h"
#include "qvvendor.h"
#include "xappinfo.h"
#include "xuiimageview.h"
#include "xuiscrollingdrawarea.h"
#include "xuitestsupport.h"
#include "xvector.h"

namespace {

class AboutDialogTest : public XUITest {
protected:
    void SetUp() override
    {
        XUITest::SetUp();
        // The dialog is created from these resources, so a failure here stops the test before it
        // tries to open one.
        ASSERT_TRUE(AddAboutDialogResources());
        ASSERT_TRUE(AddViewerResources());
        XAppInfo::s_name = "Quorvel";
    }
    static std::u16string Caption(HWND dlg)
    {
        WCHAR buffer[64] = {};
        GetWindowText(dlg, buffer, 64);
        return buffer;
    }
    static std::unique_ptr<QVVendor> BuiltIn(uint32_t n)
    {
        XVector list;
        QVVendor::LoadDefaults(list);
        // The vendor is copied because the next line deletes the list's own objects.
        std::unique_ptr<QVVendor> vendor(new QVVendor(*static_cast<QVVendor*>(list.Get(n))));
        QVVendor::DeleteAll(list);
        return vendor;
    }
    // Taps the picture as the pen does.
    static void TapPicture(HWND dlg)
    {
        RECT r;
        GetWindowRect(GetDlgItem(dlg, AboutDialog::kPictureId), &r);
        WCEDriver::Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // The tap is only queued input until the message loop has run, so callers can check the
        // result as soon as this returns.
        WCEDriver::RunUntilIdle();
    }
};

TEST_F(AboutDialogTest, AboutModeTurnsToTheStatisticsAndBackOnATap)
{
    PageLoadSummary stats;
    stats.loads = 2;
    stats.totalMilliseconds = 250;
    // The two loads add up to the 250 ms total, and 250 / 2 / 1000 gives the 0.125 seconds per
    // page expected below.
    stats.newestFirst = {{"Student", "Grades", 150}, {"Student", "", 100}};
    AboutDialog d(top, AboutDialog::kAboutMode, nullptr, "", stats);
    // Run blocks in the modal loop, so the checks are queued first and run from inside it once the
    // dialog is idle. They must end by pressing OK, or Run would not return.
    WCEDriver::WhenIdle([&] {
        HWND const dlg = d.Handle();
        EXPECT_EQ(Caption(dlg), u"About Quorvel");
        EXPECT_EQ(d.Picture(), 187);
        EXPECT_EQ(d.List().CurrentPage(), AboutList::Page::kAbout);
        // A line without a title shows its value alone.
        auto* area = dynamic_cast<XUIScrollingDrawArea*>(XUIWindow::FromHandle(GetDlgItem(dlg, AboutDialog::kLinesId)));
        ASSERT_NE(area, nullptr);
        // The area is laid out explicitly so that its lines are there to be counted and read.
        area->Layout();
        ASSERT_GT(area->LineCount(), 0);
        EXPECT_EQ(std::string(area->Line(0)->text.Get()).rfind("Quorvel", 0), 0u) << area->Line(0)->text.Get();
        TapPicture(dlg);
        EXPECT_EQ(d.List().CurrentPage(), AboutList::Page::kStatistics);
        // Index 2 is the "Per Page" line. Index 4 is the first load, after the four fixed lines
        // "Performance", "Page Loads", "Per Page" and "History".
        EXPECT_EQ(d.List().Lines()[2].value.Get(), std::string("0.125"));
        EXPECT_EQ(d.List().Lines()[4].title.Get(), std::string("Student:Grades"));
        TapPicture(dlg);
        EXPECT_EQ(d.List().CurrentPage(), AboutList::Page::kAbout);
        // The click reaches OnCommand as BN_CLICKED and ends the dialog with 1, the result checked
        // on Run below.
        SendMessage(GetDlgItem(dlg, AboutDialog::kOKId), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(d.Run(), 1);
}

TEST_F(AboutDialogTest, ContactModeShowsTheVendorsLogoAndIgnoresTaps)
{
    struct Case {
        uint32_t builtIn;  // index in the built-in vendor list; 3: no vendor
        int32_t picture;
        // A vendor always gives 21 lines, empty fields included: one blank line, six for name and
        // address, seven for support and seven for sales. No vendor leaves just the blank one.
        size_t lines;
    } const cases[] = {{0, 503, 21}, {1, 505, 21}, {2, 507, 21}, {3, 0, 1}};
    for (Case const& c : cases) {
        // Run releases the vendor, so each case gets a dialog and a vendor copy of its own.
        AboutDialog d(top, AboutDialog::kContactMode, c.builtIn < 3 ? BuiltIn(c.builtIn) : nullptr, "",
                      PageLoadSummary());
        WCEDriver::WhenIdle([&] {
            HWND const dlg = d.Handle();
            EXPECT_EQ(Caption(dlg), u"Contact Us");
            EXPECT_EQ(d.Picture(), c.picture) << c.builtIn;
            EXPECT_EQ(d.List().Lines().size(), c.lines);
            // Without a logo the picture view has no height, so there is nothing to tap.
            if (c.picture != 0)
                TapPicture(dlg);
            EXPECT_EQ(d.List().CurrentPage(), AboutList::Page::kContact);
            SendMessage(GetDlgItem(dlg, AboutDialog::kOKId), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(d.Run(), 1);
    }
    // An id outside the built-in list has no logo.
    EXPECT_EQ(AboutDialog::LogoOf("NOSUCH"), 0);
}

}  // namespace
