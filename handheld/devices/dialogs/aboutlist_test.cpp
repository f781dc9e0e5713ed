// The About and Contact lines, the card's build time and the card vendor.

#include "aboutlist.h"

#include <fstream>
#include <string>
#include <vector>

#include "qvvendor.h"
#include "wcetestdevice.h"
#include "xappinfo.h"
#include "xdatetime.h"
#include "xvector.h"

namespace {

class AboutListTest : public WCETestDevice {
protected:
    // Copies the values into plain strings, so that whole pages can be compared and a mismatch is
    // printed readably.
    static std::vector<std::string> Values(AboutList const& list)
    {
        std::vector<std::string> out;
        for (AboutLine const& line : list.Lines())
            out.push_back(line.value.Get());
        return out;
    }
    // The built-in vendor with id, changed by edit.
    template <typename Edit>
    static QVVendor Vendor(char const* id, Edit edit)
    {
        XVector list;
        QVVendor::LoadDefaults(list);
        // The result of the look-up is dereferenced unchecked, so id must name a built-in vendor.
        // The copy is taken before DeleteAll frees the original.
        QVVendor vendor = *QVVendor::FindByID(list, id);
        QVVendor::DeleteAll(list);
        edit(vendor);
        return vendor;
    }
    // The device folder "\My Documents\" and its host path.
    static XFileSpec Folder() { return XFileSpec("\\My Documents\\"); }
    static std::string HostPath(char const* name) { return WCEDevice::Root() + "/files/My Documents/" + name; }
};

TEST_F(AboutListTest, AboutPageDescribesTheProgramAndTheCard)
{
    // The page reads these process-wide values when ShowAbout runs, so they are set before the
    // call.
    XAppInfo::s_name = "Quorvel";
    XAppInfo::s_version = XVersion("7.6.0.1");
    XAppInfo::s_copyright = "Copyright (c) 2002-2026. All rights reserved.";
    AboutList list;
    list.ShowAbout("Mar 18, 2024 9:05 PM");
    ASSERT_EQ(list.Lines().size(), 6u);
    // The heading uses the short form of the version, 7.6, while the "Build" line below keeps all
    // four parts.
    EXPECT_EQ(Values(list)[0], "Quorvel 7.6");
    EXPECT_TRUE(list.Lines()[0].bold);
    EXPECT_EQ(list.Lines()[1].title.Get(), std::string("Build"));
    EXPECT_EQ(Values(list)[1], "7.6.0.1");
    EXPECT_EQ(list.Lines()[2].title.Get(), std::string("Built"));
    EXPECT_EQ(Values(list)[2], AboutTime(XAppInfo::s_buildDate).Get());
    EXPECT_EQ(list.Lines()[3].title.Get(), std::string("Card Built"));
    EXPECT_EQ(Values(list)[3], "Mar 18, 2024 9:05 PM");
    EXPECT_EQ(Values(list)[4], "Copyright (c) 2002-2026. All rights reserved.");
    EXPECT_EQ(Values(list)[5], " ");
    // Each line is a column of the data source, so both counts must agree.
    EXPECT_EQ(list.ColumnCount(), 6);
}

TEST_F(AboutListTest, StatisticsPageShowsTheRecentLoadsNewestFirst)
{
    AboutList list;
    // An empty summary still gives the four fixed lines. "Per Page" stays empty, since there is no
    // load count to divide by.
    list.ShowStatistics(PageLoadSummary());
    EXPECT_EQ(Values(list), (std::vector<std::string>{"", "0", "", ""}));
    EXPECT_EQ(list.Lines()[0].title.Get(), std::string("Performance"));
    EXPECT_EQ(list.Lines()[3].title.Get(), std::string("History"));

    PageLoadSummary stats;
    stats.loads = 12;
    stats.totalMilliseconds = 1500;
    // The twelve loads take 150 ms down to 139 ms, two more than the page shows. Only the newest
    // has no page name.
    for (int i = 0; i < 12; ++i)
        stats.newestFirst.push_back({"Student", i == 0 ? "" : "Grades", uint32_t(150 - i)});
    list.ShowStatistics(stats);
    // Four fixed lines and the ten newest loads make 14. The second call replaces the earlier
    // lines instead of adding to them.
    ASSERT_EQ(list.Lines().size(), 14u);
    EXPECT_EQ(Values(list)[1], "12");
    // 1500 ms over 12 loads is 125 ms, shown as 0.125 seconds.
    EXPECT_EQ(Values(list)[2], "0.125");
    // A load without a page keeps the colon after its chapter.
    EXPECT_EQ(list.Lines()[4].title.Get(), std::string("Student:"));
    EXPECT_EQ(Values(list)[4], "0.150");
    EXPECT_EQ(list.Lines()[13].title.Get(), std::string("Student:Grades"));
    EXPECT_EQ(Values(list)[13], "0.141");
}

TEST_F(AboutListTest, ContactPageFollowsTheVendorsFields)
{
    AboutList list;
    list.ShowContact(nullptr);
    // A single empty line is expected, not an empty page.
    EXPECT_EQ(Values(list), std::vector<std::string>{""});

    QVVendor const maker = Vendor("HSL", [](QVVendor&) {});
    list.ShowContact(&maker);
    ASSERT_EQ(list.Lines().size(), 21u);
    EXPECT_EQ(Values(list)[1], maker.Name.Get());
    EXPECT_TRUE(list.Lines()[1].bold);
    EXPECT_EQ(Values(list)[4], (maker.City + ", " + maker.Prov).Get());
    EXPECT_EQ(Values(list)[6], maker.Website.WithoutProtocolTag());

    // With the province and the country emptied, each joined line has one part left and must show
    // it without the ", " separator.
    QVVendor const cityOnly = Vendor("HSL", [](QVVendor& v) {
        v.Prov = "";
        v.Country = "";
        v.Website = XURL(XString("http://www.example.org"));
    });
    list.ShowContact(&cityOnly);
    EXPECT_EQ(Values(list)[4], cityOnly.City.Get());
    EXPECT_EQ(Values(list)[5], cityOnly.Zip.Get());
    EXPECT_EQ(Values(list)[6], "www.example.org");

    QVVendor const salesFax = Vendor("HSL", [](QVVendor& v) {
        // Starting from a blank vendor leaves the sales fax as the only contact detail, so each
        // filled line below can be traced to it.
        QVVendor empty;
        empty.ID = v.ID;
        empty.SalesFax = "604-555-0100";
        v = empty;
    });
    list.ShowContact(&salesFax);
    // Empty fields keep their lines, so the positions never shift: 14 is the sales heading and 20
    // the sales fax. The fax alone brings up the "Sales" heading, while the "Support" heading at 7
    // stays empty.
    std::vector<std::string> expected(21, "");
    expected[14] = "Sales";
    expected[20] = "604-555-0100";
    EXPECT_EQ(Values(list), expected);
}

TEST_F(AboutListTest, CardBuiltTimeReadsTheDatabaseFileElseTheTable)
{
    // Neither database file exists yet, so the time is empty.
    EXPECT_EQ(CardBuiltTime(Folder()).Get(), std::string(""));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its time is read.
    std::ofstream(HostPath("FILE.TBL")) << "x";
    XFileSpec table(Folder());
    table.FileName("FILE.TBL");
    EXPECT_EQ(std::string(CardBuiltTime(Folder()).Get()), AboutTime(table.Modified()).Get());
    // A real time: this year's, in the About format.
    std::string const year = XDateTime::Now().ToString("YYYY").Get();
    // The comma before the year and the space after it match the "DD, YYYY HH" part of the format,
    // so a year in any other place would fail.
    EXPECT_NE(std::string(CardBuiltTime(Folder()).Get()).find(", " + year + " "), std::string::npos);
}

TEST_F(AboutListTest, CardVendorComesFromTheVendorFile)
{
    EXPECT_EQ(LoadCardVendor(Folder(), "HSL"), nullptr);  // no file: no vendor, nothing thrown
    // A readable XML file with a different root element must give no vendor, not one of the
    // built-in ones.
    std::ofstream(HostPath("QVVendor.xml")) << "<Other/>";
    EXPECT_EQ(LoadCardVendor(Folder(), "HSL"), nullptr);  // not a vendor file

    XVector list;
    QVVendor::LoadDefaults(list);
    XFileSpec file(Folder());
    file.FileName("QVVendor.xml");
    // Writing out the built-in vendors gives the look-ups below a valid vendor file with known
    // ids.
    QVVendor::SaveToFile(list, file);
    // The id is copied out here because DeleteAll frees the vendor that holds it.
    XString const second = static_cast<QVVendor*>(list.Get(1))->ID;
    QVVendor::DeleteAll(list);

    // The second vendor is asked for because the first could also come back as the file's default,
    // which would hide a failed look-up by id.
    auto const found = LoadCardVendor(Folder(), second);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found->ID.Get()), second.Get());
    // An id the file lacks falls back to the file's default vendor.
    auto const fallback = LoadCardVendor(Folder(), "NOSUCH");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->ID.Get(), std::string("HSL"));
}

}  // namespace
