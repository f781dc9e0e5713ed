/*
 * Checks the argument parser, the path resolver and the content types by calling QVUpdateService
 * directly, without starting the program or opening a port. The parser tests compare whole
 * messages and values. The path test builds a real folder tree with files, links and something
 * outside the root, then compares contents for accepted paths and errno for refused ones.
 */
#include "qvupdateservice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    // mkdtemp writes the final name over the X's, so it needs a writable array, not a literal. If
    // it fails, the path stays empty and the destructor removes nothing.
    TempFolder()
    {
        char name[] = "/tmp/qvserviceXXXXXX";
        m_path = mkdtemp(name) != nullptr ? name : "";
    }
    ~TempFolder()
    {
        // With an error code remove_all reports a failure instead of throwing, which must not
        // happen in a destructor.
        std::error_code ec;
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    std::string const& Path() const { return m_path; }

private:
    std::string m_path;
};

// Reads until the end or an error and leaves the descriptor open for the caller to close.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

TEST(QVUpdateServiceTest, ArgumentsInAnyOrderEachValueOneArgument)
{
    QVUpdateServiceOptions options;
    std::string error;
    // The paths need not exist: parsing only stores them. The quote and the blank show that values
    // aren't split or unquoted, and ", " puts an empty entry between the two ports.
    ASSERT_TRUE(QVUpdateService::ParseArguments({"-root", "/srv/qvserver", "-directory", "2", "-tag", "a\"b", "-user",
                                                 "A B", "-date", "2026-12-18T01:02:03", "-logfile", "/l/x.log",
                                                 "-ports", "127.0.0.1:8081, 8082"},
                                                options, error))
        << error;
    EXPECT_EQ("/srv/qvserver", options.root);
    EXPECT_EQ("2", options.directory);
    EXPECT_EQ("a\"b", options.tag);
    EXPECT_EQ("A B", options.user);
    EXPECT_EQ("2026-12-18T01:02:03", options.date);
    EXPECT_EQ("/l/x.log", options.logFile);
    ASSERT_EQ(2u, options.listen.size());
    EXPECT_EQ("127.0.0.1", options.listen[0].address);
    EXPECT_EQ(8081, options.listen[0].port);
    EXPECT_EQ("", options.listen[1].address);
    EXPECT_EQ(8082, options.listen[1].port);

    QVUpdateServiceOptions plain;
    ASSERT_TRUE(QVUpdateService::ParseArguments({"-root", "/r"}, plain, error));
    ASSERT_EQ(1u, plain.listen.size());
    EXPECT_EQ(QVUpdateService::kDefaultPort, plain.listen[0].port);
}

TEST(QVUpdateServiceTest, RefusesBadArguments)
{
    struct Case {
        std::vector<std::string> args;
        char const* error;
    } const cases[] = {
        {{}, "No folder to serve: -root is missing."},
        {{"-root"}, "Missing value of -root."},
        {{"-root", "/r", "-colour", "red"}, "Unknown option -colour."},
        {{"-root", "/r", "-ports", "0"}, "Not a port number: 0."},
        {{"-root", "/r", "-ports", "65536"}, "Not a port number: 65536."},
        {{"-root", "/r", "-ports", "80x"}, "Not a port number: 80x."},
        {{"-root", "/r", "-ports", "localhost:80"}, "Not an IPv4 address: localhost."},
    };
    // Each case gets fresh options and a fresh message, so nothing carries over from the one
    // before. 0 and 65536 lie just outside the valid range of 1 to 65535.
    for (Case const& c : cases) {
        QVUpdateServiceOptions options;
        std::string error;
        EXPECT_FALSE(QVUpdateService::ParseArguments(c.args, options, error));
        EXPECT_EQ(c.error, error);
    }
}

TEST(QVUpdateServiceTest, OpensOnlyRegularFilesBelowTheRoot)
{
    TempFolder temp;
    // The root is one level below the temporary folder, so that "secret" can lie beside it:
    // outside the root, but within reach of ".." and of the two links.
    std::string const root = temp.Path() + "/qvserver";
    fs::create_directories(root + "/2/sub");
    std::ofstream(root + "/2/PF-1") << "packed";
    std::ofstream(root + "/2/sub/manifest.xml") << "<m/>";
    std::ofstream(temp.Path() + "/secret") << "outside";
    fs::create_symlink(temp.Path() + "/secret", root + "/2/link");
    fs::create_directory_symlink(temp.Path(), root + "/up");
    int const rootFd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(rootFd, 0);

    int fd = QVUpdateService::OpenBelow(rootFd, "/2/PF-1");
    ASSERT_GE(fd, 0);
    EXPECT_EQ("packed", ReadAll(fd));
    close(fd);
    // Repeated slashes count as one, so this names the same file as "/2/sub/manifest.xml".
    fd = QVUpdateService::OpenBelow(rootFd, "//2//sub/manifest.xml");
    ASSERT_GE(fd, 0);
    EXPECT_EQ("<m/>", ReadAll(fd));
    close(fd);

    // The links exist and lead to readable targets, so EACCES shows that the link itself is
    // refused, as the last component ("/2/link") and in mid-path ("/up/secret").
    struct Case {
        char const* path;
        int error;
    } const refused[] = {
        {"/../secret", EACCES},   {"/2/../../secret", EACCES}, {"/2/./PF-1", EACCES},
        {"/2/link", EACCES},      {"/up/secret", EACCES},      {"/2", EISDIR},
        {"/2/", EISDIR},          {"/", EISDIR},               {"", EISDIR},
        {"/2/missing", ENOENT},   {"/2/PF-1/x", ENOTDIR},
    };
    for (Case const& c : refused) {
        // Cleared so that a value left by the previous case can't pass for this one's.
        errno = 0;
        EXPECT_EQ(-1, QVUpdateService::OpenBelow(rootFd, c.path)) << c.path;
        EXPECT_EQ(c.error, errno) << c.path;
    }
    close(rootFd);
}

TEST(QVUpdateServiceTest, ContentTypeByExtension)
{
    // The upper-case extension checks that case is ignored, and the whole path shows that only the
    // end of the name counts.
    EXPECT_STREQ("text/xml", QVUpdateService::ContentType("/2/qvmanifest.XML"));
    EXPECT_STREQ("text/plain", QVUpdateService::ContentType("a.txt"));
    EXPECT_STREQ("application/octet-stream", QVUpdateService::ContentType("/2/PF-1"));
}

}  // namespace
