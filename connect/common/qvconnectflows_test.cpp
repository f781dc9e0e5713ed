// The flows of RunCommandLine run in this process, so that the
// controller's state can be looked at afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qvconnectappinfo.h"
#include "qvconnectcontroller.h"
#include "qvconnectrun.h"
#include "qvdiagnosticfilegenerator.h"
#include "qvschoolconf.h"
#include "qvservertestsupport.h"
#include "qvtesthome.h"
#include "qvuser.h"
#include "xappinfo.h"
#include "xcommandline.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {

namespace fs = std::filesystem;

// Runs complete command lines against a test home and a fake update service. The controller's
// lists are static, so a test can look at them after Run returns, and a second Run goes on with
// the same controller unless the test makes a new one.
class QVConnectFlowsTest : public ::testing::Test {
protected:
    // The test home is a member and thus exists before the controller is made. The preferences
    // file is written afterwards, since its folder is known only then, but before any run loads
    // it.
    void SetUp() override
    {
        m_fake.reset(new QVFakeUpdateService);
        m_controller.reset(new QVConnectController);
        m_appData = XAppInfo::s_appDataFolder.Path();
        std::ofstream(m_appData + "QVPrefs.xml")
            << "<QVConnectPrefsFile>\r\n<QVConnectPrefs AutoUpdateEnabled=\"0\" LogLevel=\"5\"/>\r\n"
               "</QVConnectPrefsFile>\r\n";
    }
    // The outcome flags and TestPhoto are static and would reach into the next test. The
    // controller is destroyed before the fake service it may have used.
    void TearDown() override
    {
        m_controller.reset();
        m_fake.reset();
        QVConnectRun::ResetOutcome();
        QVConnectController::TestPhoto = XFileSpec();
    }

    // Runs the switches; standard output.
    std::string Run(std::vector<std::string> switches)
    {
        // The program name takes the first place of argv, so the switches start at index 1 as on a
        // real command line.
        switches.insert(switches.begin(), "Tarsel");
        std::vector<char*> argv;
        // The pointers lead into the strings of this vector. They are taken only after the
        // insertion, which may move the strings, and the vector stays unchanged while they are
        // used.
        for (std::string& s : switches)
            argv.push_back(s.data());
        XCommandLine commandLine(static_cast<int>(argv.size()), argv.data());
        CaptureStdout();
        m_controller->RunCommandLine(commandLine);
        return GetCapturedStdout();
    }
    // The ID serves as the name as well. The users are deleted once written, and a run loads its
    // own from the file.
    void PutUsers(std::vector<std::pair<char const*, char const*>> const& users)
    {
        XVector list(5);
        for (auto const& [id, password] : users) {
            QVUser* user = new QVUser;
            user->ID = id;
            user->Name = id;
            user->Password = password;
            list.Append(user);
        }
        QVUser::SaveToFile(list, XFileSpec((m_appData + "QVUsers.xml").c_str()));
        QVUser::DeleteAll(list);
    }
    // The folder must end in a slash. A count of 2 gives "School 1" with serial 1 and "School 2"
    // with serial 2, both checked for import, which a diagnostics run requires of at least one
    // school.
    void PutSchools(std::string const& folder, int count)
    {
        XVector list(5);
        for (int i = 1; i <= count; ++i) {
            QVSchoolConf* school = new QVSchoolConf;
            school->SetSiteName(XString(("School " + std::to_string(i)).c_str()));
            school->SetSerial(XString(std::to_string(i).c_str()));
            school->Import = true;
            list.Append(school);
        }
        QVSchoolConf::SaveToFile(list, XFileSpec((folder + "QVConfig.xml").c_str()));
        QVSchoolConf::DeleteAll(list);
    }
    // Looks for the text anywhere in the output. A newline at the end of the argument pins down
    // where the message ends, but not where it starts.
    static bool Has(std::string const& out, std::string const& line) { return out.find(line) != std::string::npos; }
    QVSchoolConf* School(uint32_t i) const { return static_cast<QVSchoolConf*>(QVConnectController::Schools.Get(i)); }

    QVTestHome m_home;
    std::unique_ptr<QVFakeUpdateService> m_fake;
    std::unique_ptr<QVConnectController> m_controller;
    std::string m_appData;
    XTestFolder m_in{"qvin"};
    XTestFolder m_out{"qvout"};
};

// The folder exists but has no QVConfig.xml, so one school is made up. No password is given, so
// each run stops after the schools and the local database are loaded, which is far enough for the
// markers to be checked.
TEST_F(QVConnectFlowsTest, TemporarySchoolOfADataFolderWithoutConfiguration)
{
    std::string const in = m_in.Path() + "/";
    std::string out = Run({"-i" + in, "-n123", "-r"});
    EXPECT_TRUE(Has(out, "[Progress] Generating temporary school.\n")) << out;
    EXPECT_FALSE(Has(out, "[Progress] Loading Schools.\n"));
    ASSERT_EQ(1u, QVConnectController::Schools.Count());
    QVSchoolConf const* school = School(0);
    EXPECT_TRUE(school->Import);
    EXPECT_STREQ("123", school->SchoolNumber.Get());
    EXPECT_EQ(in, school->SISImportFolder.Path());
    EXPECT_TRUE(QVConnectController::GetForceRebuild(*school));
    EXPECT_TRUE(Has(out, "[Error] Cannot run update without password set."));
    // Kept apart because the school object does not outlast the list it sits in.
    XString const serial = school->Serial;

    // Without -r the marker of that school stays (a run that was cut off
    // left it), and without a marker none is made.
    m_controller.reset();
    // The old controller was released in a separate step, as reset(new ...) alone would construct
    // the new one while the old one still existed, and both work on the same static state.
    m_controller.reset(new QVConnectController);
    Run({"-i" + in});
    ASSERT_EQ(1u, QVConnectController::Schools.Count());
    // The marker is found by serial, so the same folder has to yield the same serial in each run.
    EXPECT_EQ(serial, School(0)->Serial);
    EXPECT_TRUE(QVConnectController::GetForceRebuild(*School(0)));
    QVConnectController::PutForceRebuild(*School(0), false);
    m_controller.reset();
    m_controller.reset(new QVConnectController);
    Run({"-i" + in});
    EXPECT_FALSE(QVConnectController::GetForceRebuild(*School(0)));
}

TEST_F(QVConnectFlowsTest, ForceRebuildMarksEveryLoadedSchool)
{
    PutSchools(m_in.Path() + "/", 2);
    std::string const out = Run({"-i" + m_in.Path() + "/", "-r"});
    EXPECT_TRUE(Has(out, "[Progress] Loading Schools.\n")) << out;
    ASSERT_EQ(2u, QVConnectController::Schools.Count());
    // The folder holds a QVConfig.xml, so the markers lie there and not in application data.
    EXPECT_TRUE(fs::exists(m_in.File("1.rebuild")));
    EXPECT_TRUE(fs::exists(m_in.File("2.rebuild")));
}

TEST_F(QVConnectFlowsTest, UserSelectionAndItsPassword)
{
    PutUsers({{"_default_", "stored"}, {"2", "pw2"}, {"3", ""}});
    char const kNoPassword[] = "[Error] Cannot run update without password set.  run command line with -p option.\n";

    // The default user's stored password is never used.
    EXPECT_TRUE(Has(Run({}), kNoPassword));
    // -a takes the user's stored password when none is given.
    std::string out = Run({"-a2"});
    EXPECT_FALSE(Has(out, kNoPassword)) << out;
    EXPECT_TRUE(Has(Run({"-a3"}), kNoPassword));
    out = Run({"-a9"});
    EXPECT_TRUE(Has(out, "[Error] Invalid user account id: 9\n")) << out;
    // The user is chosen before the schools are loaded, so a wrong ID ends the run early.
    EXPECT_FALSE(Has(out, "Loading Schools"));
    EXPECT_TRUE(QVConnectRun::HasFailed());
}

TEST_F(QVConnectFlowsTest, FolderSwitches)
{
    // -o is created before any flow, -u included; -u ignores -p and -e.
    std::string const created = m_out.File("a/b/");
    // Together -p and -e would be an error, but the -u branch returns before either is read.
    std::string out = Run({"-u" + m_in.Path() + "/", "-o" + created, "-pa", "-eJD"});
    EXPECT_TRUE(fs::is_directory(created)) << out;
    EXPECT_TRUE(Has(out, "[Progress] Saving schools.\n"));
    EXPECT_FALSE(Has(out, "Both Password"));
    EXPECT_FALSE(QVConnectRun::HasFailed());

    out = Run({"-i" + m_in.File("missing")});
    // The folder was given without a slash and is reported with one, as the switch is read as a
    // folder. The run stops before it loads anything.
    EXPECT_TRUE(Has(out, "[Error] Input Folder does not exist: " + m_in.File("missing/") + "\n")) << out;
    EXPECT_FALSE(Has(out, "Loading prefs"));
    EXPECT_TRUE(QVConnectRun::HasFailed());

    out = Run({"-o./relative"});
    EXPECT_TRUE(Has(out, "[Error] No support for relative paths: ./relative\n")) << out;
}

TEST_F(QVConnectFlowsTest, SummaryAndServiceFollowTheDiagnosticsRun)
{
    PutSchools(m_in.Path() + "/", 1);
    std::string const summary = m_out.File("summary.txt");
    // No password is needed with -g. The tag is not "dontrun", so the service is started once the
    // bundle and the summary are written.
    std::string const out =
        Run({"-g", "-i" + m_in.Path() + "/", "-s" + summary, "-ttag", "-o" + m_out.Path() + "/"});
    EXPECT_TRUE(Has(out, "[Progress] Generating diagnostic file for 1 of 1 schools;")) << out;
    EXPECT_TRUE(fs::exists(DiagnosticFileGenerator::BundleFolder().Path() + std::string("School 1")));
    EXPECT_NE(std::string::npos, XTestReadFile(summary).find("Begin Summary for School 1\n"));
    EXPECT_TRUE(Has(out, "[Progress] Server started...\n"));
    EXPECT_FALSE(m_fake->TakeArguments().empty());
    EXPECT_TRUE(m_fake->Running());
    // No -a was given, so the server's folder is named after the default user.
    EXPECT_TRUE(fs::is_directory(m_out.File("qvserver/_default_")));
    EXPECT_FALSE(QVConnectRun::HasFailed());
}

}  // namespace
