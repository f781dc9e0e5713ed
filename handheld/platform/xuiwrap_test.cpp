// The line-wrapping step: breaks, kept and dropped characters, line ends,
// and rooms too narrow for one character.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "xuiwrap.h"

namespace {

// Every character 10 pixels wide.
std::vector<std::string> Wrap(char const* text, int32_t room, std::vector<int32_t>* textLines = nullptr)
{
    int32_t const n = int32_t(std::strlen(text));
    std::vector<int32_t> extents;
    for (int32_t i = 0; i < n; ++i)
        extents.push_back(10 * (i + 1));
    std::vector<XUIWrappedLine> lines;
    XUIWrapLines(text, n, extents.data(), room, lines);
    std::vector<std::string> out;
    for (XUIWrappedLine const& line : lines) {
        out.emplace_back(text + line.start, size_t(line.length));
        // Holds for lines after the first only if the extent before the line's start is
        // subtracted.
        EXPECT_EQ(line.width, 10 * line.length);
        if (textLines != nullptr)
            textLines->push_back(line.textLine);
    }
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(XUIWrapLines, BreaksKeepCommasAndHyphensAndDropSpaces)
{
    // In "ab cd ef" at 55, "ab cd" takes 50 and the second space would make 60. That space was not
    // taken, so it is no break: the line goes back to the first space, and "cd ef" follows.
    struct Case {
        char const* text;
        int32_t room;
        Lines expected;
    } const cases[] = {
        {"Smith, John", 110, {"Smith,", "John"}},  // the whole text is not below the room
        {"Smith, John", 111, {"Smith, John"}},
        {"Smith-Jones", 110, {"Smith-", "Jones"}},
        {"abcdef", 35, {"abc", "def"}},            // no break: cut where it stops fitting
        {"ab cd ef", 55, {"ab", "cd ef"}},
        {"", 50, {}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Wrap(c.text, c.room), c.expected) << c.text << " " << c.room;
}

TEST(XUIWrapLines, LineEndsStartNewTextLines)
{
    std::vector<int32_t> textLines;
    // The room is never reached, so only line ends cut the text.
    EXPECT_EQ(Wrap("ab\r\ncd\ref\ngh", 1000, &textLines), (Lines{"ab", "cd", "ef", "gh"}));
    EXPECT_EQ(textLines, (std::vector<int32_t>{0, 1, 2, 3}));
    textLines.clear();
    // "ab" and "cd" come from one text line and share number 0; the second line feed yields an
    // empty line numbered 1.
    EXPECT_EQ(Wrap("abcd\n\nx", 25, &textLines), (Lines{"ab", "cd", "", "x"}));
    EXPECT_EQ(textLines, (std::vector<int32_t>{0, 0, 1, 2}));
}

TEST(XUIWrapLines, EveryLineTakesAtLeastOneCharacter)
{
    EXPECT_EQ(Wrap("WWW", 5), (Lines{"W", "W", "W"}));
    // Nothing is taken before the scan stops, so the space is not remembered as a break and gets a
    // line of its own instead of being dropped.
    EXPECT_EQ(Wrap("a b", 0), (Lines{"a", " ", "b"}));
    EXPECT_EQ(Wrap("ab", -20), (Lines{"a", "b"}));
}
