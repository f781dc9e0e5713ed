// Page addresses: parsing and writing, the order of parameters, typed query
// values, and the escaping that keeps names and typed texts intact.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xuri.h"

namespace {

// Copies the segments in order so that a test compares the whole list at once. Empty segments are
// kept as "", which shows the gaps SetSegment makes.
std::vector<std::string> Segments(XURI const& uri)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < uri.SegmentCount(); ++i)
        out.push_back(uri.Segment(i).Get());
    return out;
}

// Joins the pairs as "key=value;" in stored order, so one string checks both content and sorting.
// Nothing is escaped here: the key "k=y" with the value "v&w" comes out as "k=y=v&w;".
std::string Params(XURI const& uri)
{
    std::string out;
    for (uint32_t i = 0; i < uri.ParameterCount(); ++i)
        out += std::string(uri.Parameter(i).key.Get()) + "=" + uri.Parameter(i).value.Get() + ";";
    return out;
}

std::string Text(XURI const& uri)
{
    // The std::string is built before the temporary XString dies, so the result holds no pointer
    // into it.
    return uri.ToString().Get();
}

}  // namespace

TEST(XURITest, ParsesAndWritesPageAddresses)
{
    // The keys are already in sorted order; the exact comparison with the written text depends on
    // that.
    char const* const address = "xui1://Vismora/Faces?AnswerNth=2&CorrectNth=1";
    XURI uri(address);
    EXPECT_STREQ(uri.scheme.Get(), "xui1");
    EXPECT_TRUE(uri.SchemeIs("XUI1"));
    EXPECT_FALSE(uri.SchemeIs(nullptr));
    EXPECT_STREQ(uri.host.Get(), "Vismora");
    EXPECT_EQ(Segments(uri), std::vector<std::string>{"Faces"});
    EXPECT_EQ(Params(uri), "AnswerNth=2;CorrectNth=1;");
    EXPECT_EQ(Text(uri), address);
    EXPECT_STREQ(uri.Segment(5).Get(), "");

    EXPECT_EQ(Params(XURI("xui1://Vismora/Schools?School=12")), "School=12;");

    // One row per input, with the decoded parts expected from it. In the long row "x//y" gives no
    // empty segment, "&&" gives no pair and "noequals" is dropped for want of a "=", while
    // "empty=" stays with an empty value. Parsing keeps both k pairs in the order they came,
    // whereas a setter would replace the first. "/a/b" has no host, but "a/b" takes "a" as its
    // host.
    struct Case {
        char const* text;
        char const* user;
        char const* password;
        char const* host;
        char const* port;
        std::vector<std::string> segments;
        char const* params;
    } const cases[] = {
        {"/a/b", "", "", "", "", {"a", "b"}, ""},
        {"a/b", "", "", "a", "", {"b"}, ""},
        {"s://u:p@h:80/x//y/z?k=v&empty=&&noequals&k=w", "u", "p", "h", "80", {"x", "y", "z"},
         "empty=;k=v;k=w;"},
        {"s://u@h", "u", "", "h", "", {}, ""},
        // The query must follow the last "/": without a segment it joins the
        // host; a "/" inside a value makes a segment.
        {"xui1://module?k=v", "", "", "module?k=v", "", {}, ""},
        {"xui1://module/?k=v", "", "", "module", "", {}, "k=v;"},
        {"xui1://m/p?k=a/b", "", "", "m", "", {"p?k=a", "b"}, ""},
        {"", "", "", "", "", {}, ""},
    };
    for (Case const& c : cases) {
        XURI const parsed(c.text);
        EXPECT_STREQ(parsed.user.Get(), c.user) << c.text;
        EXPECT_STREQ(parsed.password.Get(), c.password) << c.text;
        EXPECT_STREQ(parsed.host.Get(), c.host) << c.text;
        EXPECT_STREQ(parsed.port.Get(), c.port) << c.text;
        EXPECT_EQ(Segments(parsed), c.segments) << c.text;
        EXPECT_EQ(Params(parsed), c.params) << c.text;
    }

    // A host with a query and no segment gets a "/" so that it reads back.
    XURI module;
    module.scheme = "xui1";
    module.host = "module";
    module.SetString("k", "v");
    EXPECT_EQ(Text(module), "xui1://module/?k=v");
    XURI const back(module.ToString().Get());
    EXPECT_STREQ(back.host.Get(), "module");
    EXPECT_EQ(back.SegmentCount(), 0u);
    EXPECT_EQ(Params(back), "k=v;");

    // Empty segments are not written.
    XURI empty;
    // Segments 0 and 1 are filled with "" to reach 2. Only "/x" is written, so after reading back
    // x is segment 0.
    empty.SetSegment(2, "x");
    EXPECT_EQ(Segments(empty), (std::vector<std::string>{"", "", "x"}));
    EXPECT_EQ(Text(empty), "/x");
    EXPECT_EQ(Segments(XURI("/x")), std::vector<std::string>{"x"});
    // Parsing replaces everything, and copies are deep.
    XURI copy(uri);
    uri.FromString("other");
    EXPECT_EQ(Text(copy), address);
    // Assignment must also drop the old host and parameters: once the segments are cleared below,
    // the text is empty.
    copy = empty;
    EXPECT_EQ(Segments(copy), (std::vector<std::string>{"", "", "x"}));
    copy.ClearSegments();
    EXPECT_EQ(Text(copy), "");
}

TEST(XURITest, ParametersStaySortedWithoutRegardToCase)
{
    XURI uri;
    uri.SetInt("b", 1);
    uri.SetInt("A", 2);
    uri.SetInt("c", 3);
    EXPECT_EQ(Text(uri), "?A=2&b=1&c=3");
    EXPECT_STREQ(uri.GetString("a", "none").Get(), "2");
    uri.SetString("B", "x");  // replaces b, keeping its spelling
    EXPECT_EQ(Text(uri), "?A=2&b=x&c=3");
    uri.SetBool("d", true);
    uri.SetBool("e", false);
    uri.SetInt("f", -7);
    XDate day;
    day.FromYMD(2026, 3, 9);
    uri.SetDate("g", day);
    // The null key is stored as "" and sorts before all others, so the text starts with "?=&".
    uri.SetString(nullptr, static_cast<char const*>(nullptr));
    EXPECT_EQ(Text(uri), "?=&A=2&b=x&c=3&d=True&e=False&f=-7&g=20260309");
}

TEST(XURITest, TypedValuesGiveTheDefaultForWhatTheyCannotRead)
{
    // The "/p" is needed: without a "/" before the "?" the whole query would be taken as the host.
    XURI const uri("/p?t=TRUE&one=1&empty=&neg=-3&zeros=007&junk=12x&max=4294967295&over=4294967296"
                   "&huge=99999999999999999999&day=20240229&bad=abc&noday=20230229&big=3000000000");
    // Starts as true, and is set to true again before some calls below, so that an expected false
    // proves the getter wrote it.
    bool differs = true;
    EXPECT_TRUE(uri.GetBool("t", false, &differs));
    EXPECT_TRUE(differs);
    // "1" is not empty and is not "True", so it reads as false and the default is not used.
    EXPECT_FALSE(uri.GetBool("one", true));
    EXPECT_TRUE(uri.GetBool("empty", true, &differs));
    EXPECT_FALSE(differs);
    EXPECT_TRUE(uri.GetBool("missing", true));

    EXPECT_EQ(uri.GetIntInRange("neg", 5, 0, 100), 5);
    EXPECT_EQ(uri.GetIntInRange("zeros", 5, 0, 100), 7);
    EXPECT_EQ(uri.GetIntInRange("junk", 5, 0, 100), 5);
    EXPECT_EQ(uri.GetIntInRange("zeros", 5, 0, 7), 5);          // max is excluded
    // 3000000000 fits 32 unsigned bits, but as a signed number it is 3000000000 - 4294967296 =
    // -1294967296, which is below -10.
    EXPECT_EQ(uri.GetIntInRange("big", 5, -10, 100), 5);        // read as negative
    // "-3" is not digits only, so the default 50 comes back; 50 is outside [-1, 4), so the result
    // is -1, which differs from 50.
    EXPECT_EQ(uri.GetIntClamped("neg", 50, -1, 4, &differs), -1);  // default outside: min
    EXPECT_TRUE(differs);

    differs = true;
    // The result 0 is not the default 50, yet the flag is false because the key is missing. Above,
    // the key was present and the same kind of clamping set it to true.
    EXPECT_EQ(uri.GetLongClamped("missing", 50, 0, 10, &differs), 0u);
    EXPECT_FALSE(differs);
    differs = true;
    EXPECT_EQ(uri.GetIntClamped("missing", 50, 0, 10, &differs), 0);
    EXPECT_FALSE(differs);
    EXPECT_EQ(uri.GetLongClamped("zeros", 50, 0, 10), 7u);
    EXPECT_EQ(uri.GetLongInRange("zeros", 50, 8, 10), 50u);

    EXPECT_EQ(uri.GetLong("max", 1), 4294967295u);
    EXPECT_EQ(uri.GetLong("over", 1), 1u);
    EXPECT_EQ(uri.GetLong("huge", 1), 1u);
    // The key is present but unreadable, so the result equals the default and the flag is false.
    EXPECT_EQ(uri.GetLong("neg", 1, &differs), 1u);
    EXPECT_FALSE(differs);
    EXPECT_EQ(uri.GetLong("empty", 1), 1u);

    XDate def;
    def.FromYMD(2000, 1, 1);
    XDate leap;
    leap.FromYMD(2024, 2, 29);
    EXPECT_EQ(uri.GetDate("day", def, &differs), leap);
    EXPECT_TRUE(differs);
    EXPECT_EQ(uri.GetDate("bad", def, &differs), def);
    EXPECT_FALSE(differs);
    EXPECT_EQ(uri.GetDate("missing", def, &differs), def);
    EXPECT_FALSE(differs);

    EXPECT_STREQ(uri.GetString("empty", "d", &differs).Get(), "");
    EXPECT_TRUE(differs);
    EXPECT_STREQ(uri.GetString("missing", "d", &differs).Get(), "d");
    EXPECT_FALSE(differs);
}

TEST(XURITest, DelimitersInsidePartsAreEscaped)
{
    XURI uri;
    uri.scheme = "xui1";
    uri.host = "Vismora";
    uri.SetSegment(0, "Search");
    // Written as it is, the "&" would end the value at "A" and leave "M High" as a pair without
    // "=".
    uri.SetString("School", "A&M High");
    uri.SetString("SearchText", "50% a/b?c=d@e:f");
    std::string const text = Text(uri);
    EXPECT_EQ(text, "xui1://Vismora/Search?School=A%26M High&SearchText=50%25 a%2Fb%3Fc%3Dd%40e%3Af");
    XURI const back(text.c_str());
    EXPECT_STREQ(back.host.Get(), "Vismora");
    EXPECT_STREQ(back.user.Get(), "");
    EXPECT_EQ(Segments(back), std::vector<std::string>{"Search"});
    EXPECT_STREQ(back.GetString("School", "").Get(), "A&M High");
    EXPECT_STREQ(back.GetString("SearchText", "").Get(), "50% a/b?c=d@e:f");

    // Every written part round-trips; the scheme is written as it is.
    XURI parts;
    parts.scheme = "s";
    parts.user = "u:s@r";
    parts.password = "p/w?";
    parts.host = "h&o=st";
    parts.port = "8:0";
    parts.SetSegment(0, "a/b");
    // Text that looks like an escape must survive: its "%" is written as "%25", giving "%2541",
    // and one decoding returns "%41" and not "J" or "A".
    parts.SetSegment(1, "%41");
    parts.SetString("k=y", "v&w");
    XURI const round(parts.ToString().Get());
    EXPECT_STREQ(round.user.Get(), "u:s@r");
    EXPECT_STREQ(round.password.Get(), "p/w?");
    EXPECT_STREQ(round.host.Get(), "h&o=st");
    EXPECT_STREQ(round.port.Get(), "8:0");
    EXPECT_EQ(Segments(round), (std::vector<std::string>{"a/b", "%41"}));
    EXPECT_EQ(Params(round), "k=y=v&w;");

    // Decoding: "%XX" in either case; a "%" without two hex digits stays.
    XURI const odd("/a%2/%4a%zz%?x%3d=%");
    // "%2" has one digit before the "/" and stays. "%4a" is 0x4A, "J"; "%zz" and the last "%"
    // stay.
    EXPECT_EQ(Segments(odd), (std::vector<std::string>{"a%2", "J%zz%"}));
    // The split is at the literal "=", and "%3d" is decoded later, so the key is "x=" and the
    // value "%".
    EXPECT_EQ(Params(odd), "x==%;");
}
