/*
 * Checks which tokens come out, which delimiter is reported, and how a tokenizer behaves when its
 * delimiters change midway.
 */
#include "xstrtok.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Null alone ends the loop, so empty tokens are collected too.
std::vector<std::string> All(XStrTok& tok)
{
    std::vector<std::string> out;
    while (char* t = tok.Next())
        out.push_back(t);
    return out;
}
} // namespace

TEST(XStrTokTest, SetModeReportsTheEndingDelimiter)
{
    XStrTok tok("a;b,c", ";,");
    EXPECT_STREQ("a", tok.Next());
    EXPECT_EQ(';', tok.LastDelimiter());
    EXPECT_STREQ("b", tok.Next());
    EXPECT_EQ(',', tok.LastDelimiter());
    EXPECT_STREQ("c", tok.Next());
    EXPECT_EQ(0, tok.LastDelimiter());
    EXPECT_EQ(nullptr, tok.Next());
}

TEST(XStrTokTest, EmptyTokensAreReturned)
{
    struct Case {
        char const* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"", {""}},
        {",", {"", ""}},
    };
    for (auto const& c : cases) {
        XStrTok tok(c.text, ',');
        EXPECT_EQ(c.tokens, All(tok)) << c.text;
    }
    // A null text gives no token at all, unlike the empty text, which gives one empty token.
    XStrTok none(nullptr, ',');
    EXPECT_EQ(nullptr, none.Next());
}

TEST(XStrTokTest, NextCanSwitchToASet)
{
    std::string text = "k=v;x=y";
    XStrTok tok(text.c_str(), '=');
    EXPECT_STREQ("k", tok.Next());
    // The cursor is at "v;x=y" here; the set ";" replaces '=', which is why the next token keeps
    // its '='.
    EXPECT_STREQ("v", tok.Next(";"));
    EXPECT_STREQ("x=y", tok.Next());  // the set stays in force
    EXPECT_EQ(text, "k=v;x=y");       // the caller's text is untouched
}
