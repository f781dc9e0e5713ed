// Wrapping text into lines of a width.

#include "xuiwrap.h"

#include <cstring>

#include "wcegdi.h"
#include "xuitext.h"
#include "xuiwindow.h"

namespace {

// Cuts a text into lines in two steps: running widths are measured once with a window's font, then
// the text is walked with those widths alone, without a DC. Each extent counts from the start of
// the text, so the width of any stretch is the difference of two extents, and wrapping to another
// room needs no new measuring.
bool IsBreak(char c)
{
    return c == ' ' || c == ',' || c == '-';
}

}  // namespace

void XUIWrapLines(char const* text, int32_t n, int32_t const* extents, int32_t room,
                  std::vector<XUIWrappedLine>& lines)
{
    lines.clear();
    int32_t start = 0;
    int32_t textLine = 0;
    auto widthOf = [&](int32_t from, int32_t end) {  // characters from .. end - 1
        if (end <= from)
            return 0;
        // With extents 10, 20, 30, the characters 1 to 2 are 30 - 10 = 20 wide.
        return extents[end - 1] - (from > 0 ? extents[from - 1] : 0);
    };
    while (start < n) {
        int32_t i = start;
        int32_t breakAt = -1;
        while (i < n && text[i] != '\n' && text[i] != '\r' && widthOf(start, i + 1) < room) {
            if (IsBreak(text[i]))
                breakAt = i;
            ++i;
        }
        bool const lineEnd = i < n && (text[i] == '\n' || text[i] == '\r');
        int32_t end = i;
        int32_t next = i;
        if (!lineEnd && i < n) {
            // A space that begins the line is no break, since ending there would give an empty
            // line; the line is then cut at i.
            if (breakAt >= start && text[breakAt] == ' ' && breakAt > start) {
                end = breakAt;
                next = breakAt + 1;
            } else if (breakAt >= start && text[breakAt] != ' ') {
                end = next = breakAt + 1;
            } else if (i == start) {
                end = next = start + 1;  // too narrow for even one character
            }
        }
        lines.push_back(XUIWrappedLine{start, end - start, widthOf(start, end), textLine});
        if (lineEnd) {
            // A line end that closes the text adds no empty line after it, as start then equals n.
            next = i + (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n' ? 2 : 1);
            ++textLine;
        }
        start = next;
    }
}

void XUIPartialExtents(XUIWindow* measurer, char const* text, int32_t n, std::vector<int32_t>& extents)
{
    extents.clear();
    if (text == nullptr)
        return;
    int32_t const total = n < 0 ? int32_t(std::strlen(text)) : n;
    // Only a DC opened here is closed at the end; one the caller had open stays open.
    bool const own = measurer->DC() == nullptr && measurer->BeginMeasure();
    if (measurer->DC() == nullptr)
        return;
    extents.resize(size_t(total));
    int32_t offset = 0;
    constexpr int32_t kChunk = 1000;
    for (int32_t from = 0; from < total; from += kChunk) {
        int32_t units = 0;
        WCHAR const* wide = XUIToWide(text + from, total - from < kChunk ? total - from : kChunk, &units);
        SIZE size{0, 0};
        GetTextExtentExPoint(measurer->DC(), wide, units, 0, nullptr, &extents[size_t(from)], &size);
        // Widths start from 0 again in each chunk; if the first chunk is 7000 wide, a first
        // character of 7 in the next becomes 7007.
        for (int32_t k = 0; k < units; ++k)
            extents[size_t(from + k)] += offset;
        offset = units > 0 ? extents[size_t(from + units - 1)] : offset;
        if (units < (total - from < kChunk ? total - from : kChunk)) {  // a NUL cut the text
            extents.resize(size_t(from + units));
            break;
        }
    }
    if (own)
        measurer->EndMeasure();
}
