/*
 * Checks what the controller sets up in its statics and clears again, and how an interrupt reaches
 * running work. The statics outlive each test, so the tests put back what they changed. The second
 * test needs no controller object, since the handler uses only the static Progress.
 */
#include "qvconnectcontroller.h"

#include <gtest/gtest.h>

#include <string>

#include "qprocesslog.h"
#include "qprocessprogress.h"
#include "qvconnectappinfo.h"
#include "qvldbdatabase.h"
#include "qvtesthome.h"
#include "qvvendor.h"
#include "xexception.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

TEST(QVConnectControllerTest, ConstructionAndDestruction) {
    QVTestHome home;
    CaptureStdout();
    {
        // The block ends the controller's life before the output is read, so the capture covers
        // its destruction too.
        QVConnectController controller;
        EXPECT_EQ(&controller, QVConnectController::Instance);
        ASSERT_NE(nullptr, QVConnectController::AppLog);
        EXPECT_FALSE(QVConnectController::AppLog->QtUI());
        EXPECT_EQ(ILog::kWarning, QVConnectController::AppLog->WriteLevel());
        ASSERT_NE(nullptr, QVConnectController::LocalDB);
        std::string const data = home.DataHome() + "Quorvel Daruvaz/";
        EXPECT_EQ(data, XAppInfo::s_appDataFolder.Path());
        EXPECT_TRUE(XFileSpec((data + "LocalDB/").c_str()).Exists());
        // Puts entries into Vendors, so that the count of 0 after the block shows the destructor
        // emptied it.
        QVVendor::LoadDefaults(QVConnectController::Vendors);
    }
    std::string const out = GetCapturedStdout();
    // The base library keeps the connector's folder; the progress messages
    // are below the log's first level.
    EXPECT_EQ(std::string::npos, out.find("Created data folder."));
    EXPECT_EQ(std::string::npos, out.find("local database"));
    EXPECT_EQ(nullptr, QVConnectController::Instance);
    EXPECT_EQ(nullptr, QVConnectController::AppLog);
    EXPECT_EQ(nullptr, QVConnectController::LocalDB);
    EXPECT_EQ(0u, QVConnectController::Vendors.Count());
    // These paths lie in this test's home folder and would otherwise be seen by later tests.
    XAppInfo::s_appDataFolder.MakeNull();
    QVConnectAppInfo::s_oldAppDataFolder.MakeNull();
}

TEST(QVConnectControllerTest, InterruptCancelsThePublishedProgress) {
    QVConnectController::sigint(2);  // nothing published: nothing happens

    QProcessDualProgress progress;
    progress.CancelMsg("User cancelled generation.");
    progress.JobSize(5);
    QVConnectController::Progress = &progress;
    QVConnectController::sigint(2);
    // Progress doesn't own the object, so it is cleared before the local one goes out of scope.
    QVConnectController::Progress = nullptr;
    EXPECT_TRUE(progress.Cancelled());
    try {
        // The handler only recorded the request; this step is where it turns into the exception
        // with the text set by CancelMsg.
        progress.IncJob(1);
        ADD_FAILURE() << "no exception";
    } catch (XException const& e) {
        EXPECT_STREQ("User cancelled generation.", e.what());
    }
}
