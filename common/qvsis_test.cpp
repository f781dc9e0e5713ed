/*
 * Tests the SIS catalogue through QVSIS's static functions, which work on the fixture's m_list.
 * The tests fill that list from the built-in rows, from one added entry or from XML text, then
 * check the entries in it and the bytes written from it. At(i) follows the order of rows or
 * elements, so the count is asserted before entries are looked at by position. Loading replaces
 * what the list held, which lets one test load several files in turn.
 */
#include "qvsis.h"

#include <gtest/gtest.h>

#include <string>

#include "qvcataloguetestsupport.h"

namespace {

class QVSISTest : public QVCatalogueTest<QVSIS> {
protected:
    // The first argument is the base that comes back in front of the path when an address is read
    // from a file.
    QVSISTest() : QVCatalogueTest("http://catalogue.test/", "qvsis", "QVSIS.xml") {}
};

}  // namespace

TEST_F(QVSISTest, BuiltInCatalogue) {
    QVSIS::LoadDefaults(m_list);
    ASSERT_EQ(51u, m_list.Count());
    EXPECT_STREQ("ADM2000", At(0)->ID.Get());
    EXPECT_STREQ("OTHER", At(50)->ID.Get());
    EXPECT_STREQ("/SIS", At(50)->DownloadURL.Get());
    std::string needNumber;
    for (uint32_t i = 0; i < m_list.Count(); ++i) {
        EXPECT_EQ(i == 50, At(i)->Other) << At(i)->ID.Get();
        // Row 50 is exactly "/SIS" and is part of this loop, so 0 is the result for a match at the
        // start.
        EXPECT_EQ(0, At(i)->DownloadURL.StartsWith("/SIS")) << At(i)->ID.Get();
        if (At(i)->NeedSchoolNumber) needNumber += std::string(At(i)->ID.Get()) + " ";
    }
    // Pins both the set of IDs and their order in the list; each ID adds a trailing blank.
    EXPECT_EQ("CIMSCN CIMSUS RSCCC OTHER ", needNumber);
    EXPECT_EQ(At(50), QVSIS::FindOther(m_list));

    QVSIS const* powers = static_cast<QVSIS*>(QVProduct::FindByID(m_list, XString("POWERS")));
    ASSERT_NE(nullptr, powers);
    EXPECT_STREQ("PowerSchool", powers->SplashText.Get());
    // The expected text goes through XVersion too, so the check does not depend on how XVersion
    // spells a version.
    EXPECT_EQ(XVersion("10.0.0.41").Get(), static_cast<QVSIS*>(QVProduct::FindByID(m_list, XString("SASIXP")))
                                               ->Version.Get());
    // PENTAM is there twice; the lookup gives the first.
    QVProduct const* pentam = QVProduct::FindByID(m_list, XString("PENTAM"));
    ASSERT_NE(nullptr, pentam);
    EXPECT_STREQ("Pentamation - Open Series", pentam->Name.Get());
    QVProduct const* adm = QVProduct::FindByID(m_list, XString("ADM2000"));
    EXPECT_EQ(0u, adm->DownloadFolderName.Length());
    EXPECT_EQ(0u, adm->DownloadFileName.Length());
}

TEST_F(QVSISTest, FileBytesAndRoundTripOfEveryCharacter) {
    // The host of this address is dropped when the entry is made, so the file shows just the path
    // and the reload puts the fixture's base in front.
    QVSIS::LoadDefault(m_list, "A&B", "Say \"hi\" <now>\r\nit's", "1.2.0.3", "http://x/SIS/a.html", "f", "i.zip",
                       "", false);
    EXPECT_EQ("<QVSISFile>\r\n"
              "<QVSIS ID=\"A&amp;B\" Name=\"Say &quot;hi&quot; &lt;now&gt;&cr;&lf;it&apos;s\" Version=\"1.2.0.3\" "
              "DownloadURL=\"/SIS/a.html\" DownloadFolderName=\"f\" DownloadFileName=\"i.zip\" SplashText=\"\" "
              "NeedSchoolNumber=\"0\"/>\r\n"
              "</QVSISFile>\r\n",
              Save());

    // The list still holds the entry just saved; a count of 1 shows that loading empties it first.
    QVSIS::LoadFromFile(m_list, File());
    ASSERT_EQ(1u, m_list.Count());
    EXPECT_STREQ("A&B", At(0)->ID.Get());
    EXPECT_STREQ("Say \"hi\" <now>\r\nit's", At(0)->Name.Get());
    EXPECT_STREQ("http://catalogue.test/SIS/a.html", At(0)->DownloadURL.Get());
    EXPECT_FALSE(At(0)->NeedSchoolNumber);
    EXPECT_FALSE(At(0)->Other);
}

TEST_F(QVSISTest, ReadingAttributes) {
    XFileSpec file = Write("<QVSISFile>\r\n"
                           "<QVSIS ID=\"A\" NeedSchoolNumber=\"0\" DownloadURL=\"SIS/a.html\"/>\r\n"
                           "<QVSIS ID=\"B\" NeedSchoolNumber=\"\" DownloadURL=\"/SIS/a.html\"/>\r\n"
                           "<QVSIS ID=\"C\" NeedSchoolNumber=\"1\" Unknown=\"x\"/>\r\n"
                           "<QVSIS ID=\"D\" NeedSchoolNumber=\"yes\"/>\r\n"
                           "<QVSIS NeedSchoolNumber=\"false\" ID=\"Other\"/>\r\n"
                           "<QVSIS ID=\"F\"/>\r\n"
                           "</QVSISFile>\r\n");
    QVSIS::LoadFromFile(m_list, file);
    ASSERT_EQ(6u, m_list.Count());
    // "0" and the empty text give false. The word "false" counts as true, and so does a missing
    // attribute, as F shows.
    bool const expected[] = {false, false, true, true, true, true};
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(expected[i], At(i)->NeedSchoolNumber) << At(i)->ID.Get();
    // A path without its leading slash (A) and one with it (B) give the same address.
    EXPECT_STREQ("http://catalogue.test/SIS/a.html", At(0)->DownloadURL.Get());
    EXPECT_STREQ(At(0)->DownloadURL.Get(), At(1)->DownloadURL.Get());
    // "Other" in another case is no Other entry.
    EXPECT_FALSE(At(4)->Other);
    EXPECT_EQ(nullptr, QVSIS::FindOther(m_list));

    // Written back, the address is its path with the leading "/".
    EXPECT_NE(std::string::npos, Save().find("DownloadURL=\"/SIS/a.html\""));
}

TEST_F(QVSISTest, EnsureOther) {
    // Appended at the end when missing.
    XFileSpec file = Write("<QVSISFile>\r\n<QVSIS ID=\"A\"/>\r\n</QVSISFile>\r\n");
    QVSIS::LoadFromFile(m_list, file);
    QVSIS::EnsureOther(m_list);
    ASSERT_EQ(2u, m_list.Count());
    EXPECT_EQ(At(1), QVSIS::FindOther(m_list));
    EXPECT_STREQ("OTHER", At(1)->ID.Get());
    EXPECT_STREQ("Other", At(1)->Name.Get());
    EXPECT_TRUE(At(1)->NeedSchoolNumber);

    // An OTHER entry in the middle stays where it is.
    file = Write("<QVSISFile>\r\n<QVSIS ID=\"A\"/>\r\n<QVSIS ID=\"OTHER\"/>\r\n<QVSIS ID=\"B\"/>\r\n</QVSISFile>\r\n");
    QVSIS::LoadFromFile(m_list, file);
    QVSIS::EnsureOther(m_list);
    ASSERT_EQ(3u, m_list.Count());
    EXPECT_EQ(At(1), QVSIS::FindOther(m_list));
    EXPECT_EQ(-1, QVSIS::CompareOther(At(1), At(0)));
    EXPECT_EQ(1, QVSIS::CompareOther(At(0), At(1)));
    EXPECT_EQ(0, QVSIS::CompareOther(At(0), At(2)));

    // A foreign root leaves the list empty.
    file = Write("<QVVendorFile>\r\n<QVSIS ID=\"A\"/>\r\n</QVVendorFile>\r\n");
    QVSIS::LoadFromFile(m_list, file);
    // The three entries from before are gone too: the list is emptied even though the root is
    // refused.
    EXPECT_EQ(0u, m_list.Count());
}
