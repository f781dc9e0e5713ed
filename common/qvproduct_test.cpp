/*
 * Exercises writing and reading of a product list as XML. A test fills the shared list m_list or
 * writes a file by hand, loads the list from that file, and checks the resulting entries field by
 * field. Loading replaces what the list held, so one list can serve both halves of a round trip.
 */
#include "qvproduct.h"

#include <gtest/gtest.h>

#include <string>

#include "qvcataloguetestsupport.h"

namespace {

// The three constructor arguments supply the web site that loaded addresses are joined to, the
// element name and the file name.
class QVProductTest : public QVCatalogueTest<QVProduct> {
protected:
    QVProductTest() : QVCatalogueTest("http://catalogue.test", "qvproduct", "QVProduct.xml") {}
};

}  // namespace

TEST_F(QVProductTest, FileBytesAndRoundTrip) {
    // The host given here does not survive saving: only "/updates/page.html" reaches the file.
    QVProduct::LoadDefault(m_list, "QVCONMAC", "Daruvaz Mac", "7.6.5.0", "http://old.host/updates/page.html",
                           "release/7.6.5", "Daruvaz.dmg", "Guide.pdf");
    EXPECT_EQ("<QVProductFile>\r\n"
              "<QVProduct ID=\"QVCONMAC\" Name=\"Daruvaz Mac\" Version=\"7.6.5.0\" DownloadURL=\"/updates/page.html\" "
              "DownloadFolderName=\"release/7.6.5\" DownloadFileName=\"Daruvaz.dmg\" UserGuideFileName=\"Guide.pdf\"/>\r\n"
              "</QVProductFile>\r\n",
              Save());

    // Reading keeps every field; the address becomes the web site plus its path.
    QVProduct::LoadFromFile(m_list, File());
    // A fatal assertion, because the lines below index into the list.
    ASSERT_EQ(1u, m_list.Count());
    QVProduct const& p = *At(0);
    EXPECT_STREQ("QVCONMAC", p.ID.Get());
    EXPECT_STREQ("Daruvaz Mac", p.Name.Get());
    EXPECT_EQ(XVersion("7.6.5.0").Get(), p.Version.Get());
    EXPECT_STREQ("http://catalogue.test/updates/page.html", p.DownloadURL.Get());
    EXPECT_STREQ("release/7.6.5", p.DownloadFolderName.Get());
    EXPECT_STREQ("Daruvaz.dmg", p.DownloadFileName.Get());
    EXPECT_STREQ("Guide.pdf", p.UserGuideFileName.Get());
}

TEST_F(QVProductTest, ReadingJoinsPathsAndKeepsDuplicates) {
    // Attributes come in another order, one is unknown and a foreign element sits between the
    // products.
    XFileSpec file = Write("<QVProductFile>\r\n"
                           "<QVProduct UserGuideFileName=\"g\" DownloadURL=\"a/b.html\" ID=\"X\" Unknown=\"u\"/>\r\n"
                           "<Other ID=\"skipped\"/>\r\n"
                           "<QVProduct ID=\"X\" Name=\"Second\" DownloadURL=\"/a/b.html\"/>\r\n"
                           "</QVProductFile>\r\n");
    QVProduct::LoadFromFile(m_list, file);
    ASSERT_EQ(2u, m_list.Count());
    // "a/b.html" and "/a/b.html" both give exactly one slash after the host.
    EXPECT_STREQ("http://catalogue.test/a/b.html", At(0)->DownloadURL.Get());
    EXPECT_STREQ(At(0)->DownloadURL.Get(), At(1)->DownloadURL.Get());
    EXPECT_STREQ("g", At(0)->UserGuideFileName.Get());

    // Lookups are exact and find the first of equal IDs.
    EXPECT_EQ(At(0), QVProduct::FindByID(m_list, XString("X")));
    EXPECT_EQ(At(1), QVProduct::FindByName(m_list, XString("Second")));
    EXPECT_EQ(nullptr, QVProduct::FindByName(m_list, XString("second")));
    EXPECT_EQ(nullptr, QVProduct::FindByID(m_list, XString("x")));
}

TEST_F(QVProductTest, AnotherRootLoadsNothing) {
    // Starting with two entries proves that a load with the wrong root still empties the list.
    QVProduct::LoadDefaults(m_list);
    EXPECT_EQ(2u, m_list.Count());
    XFileSpec file = Write("<QVSISFile>\r\n<QVProduct ID=\"X\"/>\r\n</QVSISFile>\r\n");
    QVProduct::LoadFromFile(m_list, file);
    EXPECT_EQ(0u, m_list.Count());
}
