#pragma once
// The toolkit's line-wrapping step, shared by the popup text and the draw
// area: a text is cut into lines that fit a width, measured once through its
// partial extents.
//
// A line takes characters while the width from the line's start stays below
// the room, remembering the last " ", "," or "-" taken as a break, and stops
// before a carriage return or line feed. A line that stops inside the text
// at a break ends there: a space is dropped (the next line starts after it),
// "," and "-" stay at the line's end. A line feed, or a carriage return with
// an optional line feed, ends a text line. Every line takes at least one
// character, so a character wider than the room, or a room of 0 or less,
// still gives one line per character and the walk always ends.

#include <cstdint>
#include <vector>

class XUIWindow;

struct XUIWrappedLine {
    int32_t start;     // byte offset of the line's first character
    int32_t length;    // bytes in the line
    int32_t width;     // pixels of the line's characters
    int32_t textLine;  // the text line (counting CR and LF only) it belongs to
};

// extents[i] is the width of the first i + 1 characters of the text (the
// partial extents of n characters). Replaces lines.
void XUIWrapLines(char const* text, int32_t n, int32_t const* extents, int32_t room,
                  std::vector<XUIWrappedLine>& lines);

// The partial extents of the first n characters of text (n < 0: all) in the
// measurer's font, one measuring call per 1,000 characters; empty when the
// measurer has no window.
void XUIPartialExtents(XUIWindow* measurer, char const* text, int32_t n, std::vector<int32_t>& extents);
