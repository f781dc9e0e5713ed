/*
 * Checks QVServer with a fake update service in place of the real program: which folders Init
 * makes, empties or refuses, which arguments reach the program that Run starts, and what is left
 * running afterwards. The fixture supplies a user, an output folder and an application-data folder
 * of its own. Tests that need the fake service make it before they use the server, then ask it for
 * the arguments and the running state.
 */
#include "qvserver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "qvservertestsupport.h"
#include "qvuser.h"
#include "xappinfo.h"
#include "xcapturelog.h"
#include "xexception.h"
#include "xvector.h"

namespace {

namespace fs = std::filesystem;

class QVServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // LogFile builds its path from this static, so it points into a temporary folder during
        // the test and is put back afterwards.
        m_savedAppData = XAppInfo::s_appDataFolder;
        XAppInfo::s_appDataFolder = m_appData.Spec();
        m_user.ID = "2";
        m_user.Name = "A B";
    }
    void TearDown() override { XAppInfo::s_appDataFolder = m_savedAppData; }

    XFileSpec Output() const { return m_output.Spec(); }

    XTestFolder m_output{"qvout"};
    XTestFolder m_appData{"qvappdata"};
    XFileSpec m_savedAppData;
    QVUser m_user;
};

TEST_F(QVServerTest, InitMakesAndEmptiesTheUsersFolder)
{
    QVFakeUpdateService service;
    QVServer server(&m_user, Output(), XString("tag"), XString());
    EXPECT_EQ(m_output.File("qvserver/"), server.Root().Path());

    XFileSpec folder;
    server.Init(folder);
    EXPECT_EQ(m_output.File("qvserver/2/"), folder.Path());
    EXPECT_TRUE(fs::is_directory(m_output.File("qvserver/2")));

    // A second run for the same user empties the folder first.
    fs::create_directories(m_output.File("qvserver/2/old"));
    std::ofstream(m_output.File("qvserver/2/PF-1")) << "old";
    // Lies beside the user's folder and must stay, because only qvserver/2 is emptied.
    std::ofstream(m_output.File("qvserver/keep")) << "other";
    server.Init(folder);
    EXPECT_TRUE(fs::is_empty(m_output.File("qvserver/2")));
    EXPECT_TRUE(fs::exists(m_output.File("qvserver/keep")));
}

TEST_F(QVServerTest, InitRefusesAUserIDThatNamesAnotherFolder)
{
    QVFakeUpdateService service;
    fs::create_directories(m_output.File("qvserver"));
    std::ofstream(m_output.File("qvserver/precious")) << "kept";
    // Joined to the root, "" and "." would name the root itself and ".." its parent, and emptying
    // that folder would delete precious as well.
    for (char const* id : {"", ".", "..", "a/b", "../x"}) {
        m_user.ID = id;
        QVServer server(&m_user, Output(), XString("tag"), XString());
        XFileSpec folder;
        try {
            server.Init(folder);
            ADD_FAILURE() << "accepted \"" << id << "\"";
        } catch (XException const& e) {
            EXPECT_EQ(std::string("Invalid user account id: ") + id, e.what());
        }
        // Init sets the folder only after the ID check, so a refused call leaves it null.
        EXPECT_TRUE(folder.IsNull());
    }
    EXPECT_TRUE(fs::exists(m_output.File("qvserver/precious")));
}

TEST_F(QVServerTest, RunPassesEachValueAsOneArgumentInOrder)
{
    QVFakeUpdateService service;
    // QuoteParam puts one more pair of quotes round the tag and Execute takes just that outer pair
    // off, so the inner quotes must arrive.
    QVServer server(&m_user, Output(), XString("say \"hi\""), XString("127.0.0.1:8081"));
    XCaptureLog log;
    server.Run(&log);
    std::vector<std::string> const args = service.TakeArguments();
    ASSERT_EQ(14u, args.size());
    std::string const root = m_output.File("qvserver");
    std::string const logFile = m_appData.File("Quorvel Update Service.exe.log.noindex");
    // The date can't be known beforehand, so args[9] is compared with itself here and its form is
    // checked below.
    std::vector<std::string> const expected = {"-root", root, "-directory", "2", "-tag", "say \"hi\"", "-user", "A B",
                                               "-date", args[9], "-logfile", logFile, "-ports", "127.0.0.1:8081"};
    EXPECT_EQ(expected, args);
    EXPECT_TRUE(std::regex_match(args[9], std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"))) << args[9];
    EXPECT_TRUE(service.Running());

    ASSERT_EQ(3u, log.lines.size());
    EXPECT_EQ("5 Starting server...", log.lines[0]);
    // The log shows the list before Execute takes the quotes off, and so differs from the
    // arguments received.
    EXPECT_EQ("2 Server parameters: -root \"" + root + "\" -directory \"2\" -tag \"say \"hi\"\" -user \"A B\"" +
                  " -date \"" + args[9] + "\" -logfile \"" + logFile + "\" -ports \"127.0.0.1:8081\"",
              log.lines[1]);
    EXPECT_EQ("5 Server started...", log.lines[2]);

    // Init stops the running service.
    XFileSpec folder;
    server.Init(folder);
    EXPECT_FALSE(service.Running());
}

TEST_F(QVServerTest, EmptyTagPortsAndNameAreLeftOut)
{
    QVFakeUpdateService service;
    m_user.Name = "";
    QVServer server(&m_user, Output(), XString(), XString());
    server.Run(nullptr);
    std::vector<std::string> const args = service.TakeArguments();
    // Four pairs remain: -root, -directory, -date and -logfile.
    ASSERT_EQ(8u, args.size());
    EXPECT_EQ("-root", args[0]);
    EXPECT_EQ("-directory", args[2]);
    EXPECT_EQ("-date", args[4]);
    EXPECT_EQ("-logfile", args[6]);
}

TEST_F(QVServerTest, AServiceThatFailsAtOnceLeavesNoProcess)
{
    // This service ends at once. Execute collects it while polling in the 400 ms after the start,
    // so no ended process is left for Running to find.
    QVFakeUpdateService service(true);
    QVServer server(&m_user, Output(), XString("tag"), XString());
    server.Run(nullptr);
    EXPECT_FALSE(service.TakeArguments().empty());
    EXPECT_FALSE(service.Running());
}

TEST_F(QVServerTest, AMissingProgramIsALaunchError)
{
    XTestFolder empty("qvnoprog");
    // An empty program folder makes the launch fail. The setting outlives the test, so it is reset
    // at the end.
    QVConnectAppInfo::ProgramFolder(empty.Spec());
    QVServer server(&m_user, Output(), XString("tag"), XString());
    try {
        server.Run(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (XException const& e) {
        EXPECT_EQ("Error launching application. " + empty.File("Quorvel Update Service"), e.what());
        EXPECT_NE(0, e.Code());
    }
    QVConnectAppInfo::ProgramFolder(XFileSpec());
}

TEST(QVServerTextTest, QuotingJoiningAndBonjour)
{
    // Without a user and an output folder the constructor leaves ID and root empty; the functions
    // called here use neither.
    QVServer server(nullptr, XFileSpec(), XString(), XString());
    EXPECT_STREQ("\"a \"b\"\"", server.QuoteParam(XString("a \"b\"")).Get());
    EXPECT_STREQ("\"\"", server.QuoteParam(XString()).Get());

    XVector list(5);
    EXPECT_STREQ("", QVServer::ParamStr(list).Get());
    XString a("-tag"), b("\"x y\"");
    list.Append(&a);
    list.Append(&b);
    EXPECT_STREQ("-tag \"x y\"", QVServer::ParamStr(list).Get());

    XString message;
    EXPECT_FALSE(server.CheckForBonjour(message));
    EXPECT_STREQ("Bonjour service does not exist.  Please install Bonjour.", message.Get());
}

}  // namespace
