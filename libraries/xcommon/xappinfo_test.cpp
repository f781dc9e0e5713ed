/*
 * Checks the data folder, the run log and the rights notice of XAppInfo, the first two against
 * real files in a scratch folder. The fixture points XDG_DATA_HOME at that folder and sets the
 * static fields its tests depend on, since XAppInfo keeps its state for the whole process.
 * Standard output is captured to compare or hide the log lines.
 */
#include "xappinfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "xtestfolder.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {

class AppInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        char const* old = getenv("XDG_DATA_HOME");
        m_hadOld = old != nullptr;
        // Copied, because setenv may invalidate the pointer from getenv.
        if (m_hadOld) m_old = old;
        setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
        XAppInfo::s_name = "Quorvel Daruvaz";
        XAppInfo::s_shortName = "Daruvaz";
        XAppInfo::s_version = XVersion("7.6.5.0");
        // InitDataFolder keeps a folder that exists, so one left by an earlier test must be
        // cleared.
        XAppInfo::s_appDataFolder.MakeNull();
    }
    void TearDown() override {
        if (m_hadOld)
            setenv("XDG_DATA_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        XAppInfo::s_appDataFolder.MakeNull();
    }

    XTestFolder m_scratch{"xappinfo"};
    // Must stay below m_scratch: members are initialised in declaration order.
    std::string const m_folder = m_scratch.Path();
    std::string m_old;
    bool m_hadOld = false;
};

}  // namespace

TEST_F(AppInfoTest, DataFolderIsFoundOrCreated) {
    CaptureStdout();
    XAppInfo::InitDataFolder(XString("SOFTWARE\\Key"), XString());
    std::string out = GetCapturedStdout();
    std::string folder = m_folder + "/Daruvaz/";
    EXPECT_EQ(folder, XAppInfo::s_appDataFolder.Path());
    EXPECT_TRUE(XAppInfo::s_appDataFolder.Exists());
    EXPECT_EQ("[Info   ] Loading data folder.\n[Info   ] Loaded App Data Folder: " + folder +
                  "\n[Info   ] Created data folder.\n",
              out);

    // An existing folder is kept; with a parent the folder lies below it.
    CaptureStdout();
    XAppInfo::InitDataFolder(XString(), XString());
    EXPECT_EQ(std::string::npos, GetCapturedStdout().find("Created"));
    // Without this the existing folder would be kept and the parent ignored.
    XAppInfo::s_appDataFolder.MakeNull();
    CaptureStdout();
    XAppInfo::InitDataFolder(XString(), XString("Parent"));
    GetCapturedStdout();
    EXPECT_EQ(m_folder + "/Parent/Daruvaz/", XAppInfo::s_appDataFolder.Path());
    EXPECT_TRUE(XAppInfo::s_appDataFolder.Exists());
}

TEST_F(AppInfoTest, StartLogWritesTheRunLog) {
    CaptureStdout();
    XAppInfo::StartLog(XString("Logs"), XString());
    GetCapturedStdout();
    XAppInfo::AppLog.Write(4, "hello");
    // While the log is open the file carries ".noindex"; after End the plain name is expected.
    std::string working = m_folder + "/Logs/DaruvazRunLog.txt.noindex";
    std::string const text = XTestReadFile(working);
    EXPECT_EQ(0u, text.find("Quorvel Daruvaz 7.6.5.0 Last Run Log\r\n"));
    EXPECT_NE(std::string::npos, text.find("\r\n\r\nhello\r\n"));
    XAppInfo::AppLog.End();
    EXPECT_EQ(0, access((m_folder + "/Logs/DaruvazRunLog.txt").c_str(), F_OK));
    // AppLog outlives the test, so it must not keep a path into the scratch folder.
    XAppInfo::AppLog.FinalSpec(XFileSpec());
}

TEST(AppInfo, BuildDateAndNotice) {
    XAppInfo::Init(XString("2002"));
    EXPECT_FALSE(XAppInfo::s_buildDate.IsNull());
    // The trailing "-" needs a build year other than 2002, and Init must set the build date before
    // the notice.
    EXPECT_EQ(0, XAppInfo::s_copyright.StartsWith("Copyright (c) 2002-"));
}
