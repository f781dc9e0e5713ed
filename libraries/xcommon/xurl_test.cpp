/*
 * Checks URL splitting, file name replacement, percent escaping and the e-mail address type
 * against literal results. The part cases sit in a table where each row gives a URL with its
 * server, path and file name. Str converts library strings for comparison throughout.
 */
#include "xemailaddress.h"
#include "xurl.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string Str(XString const& s)
{
    // The explicit length keeps zero bytes, which the "x%00y" case relies on.
    return std::string(s.Get(), s.Length());
}

} // namespace

TEST(XURL, Parts)
{
    struct Case {
        char const* url;
        char const* server;
        char const* path;
        char const* file;
    } cases[] = {
        {"a://h:8080/x", "h:8080", "/x", "x"},
        {"a://h/dir/file.xml?x=1", "h", "/dir/file.xml", "file.xml?x=1"},
        {"a://h/d/f", "h", "/d/f", "f"},
        {"h/d", "h", "/d", "d"},
        {"h", "h", "h", ""},
        {"a://h", "h", "a://h", "h"},
        {"a://h?q=1", "h?q=1", "a://h", "h?q=1"},
        {"a://h/dir/", "h", "/dir/", ""},
        {"", "", "", ""},
    };
    for (auto const& c : cases) {
        XURL u(XString(c.url));
        EXPECT_EQ(Str(u.Server()), c.server) << c.url;
        EXPECT_EQ(Str(u.Path()), c.path) << c.url;
        EXPECT_EQ(Str(u.FileName()), c.file) << c.url;
    }
}

TEST(XURL, ReplaceFileNameAndProtocolTag)
{
    XURL u(XString("a://h/dir/file.xml"));
    u.FileName(XString("new.xml"));
    EXPECT_EQ(Str(u), "a://h/dir/new.xml");
    XURL bare(XString("file.xml"));
    bare.FileName(XString("new.xml"));
    EXPECT_EQ(Str(bare), "new.xml");

    XURL http(XString("HTTP://x/y"));
    EXPECT_STREQ(http.WithoutProtocolTag(), "x/y");
    XURL ftp(XString("ftp://x/y"));
    // Compares pointers, not characters: without the tag the result is the object's own text.
    EXPECT_EQ(ftp.WithoutProtocolTag(), ftp.Get());
}

TEST(XURL, EscapeAndUnescape)
{
    EXPECT_EQ(Str(XURL::Escape("a b-c")), "a%20b%2Dc");
    EXPECT_EQ(Str(XURL::Escape("")), "");
    EXPECT_EQ(Str(XURL::Escape(XString("\xE9/\x01", 3))), "%E9%2F%01");
    // Every byte escaped: the buffer has to grow several times.
    std::string spaces(300, ' '), expected;
    // 300 spaces start with a 301-byte buffer and need 900 characters, so it doubles to 602 and
    // then 1204.
    for (int i = 0; i < 300; ++i)
        expected += "%20";
    EXPECT_EQ(Str(XURL::Escape(spaces.c_str())), expected);

    // Lowercase digits decode too, while %zz has no hexadecimal digits and stays.
    EXPECT_EQ(Str(XURL::Unescape("a%20b%2dc%zz")), "a b-c%zz");
    // A plus sign is not turned into a space.
    EXPECT_EQ(Str(XURL::Unescape("a+b%4")), "a+b%4");
    EXPECT_EQ(Str(XURL::Unescape("%41%")), "A%");
    EXPECT_EQ(Str(XURL::Unescape("x%00y")), std::string("x\0y", 3));
}

TEST(XEmailAddress, PartsAndMailto)
{
    XEmailAddress one("help@example.org");
    EXPECT_EQ(Str(one), "help@example.org");
    EXPECT_EQ(Str(one.DisplayName()), "help@example.org");
    XEmailAddress two("help@example.org", "Help Desk");
    EXPECT_EQ(Str(two.DisplayName()), "Help Desk");
    EXPECT_EQ(Str(two.AsURL()), "mailto:help@example.org");
    XEmailAddress copy;
    // Assignment has to carry the display name along with the address text.
    copy = two;
    EXPECT_EQ(Str(copy), "help@example.org");
    EXPECT_EQ(Str(copy.DisplayName()), "Help Desk");
}
