/*
 * Runs the catalogue loader against real files in a temporary folder and, where a download
 * matters, a local HTTP server. Every copy carries its own entry ID, so the ID of the first loaded
 * entry tells which copy was used; the bytes of the local file and the captured log show how it
 * got there. The program folder and the web site are static and shared by the whole process, so
 * the fixture sets both before each test, and a test with its own server then overrides the site.
 */
#include "qvautoupdater.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "qvconnectappinfo.h"
#include "qvsis.h"
#include "xexception.h"
#include "xhttptestserver.h"
#include "xtestfolder.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {

// The ID marks the origin: Catalogue("QVSISFile", "WEB") gives a QVSISFile root around one QVSIS
// entry with ID "WEB". Passing another root makes a well-formed file that is the wrong catalogue.
std::string Catalogue(char const* root, char const* id) {
    return std::string("<") + root + ">\r\n<QVSIS ID=\"" + id + "\"/>\r\n</" + root + ">\r\n";
}

class QVAutoUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdir creates no parents, so "program" has to come before "program/AutoUp".
        mkdir(m_folder.File("program").c_str(), 0755);
        mkdir(m_folder.File("program/AutoUp").c_str(), 0755);
        mkdir(m_folder.File("data").c_str(), 0755);
        QVConnectAppInfo::ProgramFolder(XFileSpec((m_folder.File("program") + "/").c_str()));
        // A loopback address, so that a test which starts no server cannot reach the real site.
        QVConnectAppInfo::WebSite(XString("http://127.0.0.1:9"));
    }
    void TearDown() override {
        // The list holds plain pointers, so the entries must be freed before the list itself goes.
        QVSIS::DeleteAll(m_list);
        // An empty spec lifts the override, and ProgramFolder() again answers with the folder of
        // the running executable.
        QVConnectAppInfo::ProgramFolder(XFileSpec());
    }

    void Put(std::string const& name, std::string const& text) {
        // The unnamed stream closes at the end of the statement, so the bytes are on file before
        // the loader opens it; binary mode keeps CR LF unchanged.
        std::ofstream(m_folder.File(name), std::ios::binary) << text;
    }
    XFileSpec Data() const { return XFileSpec((m_folder.File("data") + "/").c_str()); }
    std::string Local() const { return m_folder.File("data/QVSIS.xml"); }
    // Runs the loader with the local and backup folder both "data"; returns
    // what it printed.
    std::string Load(bool autoUpdate) {
        CaptureStdout();
        QVAutoUpdater::Load(m_list, QVSIS::LoadFromFile, XString("QVSIS.xml"), Data(), Data(), autoUpdate);
        return GetCapturedStdout();
    }
    // An empty list gives "", so a failed load shows up as a wrong ID instead of reading a missing
    // entry.
    std::string FirstID() const {
        return m_list.Count() == 0 ? "" : static_cast<QVSIS*>(m_list.Get(0))->ID.Get();
    }

    XTestFolder m_folder{"qvautoup"};
    XVector m_list{5};
};

}  // namespace

TEST_F(QVAutoUpdaterTest, OffWithLocalCopy) {
    Put("data/QVSIS.xml", Catalogue("QVSISFile", "LOCAL"));
    // A shipped copy is present too, so "LOCAL" below proves that the local one took precedence.
    Put("program/AutoUp/QVSIS.xml", Catalogue("QVSISFile", "SHIPPED"));
    std::string const out = Load(false);
    EXPECT_EQ("LOCAL", FirstID());
    std::string const data = m_folder.File("data") + "/";
    // The whole log is compared, so an extra line on this path fails the test; it also proves that
    // no internet, backup or shipped-copy step ran.
    EXPECT_EQ("[Info   ] Getting localFolder: " + data + "\n"
              "[Info   ] Adding filename: QVSIS.xml\n"
              "[Info   ] File Exists : " + data + "QVSIS.xml\n"
              "[Info   ] Load from file: QVSIS.xml\n"
              "[Info   ] Load From File Finished\n"
              "[Info   ] AutoUpdater Load Finished\n",
              out);
}

// The stages share the folder and the list, and each starts from the files the one before left, so
// their order matters.
TEST_F(QVAutoUpdaterTest, ShippedCopyWhenNoUsableLocalCopy) {
    std::string const shipped = Catalogue("QVSISFile", "SHIPPED");
    Put("program/AutoUp/QVSIS.xml", shipped);

    // No local copy; the backup folder is the local folder and has none either.
    std::string out = Load(false);
    EXPECT_EQ("SHIPPED", FirstID());
    // The shipped file is copied into the local folder before it is loaded, hence the equal bytes.
    EXPECT_EQ(shipped, XTestReadFile(Local()));
    EXPECT_NE(std::string::npos, out.find("Looking in Backup Folder...\n"));
    EXPECT_EQ(std::string::npos, out.find("Backup exists"));
    EXPECT_NE(std::string::npos, out.find("Found autoup file\n[Info   ] Copied autoup file\n[Info   ] Loaded autoup\n"));

    // A local copy that loads as nothing is overwritten by the shipped one.
    Put("data/QVSIS.xml", Catalogue("QVVendorFile", "FOREIGN"));
    out = Load(false);
    EXPECT_EQ("SHIPPED", FirstID());
    EXPECT_EQ(shipped, XTestReadFile(Local()));

    // Auto-update on without a local copy: nothing to update, the shipped copy serves.
    unlink(Local().c_str());
    // The server offers a valid catalogue, so "SHIPPED" below shows that a download needs an
    // existing local copy to replace.
    XHttpTestServer server(XHttpTestServer::kOK, Catalogue("QVSISFile", "WEB"));
    QVConnectAppInfo::WebSite(XString(server.URL("").c_str()));
    out = Load(true);
    EXPECT_EQ("SHIPPED", FirstID());
    EXPECT_NE(std::string::npos, out.find("Could not contact website.  We'll ignore!"));

    // No copy anywhere: the list stays empty.
    QVSIS::DeleteAll(m_list);
    unlink(Local().c_str());
    unlink(m_folder.File("program/AutoUp/QVSIS.xml").c_str());
    Load(false);
    EXPECT_EQ(0u, m_list.Count());
}

TEST_F(QVAutoUpdaterTest, DownloadReplacesLocalCopy) {
    std::string const web = Catalogue("QVSISFile", "WEB");
    XHttpTestServer server(XHttpTestServer::kOK, web);
    QVConnectAppInfo::WebSite(XString(server.URL("").c_str()));
    Put("data/QVSIS.xml", Catalogue("QVSISFile", "LOCAL"));

    std::string const out = Load(true);
    EXPECT_EQ("WEB", FirstID());
    EXPECT_EQ(web, XTestReadFile(Local()));
    EXPECT_NE(std::string::npos, out.find("[Info   ] Searching Internet...\n[Info   ] Looking for " +
                                          server.URL("/autoupdate/QVSIS.xml") + "\n[Info   ] Found Internet File!\n"));
    EXPECT_EQ("GET", server.Method());
    // A nonzero result of access means that the temporary download file is gone.
    EXPECT_NE(0, access(m_folder.File("data/QVSIS.xml.download").c_str(), F_OK));
}

// The first and last bodies are valid catalogues, so only the outcome of the transfer can reject
// them. The three between arrive normally and fail on content: a web page, another catalogue's
// root and an empty body.
TEST_F(QVAutoUpdaterTest, RejectedDownloadsKeepLocalCopy) {
    struct {
        XHttpTestServer::Mode mode;
        std::string body;
    } const cases[] = {
        {XHttpTestServer::kNotFound, Catalogue("QVSISFile", "WEB")},
        {XHttpTestServer::kOK, "<html><body>Maintenance</body></html>\r\n"},
        {XHttpTestServer::kOK, Catalogue("QVVendorFile", "WEB")},
        {XHttpTestServer::kOK, ""},
        {XHttpTestServer::kDropped, Catalogue("QVSISFile", "WEB")},
    };
    std::string const local = Catalogue("QVSISFile", "LOCAL");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.body);
        XHttpTestServer server(c.mode, c.body);
        QVConnectAppInfo::WebSite(XString(server.URL("").c_str()));
        // Written anew each round, so that one case cannot affect the next.
        Put("data/QVSIS.xml", local);
        std::string const out = Load(true);
        EXPECT_EQ(local, XTestReadFile(Local()));
        EXPECT_EQ("LOCAL", FirstID());
        EXPECT_EQ(std::string::npos, out.find("Found Internet File!"));
        EXPECT_NE(0, access(m_folder.File("data/QVSIS.xml.download").c_str(), F_OK));
    }
}

TEST_F(QVAutoUpdaterTest, FailedCopyThenTheLoaderFails) {
    Put("program/AutoUp/QVSIS.xml", Catalogue("QVSISFile", "SHIPPED"));
    // This folder is never created, so copying the shipped file into it must fail.
    XFileSpec missing((m_folder.File("missing") + "/").c_str());
    // Captured here and not through the fixture's Load, which would leave the capture open when
    // the loader throws.
    CaptureStdout();
    EXPECT_THROW(QVAutoUpdater::Load(m_list, QVSIS::LoadFromFile, XString("QVSIS.xml"), missing, missing, false),
                 XException);
    std::string const out = GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("Found autoup file\n[Info   ] Copy Failed.  We will ignore.\n"));
    EXPECT_EQ(std::string::npos, out.find("Looking in Backup Folder"));
    EXPECT_EQ(0u, m_list.Count());
}

TEST(QVAutoUpdaterRootTest, RootByFileName) {
    EXPECT_STREQ("QVVendorFile", QVAutoUpdater::RootFor(XString("QVVendor.xml")));
    EXPECT_STREQ("QVSISFile", QVAutoUpdater::RootFor(XString("QVSIS.xml")));
    EXPECT_STREQ("QVProductFile", QVAutoUpdater::RootFor(XString("QVProduct.xml")));
    // An unknown name must give an empty text and not a null pointer; EXPECT_STREQ tells the two
    // apart.
    EXPECT_STREQ("", QVAutoUpdater::RootFor(XString("QVPrefs.xml")));
}
