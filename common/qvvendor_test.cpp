/*
 * Tests the vendor list from end to end: choosing the default vendor, the information checks,
 * copying and comparing, and the way to an XML file and back. Vendors enter the fixture's list
 * through GetDefaultVendor, LoadDefault or LoadFromFile and are deleted in TearDown. The expected
 * file text is spelled out byte for byte, so a change in attribute order, line ends or character
 * references makes a test fail.
 */
#include "qvvendor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "xtestfolder.h"

namespace {

// GoogleTest builds a new fixture for each test, so no vendor carries over from one test to the
// next.
class QVVendorTest : public ::testing::Test {
protected:
    // The list holds plain pointers, so its vendors must be deleted before m_list itself goes
    // away.
    void TearDown() override { QVVendor::DeleteAll(m_list); }

    // Replaces the test file's whole text. The temporary stream is closed at the end of its
    // statement, so the text is written before the path is returned, and binary mode keeps the
    // line ends as given.
    XFileSpec Write(std::string const& text) {
        std::ofstream(m_folder.File("QVVendor.xml"), std::ios::binary) << text;
        return XFileSpec(m_folder.File("QVVendor.xml").c_str());
    }
    QVVendor* At(uint32_t i) const { return static_cast<QVVendor*>(m_list.Get(i)); }

    XTestFolder m_folder{"qvvendor"};
    XVector m_list{5};
};

// Attribute names in field order. An index must mean the same field here, in the texts given to
// LoadDefault and in the array of field pointers; 2 is Name and 12 is SupportEmail, for example.
char const* const kNames[22] = {"ID",           "Code",           "Name",         "Addr1",
                                "Addr2",        "City",           "Prov",         "Country",
                                "Zip",          "Website",        "SupportNames", "SupportWebsite",
                                "SupportEmail", "SupportPhone",   "SupportPhoneTollFree", "SupportFax",
                                "SalesNames",   "SalesWebsite",   "SalesEmail",   "SalesPhone",
                                "SalesPhoneTollFree", "SalesFax"};

}  // namespace

TEST_F(QVVendorTest, DefaultVendor) {
    // An empty list gets the built-in rows, the maker's first.
    QVVendor* vendor = QVVendor::GetDefaultVendor(m_list);
    ASSERT_EQ(3u, m_list.Count());
    EXPECT_EQ(At(0), vendor);
    EXPECT_STREQ("HSL", vendor->ID.Get());
    EXPECT_TRUE(vendor->HasSupportInfo());

    // Without "HSL" the first vendor; "HSL" wherever it is.
    XFileSpec file = Write("<QVVendorFile>\r\n<QVVendor ID=\"A\"/>\r\n<QVVendor ID=\"B\"/>\r\n</QVVendorFile>\r\n");
    // Loading replaces the three built-in vendors, so the count is then two and not five.
    QVVendor::LoadFromFile(m_list, file);
    ASSERT_EQ(2u, m_list.Count());
    EXPECT_EQ(At(0), QVVendor::GetDefaultVendor(m_list));
    // With "HSL" in second place the ID has to win over the position.
    At(1)->ID = "HSL";
    EXPECT_EQ(At(1), QVVendor::GetDefaultVendor(m_list));
    // Exact IDs only.
    EXPECT_EQ(nullptr, QVVendor::FindByID(m_list, XString("hsl")));

    // A foreign root loads nothing.
    file = Write("<QVSISFile>\r\n<QVVendor ID=\"A\"/>\r\n</QVSISFile>\r\n");
    // Two vendors are still in the list here, so a count of 0 also shows that the list is emptied
    // when the root does not match.
    QVVendor::LoadFromFile(m_list, file);
    EXPECT_EQ(0u, m_list.Count());
}

TEST_F(QVVendorTest, InformationTests) {
    QVVendor v;
    EXPECT_FALSE(v.HasAddressInfo() || v.HasWebsite() || v.HasSupportInfo() || v.HasSalesInfo());
    // One filled field of a group is enough for its check, and it must not affect the other
    // groups.
    v.SupportFax = "1";
    EXPECT_TRUE(v.HasSupportInfo());
    EXPECT_FALSE(v.HasSalesInfo());
    v.Addr2 = "x";
    EXPECT_TRUE(v.HasAddressInfo());
    v.SalesEmail = XEmailAddress("s@x");
    EXPECT_TRUE(v.HasSalesInfo());

    QVVendor copy;
    copy = v;
    EXPECT_STREQ("s@x", copy.SalesEmail.Get());
    EXPECT_STREQ("x", copy.Addr2.Get());
    // Both IDs are empty, which compares as equal.
    EXPECT_EQ(0, QVVendor::CompareID(&v, &copy));
    copy.Name = "b";
    v.Name = "a";
    EXPECT_LT(QVVendor::CompareName(&v, &copy), 0);
}

TEST_F(QVVendorTest, FileOrderAndRoundTrip) {
    char const* texts[22];
    std::string values[22];
    for (int i = 0; i < 22; ++i) {
        values[i] = std::string(kNames[i]) + " value";
        texts[i] = values[i].c_str();
    }
    // The name holds the five characters reserved by XML and a line break, all of which must be
    // written as references. The assignment may move the string's buffer, so texts[2] has to be
    // fetched again.
    values[2] = "A & \"B\" <C>\r\nD's";
    texts[2] = values[2].c_str();
    QVVendor::LoadDefault(m_list, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7],
                          texts[8], texts[9], texts[10], texts[11], texts[12], texts[13], texts[14], texts[15],
                          texts[16], texts[17], texts[18], texts[19], texts[20], texts[21]);
    XFileSpec file(m_folder.File("QVVendor.xml").c_str());
    QVVendor::SaveToFile(m_list, file);

    std::string expected = "<QVVendorFile>\r\n<QVVendor";
    for (int i = 0; i < 22; ++i)
        expected += std::string(" ") + kNames[i] + "=\"" +
                    (i == 2 ? std::string("A &amp; &quot;B&quot; &lt;C&gt;&cr;&lf;D&apos;s") : values[i]) + "\"";
    expected += "/>\r\n</QVVendorFile>\r\n";
    EXPECT_EQ(expected, XTestReadFile(m_folder.File("QVVendor.xml")));

    // The list still holds the vendor that was saved. Loading deletes it first, so the one vendor
    // left is the one read from the file.
    QVVendor::LoadFromFile(m_list, file);
    ASSERT_EQ(1u, m_list.Count());
    QVVendor const& v = *At(0);
    // The URL and e-mail fields convert to XString pointers, so one loop can compare all 22 as
    // text.
    XString const* fields[22] = {&v.ID,           &v.Code,         &v.Name,         &v.Addr1,
                                 &v.Addr2,        &v.City,         &v.Prov,         &v.Country,
                                 &v.Zip,          &v.Website,      &v.SupportNames, &v.SupportWebsite,
                                 &v.SupportEmail, &v.SupportPhone, &v.SupportPhoneTollFree, &v.SupportFax,
                                 &v.SalesNames,   &v.SalesWebsite, &v.SalesEmail,   &v.SalesPhone,
                                 &v.SalesPhoneTollFree, &v.SalesFax};
    for (int i = 0; i < 22; ++i) EXPECT_EQ(values[i], fields[i]->Get()) << kNames[i];
    // Text without an address in it is expected back whole as the display name.
    EXPECT_EQ(values[12], v.SupportEmail.DisplayName().Get());
}

TEST_F(QVVendorTest, AttributesInAnyOrder) {
    XFileSpec file = Write("<QVVendorFile>\r\n"
                           "<QVVendor SalesFax=\"9\" Unknown=\"u\" Website=\"http://w\" ID=\"Z\" Name=\"N\"/>\r\n"
                           "</QVVendorFile>\r\n");
    QVVendor::LoadFromFile(m_list, file);
    ASSERT_EQ(1u, m_list.Count());
    EXPECT_STREQ("Z", At(0)->ID.Get());
    EXPECT_STREQ("N", At(0)->Name.Get());
    EXPECT_STREQ("http://w", At(0)->Website.Get());
    EXPECT_STREQ("9", At(0)->SalesFax.Get());
    QVVendor::SaveToFile(m_list, file);
    std::string const text = XTestReadFile(m_folder.File("QVVendor.xml"));
    // A find result of 0 means that the file begins with this text: the attributes are back in
    // field order, and Code, absent from the input, is written as an empty value.
    EXPECT_EQ(0u, text.find("<QVVendorFile>\r\n<QVVendor ID=\"Z\" Code=\"\" Name=\"N\""));
}
