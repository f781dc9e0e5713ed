#include "qvconnectappinfo.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "qvtesthome.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

TEST(QVConnectAppInfoTest, IdentityAndDataFolders) {
    QVTestHome home;
    QVConnectAppInfo::Initialize();

    EXPECT_EQ(std::string("7.6.5.0"), XAppInfo::s_version.ToString(4).Get());
    EXPECT_EQ(std::string("Quorvel Daruvaz"), XAppInfo::s_name.Get());
    EXPECT_EQ(std::string("Daruvaz"), XAppInfo::s_shortName.Get());
    EXPECT_EQ(std::string("QVCONMAC"), XAppInfo::s_productID.Get());
    EXPECT_EQ(67072u, QVConnectAppInfo::GetDBCreatorVersion());
    EXPECT_EQ(0, XAppInfo::s_copyright.StartsWith("Copyright (c) 2002"));

    // Both data folders are the one below the application-support folder,
    // created private to the user.
    std::string const data = home.DataHome() + "Quorvel Daruvaz/";
    EXPECT_EQ(data, XAppInfo::s_appDataFolder.Path());
    EXPECT_TRUE(XAppInfo::s_appDataFolder == QVConnectAppInfo::s_oldAppDataFolder);
    struct stat info;
    ASSERT_EQ(0, stat(data.c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777u);

    // The base library keeps that folder instead of choosing its own.
    CaptureStdout();
    XAppInfo::InitDataFolder(XString("SOFTWARE\\Halvern Software\\Quorvel Daruvaz"), XString());
    std::string const out = GetCapturedStdout();
    EXPECT_EQ(data, XAppInfo::s_appDataFolder.Path());
    EXPECT_EQ(std::string::npos, out.find("Created"));

    // Folders made on demand, twice without error.
    for (int i = 0; i < 2; ++i) {
        XFileSpec temp = QVConnectAppInfo::GetTempDBFolder();
        EXPECT_EQ(data + "TempDB/", temp.Path());
        EXPECT_TRUE(temp.Exists());
    }
    EXPECT_EQ(data + "LocalDB/", std::string(QVConnectAppInfo::GetLocalDBFolder().Path()));
    EXPECT_EQ(data + "LocalDB/Quorvel.qdat", std::string(QVConnectAppInfo::GetLocalDBSpec().Path()));
    EXPECT_TRUE(QVConnectAppInfo::GetDeviceInfoFolder().Exists());
    XFileSpec cache = QVConnectAppInfo::GetPhotoCacheFolder();
    EXPECT_EQ(data + "Photo Cache/", cache.Path());
    EXPECT_FALSE(cache.Exists());

    // The update service is beside the program, whether or not it is there.
    XFileSpec program;
    program.AppPath();
    EXPECT_EQ(std::string(program.Path()) + "Quorvel Update Service",
              std::string(QVConnectAppInfo::GetQVServerSpec().Path()));
    XAppInfo::s_appDataFolder.MakeNull();
    QVConnectAppInfo::s_oldAppDataFolder.MakeNull();
}
