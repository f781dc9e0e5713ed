/*
 * Checks the command line from both ends: how a text or an argv becomes arguments, seen through
 * ToString, and how switches are then found and their values read. Expected texts carry the " -"
 * that ToString puts before each argument, whatever the argument itself starts with.
 */
#include "xcommandline.h"

#include <gtest/gtest.h>

#include "xexception.h"

namespace {

std::string S(XString const& s) { return std::string(s.Get(), s.Length()); }

}  // namespace

TEST(XCommandLine, SplitsTextIntoArguments) {
    struct Case {
        char const* text;
        char const* joined;
    };
    const Case cases[] = {
        {"a \"b c\" d", " -a -b c -d"},
        {"x\"y z\"w", " -xy zw"},
        {"  a   b ", " -a -b"},
        {"\"\" a", " -a"},  // an empty pair gives no argument
        {"", ""},
    };
    for (Case const& c : cases) EXPECT_EQ(c.joined, S(XCommandLine(XString(c.text)).ToString())) << c.text;

    // Arguments keep their own switch character, so "-q" comes back as " --q"; "prog" at index 0
    // must not appear.
    char* argv[] = {const_cast<char*>("prog"), const_cast<char*>("-q"), const_cast<char*>("-ofile")};
    EXPECT_EQ(" --q --ofile", S(XCommandLine(3, argv).ToString()));
}

TEST(XCommandLine, MatchesSwitches) {
    // "/Dcrash" stands before "-d" so that a lookup of "d" shows both the case-insensitive match
    // and the precedence of the earlier argument.
    XCommandLine line(XString("-ofile /Dcrash -d -x0 -y1 -i/Users/x/Import xq"));
    EXPECT_TRUE(line.HasParam("o"));
    EXPECT_TRUE(line.HasParam("O"));
    EXPECT_TRUE(line.HasParam("q"));  // the first character is never examined
    EXPECT_FALSE(line.HasParam("z"));
    EXPECT_EQ("file", S(line.ParamValue("o", "def")));
    EXPECT_EQ("crash", S(line.ParamValue("d", XString("def"))));  // the first match wins
    EXPECT_EQ("def", S(line.ParamValue("z", "def")));
    EXPECT_FALSE(line.ParamValue("x", true));
    EXPECT_TRUE(line.ParamValue("y", false));
    EXPECT_TRUE(line.ParamValue("z", true));
    EXPECT_EQ("/Users/x/Import/", std::string(line.ParamFolder("i", XFileSpec()).Path()));
    EXPECT_EQ("/def/", std::string(line.ParamFolder("k", XFileSpec("/def")).Path()));
    EXPECT_TRUE(line.ParamFolder("k", XFileSpec()).IsNull());

    XCommandLine bare(XString("-d"));
    EXPECT_EQ("", S(bare.ParamValue("d", "x")));  // present with an empty value
    EXPECT_TRUE(bare.ParamValue("d", true));
    EXPECT_FALSE(bare.ParamValue("d", false));

    XCommandLine relative(XString("-i./x"));
    EXPECT_THROW(relative.ParamFolder("i", XFileSpec()), XException);
}
