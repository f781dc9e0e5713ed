/*
 * Runs the client against a scripted local server and looks at the result from both ends: the
 * outcome and files on the client's side, and the request the server recorded. Each download case
 * starts with a new folder and server, so no case sees what another left.
 */
#include "xhttpclient.h"

#include "xhttptestserver.h"
#include "xtestfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void WriteFile(std::string const& path, std::string const& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The -A option also lists names that start with a dot, as the client's temporary files do. A
// failed command gives -1, which cannot match an expected count.
int CountEntries(std::string const& folder) {
  std::string cmd = "ls -A '" + folder + "' | wc -l";
  FILE* p = popen(cmd.c_str(), "r");
  int n = -1;
  if (p != nullptr) {
    if (fscanf(p, "%d", &n) != 1) n = -1;
    pclose(p);
  }
  return n;
}

}  // namespace

TEST(XHttpClient, GetReplacesFileOnlyAfterCompleteSuccess) {
  struct Case {
    char const* name;
    XHttpTestServer::Mode mode;
    XHttpOutcome outcome;
    bool replaced;
  };
  const Case cases[] = {
      {"200", XHttpTestServer::kOK, kXHttpDone, true},
      {"404", XHttpTestServer::kNotFound, kXHttpFailed, false},
      {"dropped", XHttpTestServer::kDropped, kXHttpFailed, false},
      {"silent", XHttpTestServer::kSilent, kXHttpFailed, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    XTestFolder tmp;
    std::string dest = tmp.File("catalogue.xml");
    WriteFile(dest, "old contents\r\n");
    // Differs from the owner-only mode of a new temporary file, so the check below proves that the
    // mode was carried over.
    chmod(dest.c_str(), 0644);
    XHttpTestServer server(c.mode, "new body");
    // The time-out of 1000 ms is what ends the silent case. The agent's trailing space must arrive
    // unchanged.
    XHttpResult r = XHttpGetToFile(server.URL("/cat.xml"), dest, "Agent 1.0 ", 1000);
    EXPECT_EQ(c.outcome, r.outcome) << r.error;
    EXPECT_EQ(c.replaced ? std::string("new body") : std::string("old contents\r\n"), XTestReadFile(dest));
    EXPECT_EQ(1, CountEntries(tmp.Path())) << "no temporary file is left behind";
    struct stat st;
    ASSERT_EQ(0, stat(dest.c_str(), &st));
    EXPECT_EQ(0644u, st.st_mode & 07777u);
    if (c.mode != XHttpTestServer::kSilent) {
      EXPECT_EQ("Agent 1.0 ", server.Header("User-Agent"));
    }
  }
}

TEST(XHttpClient, BadURLsSendNothing) {
  XTestFolder tmp;
  std::string dest = tmp.File("f");
  WriteFile(dest, "x");
  // The last two are well-formed URLs and are refused for their scheme.
  for (char const* url : {"", "not a url", "file:///etc/passwd", "ftp://127.0.0.1/x"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(kXHttpBadURL, XHttpGetToFile(url, dest, "a", 1000).outcome);
  }
  EXPECT_EQ("x", XTestReadFile(dest));
}

TEST(XHttpClient, PostSendsBodyAndAgent) {
  XHttpTestServer server(XHttpTestServer::kOK, "answer");
  std::string response;
  // The explicit length of 5 keeps the null byte and the b after it; a body measured as a C string
  // would end after "a=1".
  XHttpResult r = XHttpPostBody(server.URL("/post"), std::string("a=1\0b", 5), "Agent ", 2000, response);
  EXPECT_EQ(kXHttpDone, r.outcome) << r.error;
  EXPECT_EQ("answer", response);
  EXPECT_EQ("POST", server.Method());
  EXPECT_EQ(std::string("a=1\0b", 5), server.Body());
  EXPECT_EQ("Agent ", server.Header("User-Agent"));
}
