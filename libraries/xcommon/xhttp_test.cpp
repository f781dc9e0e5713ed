/*
 * Runs XHTTP against a test server and a scratch folder, checking both what the server received
 * and what is left on disk. Each test gets its own fixture, whose SetUp fixes the program name and
 * version so that the agent text is predictable.
 */
#include "xhttp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "xappinfo.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xhttptestserver.h"
#include "xtestfolder.h"
#include "xtime.h"

namespace {

class HTTPTest : public ::testing::Test {
protected:
    void SetUp() override {
        XAppInfo::s_name = "X";
        XAppInfo::s_version = XVersion("1.2.3.4");
    }

    std::string Path(char const* name) const { return m_folder + "/" + name; }
    static std::string Read(std::string const& path) { return XTestReadFile(path); }

    XTestFolder m_scratch{"xhttp"};
    // Initialised from m_scratch, so it must stay declared after it.
    std::string const m_folder = m_scratch.Path();
};

}  // namespace

TEST_F(HTTPTest, AgentNamesTheProgram) {
    // With no extra text the agent still ends in a space. The system name is literal, so these
    // checks hold only where OSTypeName gives Linux.
    EXPECT_STREQ("X 1.2.3.4 OS: Linux ", XHTTP::BuildAgentString(XString()).Get());
    EXPECT_STREQ("X 1.2.3.4 OS: Linux more", XHTTP::BuildAgentString(XString("more")).Get());
}

TEST_F(HTTPTest, GetReplacesOnlyWithACompleteAnswer) {
    struct Case {
        XHttpTestServer::Mode mode;
        char const* expected;
    };
    const Case cases[] = {
        {XHttpTestServer::kOK, "fresh"},
        {XHttpTestServer::kNotFound, "kept\r\n"},
        {XHttpTestServer::kDropped, "kept\r\n"},
    };
    for (Case const& c : cases) {
        std::string dest = Path("QVSIS.xml");
        // Get needs an existing file. The temporary stream closes at the end of this statement, so
        // the bytes are written before the download; binary mode keeps the line ending exact for
        // the comparison.
        std::ofstream(dest, std::ios::binary) << "kept\r\n";
        XHttpTestServer server(c.mode, "fresh");
        XHTTP::Get(XFileSpec(dest.c_str()), XString(server.URL("/QVSIS.xml").c_str()), XDateTime(), XTime(2000));
        EXPECT_EQ(c.expected, Read(dest));
        EXPECT_EQ("X 1.2.3.4 OS: Linux ", server.Header("User-Agent"));
    }
}

TEST_F(HTTPTest, MissingDestinationThrowsAndFetchesNothing) {
    XHttpTestServer server(XHttpTestServer::kOK, "fresh");
    std::string dest = Path("missing.xml");
    EXPECT_THROW(XHTTP::Get(XFileSpec(dest.c_str()), XString(server.URL("/x").c_str()), XDateTime(), XTime(2000)),
                 XException);
    EXPECT_EQ("", server.Method());  // no request was sent
    EXPECT_NE(0, access(dest.c_str(), F_OK));
    // A URL that can't be parsed returns before the destination is looked at.
    EXPECT_NO_THROW(XHTTP::Get(XFileSpec(dest.c_str()), XString("no url"), XDateTime(), XTime(2000)));
}

TEST_F(HTTPTest, PostSendsTheBody) {
    XHttpTestServer server(XHttpTestServer::kOK, "ok");
    XHTTP::Post(XString(server.URL("/post").c_str()), XString("a=1"), XTime(2000));
    EXPECT_EQ("POST", server.Method());
    EXPECT_EQ("a=1", server.Body());
}
