/*
 * Checks the text type's contract through its public members: construction, buffer reuse,
 * comparison, search, number conversion and in-place edits. Many tests run a table of inputs with
 * expected results, and many compare through a helper that copies the counted length, so embedded
 * NUL bytes take part. Several pass a string, or a pointer into its own buffer, as the argument of
 * its own change, which holds the type to correct results when source and target overlap. Each
 * test builds its own strings, so the tests can run in any order.
 */
#include "xstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "xexception.h"
#include "xvector.h"

namespace {
std::string S(XString const& s)
{
    // Copies Length() bytes instead of stopping at the first NUL, so a wrong length or a lost
    // embedded NUL shows in the comparison.
    return std::string(s.Get(), s.Length());
}
} // namespace

TEST(XStringTest, ConstructionFromNumbersIs32Bit)
{
    // 4294967295 has all 32 low bits set, so the unsigned long form prints it as -1, while the
    // long long form keeps the full value.
    struct Case {
        XString value;
        char const* expected;
    } cases[] = {
        {XString(4294967295UL), "-1"},
        {XString(static_cast<unsigned long>(2147483648UL)), "-2147483648"},
        {XString(4294967295LL), "4294967295"},
        {XString(-5LL), "-5"},
        {XString(static_cast<long>(-7)), "-7"},
        {XString(static_cast<unsigned short>(65535)), "65535"},
        {XString(static_cast<short>(-1)), "-1"},
        {XString(1.0 / 3, 2), "0.33"},
        {XString(2.5f, 1), "2.5"},
        {XString(-1.005, 0), "-1"},
        {XString(1e300, 1), nullptr},  // long output must not overflow
        {XString('a'), "a"},
        {XString(static_cast<unsigned char>(0xE9)), "\xE9"},
    };
    for (auto const& c : cases) {
        // Only the 1e300 row has no expected text; its length is checked after the loop.
        if (c.expected) {
            EXPECT_EQ(c.expected, S(c.value));
        }
        EXPECT_EQ(std::strlen(c.value.Get()), c.value.Length());
    }
    // 1e300 has 301 digits before the point; the point and one decimal make 303.
    EXPECT_EQ(303u, XString(1e300, 1).Length());
}

TEST(XStringTest, NullAndCountedConstruction)
{
    XString a(static_cast<char const*>(nullptr));
    ASSERT_NE(nullptr, a.Get());
    EXPECT_EQ('\0', a.Get()[0]);
    EXPECT_EQ(0u, a.Length());

    XString b("abc");
    b = static_cast<char const*>(nullptr);
    ASSERT_NE(nullptr, b.Get());
    EXPECT_EQ(0u, b.Length());
    // These pick the char const* overloads, where null stands for the empty text, so an empty
    // string equals null.
    EXPECT_TRUE(b == nullptr);
    EXPECT_FALSE(b != nullptr);

    XString withNul("a\0b", 3);
    EXPECT_EQ(3u, withNul.Length());
    XString copy(withNul);
    EXPECT_EQ(std::string("a\0b", 3), S(copy));
    // Joining goes by the counted lengths, 3 + 3 bytes, and must not stop at a NUL.
    EXPECT_EQ(std::string("a\0ba\0b", 6), S(copy + withNul));
    // A null source wins over the count: the result is empty, not five bytes long.
    copy.Put(nullptr, 5);
    EXPECT_EQ(0u, copy.Length());

    XString self("xyz");
    // The source is the string's own buffer, so the assignment must not free or overwrite it
    // before reading it.
    self = self.Get();
    EXPECT_EQ("xyz", S(self));
    self = self;
    EXPECT_EQ("xyz", S(self));
    self.Resize(1);
    EXPECT_EQ("x", S(self));
}

TEST(XStringTest, ReusedBuffersKeepTextAndTerminator)
{
    // Growth a character at a time, then shorter and longer texts into the
    // same string, some taken from its own buffer.
    XString s;
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        s += static_cast<char>('a' + i % 26);
        expected += static_cast<char>('a' + i % 26);
    }
    // Reading through Get() stops at the first NUL, so this also proves that the terminator
    // follows the last appended character.
    EXPECT_EQ(expected, std::string(s.Get()));
    s = "xy";
    EXPECT_EQ(2u, s.Length());
    EXPECT_STREQ("xy", s.Get());
    // The append must take the two old characters even when making room replaces the buffer they
    // are in.
    s += s;
    EXPECT_STREQ("xyxy", s.Get());
    // The text moves one place left within a single buffer, so the copy has to cope with overlap.
    s = s.Get() + 1;  // a source inside the buffer itself
    EXPECT_STREQ("yxy", s.Get());
    s = XString(std::string(5000, 'q').c_str());
    s = "short";  // a large buffer is not kept for a short text
    EXPECT_STREQ("short", s.Get());
    XString copy(s);
    EXPECT_EQ(5u, copy.Length());
    EXPECT_STREQ("short", copy.Get());
}

TEST(XStringTest, ShortPutsKeepTheBufferAndTheTerminator)
{
    // Every length around the 16-byte block, into strings made by each way
    // a buffer comes about: none yet, exact (counted construction) and with
    // spare room; the source always has 16 readable bytes past its start.
    std::string source(64, '\0');
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>('A' + i % 26);
    // The longest put reads source bytes 1 to 40 and the padded block reads bytes 1 to 16, both
    // well inside the 64 bytes.
    for (uint32_t length = 0; length <= 40; ++length) {
        for (uint32_t start : {0u, 1u, 3u, 15u, 16u, 30u}) {
            XString none;
            XString exact(source.data(), start);
            XString roomy(source.data(), 40);
            // Shrinking keeps the buffer, so this string has room for 40 characters whatever its
            // length.
            roomy.Resize(start);
            for (XString* s : {&none, &exact, &roomy}) {
                // A copy is sized to its text, so from a start of 15 on it has room for the
                // 16-byte block; a smaller one may fall back to PutShort.
                XString padded(*s);
                s->PutShort(source.data() + 1, length);
                // The block brings 16 letters whatever the length: with length 5 the later ones
                // land in the buffer too, and only the terminator written after the copy cuts them
                // off.
                padded.PutShortPadded(source.data() + 1, length);
                std::string expected = source.substr(1, length);
                EXPECT_EQ(length, s->Length());
                EXPECT_EQ(expected, std::string(s->Get()));
                EXPECT_EQ(length, padded.Length());
                EXPECT_EQ(expected, std::string(padded.Get()));
            }
        }
    }
}

TEST(XStringTest, Comparisons)
{
    // As a signed 8-bit value 0xE9 is -23, which is below 'b' at 98.
    XString high("a\xE9");
    EXPECT_LT(high.Compare("ab"), 0);  // bytes above 127 sort before ASCII
    EXPECT_GT(XString("ab").Compare(high), 0);
    EXPECT_LT(high.CompareCI("AB"), 0);
    EXPECT_EQ(0, XString("Hello").CompareCI("hELLO"));
    EXPECT_LT(XString("abc").Compare("abd"), 0);
    EXPECT_GT(XString("abc").Compare("ab"), 0);
    // Only the argument is upper-cased: abc becomes ABC, which matches the string ABC but not the
    // string abc.
    EXPECT_EQ(0, XString("ABC").CompareUC("abc"));
    EXPECT_NE(0, XString("abc").CompareUC("abc"));
    EXPECT_EQ(0, XString("abc").CompareLC("ABC"));
    EXPECT_EQ(0, XString("").Compare(nullptr));

    XString abc("abc");
    EXPECT_EQ(0, abc.StartsWith(""));
    EXPECT_EQ(0, abc.StartsWith("ab"));
    EXPECT_NE(0, XString("ab").StartsWith("abc"));
    // The result is the argument's character minus the string's at the first mismatch, here 1, so
    // its sign is the reverse of Compare's.
    EXPECT_EQ('d' - 'c', abc.StartsWith("abd"));
    EXPECT_EQ(0, abc.StartsWithCI("AB"));
    // Case is ignored for matching only; the difference uses the characters as written, 88 - 97 =
    // -9.
    EXPECT_EQ('X' - 'a', abc.StartsWithCI("X"));
    // The roles are reversed here: the string must be the start of the lower-cased argument.
    EXPECT_EQ(0, XString("ab").IsStartOfLC("ABC"));
    EXPECT_NE(0, XString("abc").IsStartOfLC("AB"));

    EXPECT_EQ(0, abc.EndsWith("bc"));
    EXPECT_EQ(0, abc.EndsWith("abc"));
    // An argument longer than the string cannot be its ending and gives -1.
    EXPECT_EQ(-1, abc.EndsWith("xabc"));
    EXPECT_EQ(0, abc.EndsWith(static_cast<char const*>(nullptr)));
    EXPECT_EQ('x' - 'b', abc.EndsWith("xc"));
    EXPECT_EQ(0, XString("photo.JPG").EndsWithCI(".jpg"));
    EXPECT_NE(0, XString("photo.JPG").EndsWithCI(".png"));

    EXPECT_EQ(2u, XString("abcd").MatchLenCI("ABx"));
    EXPECT_EQ(3u, XString("abcd").MatchLenCI("ABc"));
    EXPECT_EQ(2u, XString("ab").MatchLenCI("ABCD"));
    EXPECT_TRUE(abc == XString("abc"));
    EXPECT_TRUE(abc != "abd");

    XString x("x"), y("Y");
    // As written, 'Y' (89) sorts before 'x' (120); without regard to case y comes after x, so the
    // two compare functions disagree on this pair.
    EXPECT_LT(XString::Compare(&y, &x), 0);
    EXPECT_GT(XString::CompareCI(&y, &x), 0);
}

TEST(XStringTest, SearchAndCharacterClasses)
{
    XString s("hello");
    EXPECT_EQ(s.Get() + 2, s.StrChr('l'));
    EXPECT_EQ(nullptr, s.StrChr('z'));
    EXPECT_EQ(s.Get() + 3, s.StrStr("lo"));
    EXPECT_EQ(nullptr, s.StrStr(nullptr));
    EXPECT_EQ(1u, s.CharPos('e'));
    // An absent character gives the length, 5, so callers test against Length() and not against a
    // negative value.
    EXPECT_EQ(5u, s.CharPos('z'));

    EXPECT_TRUE(XString("").ContainsOnly("ab"));
    EXPECT_TRUE(XString("abba").ContainsOnly("ab"));
    EXPECT_FALSE(XString("abc").ContainsOnly("ab"));
    // The bounds are signed character values: -128 to -1 covers the bytes 128 to 255.
    EXPECT_TRUE(XString("a\xE9").ContainsRange(-128, -1));
    EXPECT_FALSE(XString("abc").ContainsRange(-128, 31));

    // The empty text passes every test. A second point fails them all, a leading minus passes only
    // IsRealReal, and a plus sign passes none. The grade test takes 100000 but not 100000.5.
    struct Case {
        char const* text;
        bool integer, real, realReal, grade;
    } cases[] = {
        {"", true, true, true, true},
        {".", false, true, true, true},
        {"123", true, true, true, true},
        {"1.5", false, true, true, true},
        {"1.2.3", false, false, false, false},
        {"-1.5", false, false, true, false},
        {"+1", false, false, false, false},
        {"100000", true, true, true, true},
        {"100000.5", false, true, true, false},
        {"12a", false, false, false, false},
    };
    for (auto const& c : cases) {
        XString t(c.text);
        EXPECT_EQ(c.integer, t.IsInteger()) << c.text;
        EXPECT_EQ(c.real, t.IsReal()) << c.text;
        EXPECT_EQ(c.real, t.IsPositiveReal()) << c.text;
        EXPECT_EQ(c.realReal, t.IsRealReal()) << c.text;
        EXPECT_EQ(c.grade, t.IsValidGrdScore()) << c.text;
    }
}

TEST(XStringTest, NumberConversionIsClamped32BitAtoi)
{
    // Blanks are skipped, one sign is taken and reading stops at the first non-digit. Values out
    // of range stop at the nearest 32-bit limit instead of wrapping.
    struct Case {
        char const* text;
        int32_t value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"  \t-42xyz", -42},
        {"+17", 17},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"5000000000", 2147483647},
        {"-2147483648", INT32_MIN},
        {"-99999999999999999999", INT32_MIN},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.value, XString(c.text).ToInteger()) << c.text;
        // The 64-bit form has the same limits: 5000000000 also gives 2147483647.
        EXPECT_EQ(int64_t(c.value), XString(c.text).ToInt64()) << c.text;
    }
    EXPECT_DOUBLE_EQ(2.5, XString("2.5abc").ToDouble());
    EXPECT_FLOAT_EQ(0.1f, XString("0.1").ToFloat());
    EXPECT_EQ(0.0, XString("x").ToDouble());
}

TEST(XStringTest, CaseTrimAndPadding)
{
    XString s("Abc\xE9z");
    EXPECT_EQ("ABC\xE9Z", S(s.GetUpper()));
    EXPECT_EQ("Abc\xE9z", S(s));  // the copy, not the string, changed
    EXPECT_EQ("abc\xE9z", S(s.ToLower()));

    struct Case {
        char const* text;
        char const* trimmed;
    } trims[] = {{"  ", ""}, {"", ""}, {" \t\r\na b\v\f ", "a b"}, {"x", "x"}};
    for (auto const& c : trims) {
        XString t(c.text);
        EXPECT_EQ(c.trimmed, S(t.Trim())) << c.text;
    }

    XString p("ab");
    EXPECT_EQ("ab   ", S(p.Pad(5)));
    // Padding never shortens: the edits work in place, so p already has five characters and stays
    // as it is.
    EXPECT_EQ("ab   ", S(p.Pad(2)));
    EXPECT_EQ("ab", S(p.LimitLen(2)));
    EXPECT_EQ("a", S(p.LimitLen(1)));
    EXPECT_EQ("****", S(XString("pass").Mask()));
}

TEST(XStringTest, CharacterEdits)
{
    EXPECT_EQ("a-b-c", S(XString("a b c").ReplaceChar(' ', '-')));
    EXPECT_EQ("a<>b<>", S(XString("a,b,").ReplaceChar(',', XString("<>"))));
    EXPECT_EQ("ab", S(XString("a,b").ReplaceChar(',', XString(""))));
    EXPECT_EQ("hll", S(XString("hello").RemoveChars("eo")));
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ("ab", S(XString("a\x01\x1F" "b").RemoveCharsInRange(0, 31)));
    EXPECT_EQ("ab", S(XString("a\xE9" "b").RemoveCharsInRange(-128, -1)));
    EXPECT_EQ("abc  ", S(XString("  abc  ").RemoveLeadingChars(" ")));
    EXPECT_EQ("  abc", S(XString("  abc  ").RemoveTrailingChars(" ")));
    EXPECT_EQ("", S(XString("   ").RemoveTrailingChars(" ")));
    EXPECT_EQ("", S(XString("   ").RemoveLeadingChars(" ")));
    XString self("abc");
    // The set is the string being edited, so it must act as if unchanged until the last character
    // is tested.
    EXPECT_EQ("", S(self.RemoveChars(self)));
    self = "abab";
    EXPECT_EQ("", S(self.RemoveStr(self)));
}

TEST(XStringTest, RemoveAndReplaceSubstrings)
{
    // Removal also catches matches that an earlier removal creates: aabb loses its middle ab, and
    // the remaining a and b join into another. The leftmost match goes first, so ababa without aba
    // leaves ba.
    struct Case {
        char const* text;
        char const* find;
        char const* removed;
    } removes[] = {
        {"aabb", "ab", ""},
        {"xaabbx", "ab", "xx"},
        {"abcabc", "bc", "aa"},
        {"abc", "", "abc"},
        {"ababa", "aba", "ba"},
        {"", "a", ""},
    };
    for (auto const& c : removes) {
        XString t(c.text);
        EXPECT_EQ(c.removed, S(t.RemoveStr(c.find))) << c.text << " - " << c.find;
    }

    // Inserted text is not searched again; otherwise replacing x by xyx would never end.
    struct Rep {
        char const* text;
        char const* find;
        char const* with;
        char const* result;
    } replaces[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "", "x", "abc"},
        {"a.b.c", ".", "", "abc"},
        {"one two one", "one", "1", "1 two 1"},
        {"xx", "x", "xyx", "xyxxyx"},
        {"abc", "zz", "y", "abc"},
    };
    for (auto const& c : replaces) {
        XString t(c.text);
        EXPECT_EQ(c.result, S(t.ReplaceStr(c.find, c.with))) << c.text;
    }
}

TEST(XStringTest, AppendInsertAndSubstrings)
{
    XString s("ab");
    s += s;
    EXPECT_EQ("abab", S(s));
    s += s.Get() + 2;  // a pointer into the string's own buffer
    EXPECT_EQ("ababab", S(s));
    s += static_cast<char const*>(nullptr);
    EXPECT_EQ("ababab", S(s));

    // A position past the end appends.
    EXPECT_EQ("abX", S(XString("ab").InsertAt("X", 99)));
    EXPECT_EQ("Xab", S(XString("ab").InsertAt("X", 0)));
    EXPECT_EQ("aXb", S(XString("ab").InsertAt("X", 1)));

    XString t("abcdef");
    // The start is included and the end is not, so 2 to 4 gives two characters; an end past the
    // text is cut to its length.
    EXPECT_EQ("cd", S(t.FromPosToPos(2, 4)));
    EXPECT_EQ("cdef", S(t.FromPosToPos(2, 99)));
    EXPECT_EQ("", S(t.FromPosToPos(4, 2)));
    EXPECT_EQ("", S(t.FromPosToEnd(6)));
    EXPECT_EQ("ef", S(t.FromPosToEnd(4)));
    EXPECT_EQ("abc", S(t.UpToPos(3)));
    EXPECT_EQ("abcdef", S(t.UpToPos(99)));

    XString q("a\"b");
    // Quoting adds one mark at each end and leaves marks inside the text as they are.
    EXPECT_EQ("\"a\"b\"", S(q.ToQuoted()));
    EXPECT_EQ("'a\"b'", S(q.ToSingleQuoted()));
}

TEST(XStringTest, PrintFHonoursTheLimit)
{
    XString s("old");
    // A limit of 0 still replaces the old text, with the empty one.
    EXPECT_EQ("", S(s.PrintF(0, "%d", 12345)));
    EXPECT_EQ("123", S(s.PrintF(3, "%d", 12345)));
    EXPECT_EQ("12345 x", S(s.PrintF(100, "%d %s", 12345, "x")));
    EXPECT_EQ(7u, s.Length());
}

TEST(XStringTest, DeleteArrayEmptiesTheVector)
{
    XVector v(2, nullptr);
    // The vector holds bare pointers that DeleteArray deletes, so each string has to come from
    // new.
    v.Append(new XString("a"));
    v.Append(new XString("b"));
    v.Append(new XString("c"));
    XString::DeleteArray(v);  // the sanitizer build reports a leak otherwise
    EXPECT_EQ(0u, v.Count());
}
