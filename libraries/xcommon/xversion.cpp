/*
 * Packs four-part version numbers into one 32-bit word and turns them to and from text. Output
 * unpacks the stored word again, so the bit layout fixes the range of each part.
 */
#include "xversion.h"

#include <cstdio>
#include <cstring>

#include "xstrutil.h"

uint32_t XVersion::VersionPartsToInt(uint32_t major, uint32_t minor, uint32_t revision, uint32_t build)
{
    // The masks stop an oversized part from spilling into its neighbour: a minor of 32 becomes 0
    // instead of adding 1 to major.
    return (major << 27) | ((minor & 31u) << 22) | ((revision & 63u) << 16) | (build & 0xFFFFu);
}

void XVersion::VersionPartsFromInt(uint32_t packed, uint32_t& major, uint32_t& minor, uint32_t& revision,
                                   uint32_t& build)
{
    major = packed >> 27;
    minor = (packed >> 22) & 31u;
    revision = (packed >> 16) & 63u;
    build = packed & 0xFFFFu;
}

uint32_t XVersion::VersionStringToInt(char const* text)
{
    uint32_t parts[4] = {0, 0, 0, 0};
    char const* p = text ? text : "";
    for (uint32_t& part : parts) {
        if (*p == '\0')
            break;
        part = static_cast<uint32_t>(XAtoI(p));
        char const* point = std::strchr(p, '.');
        // Without a further point p lands on the terminator and the next pass stops, so "7.6"
        // leaves the last two parts 0.
        p = point ? point + 1 : p + std::strlen(p);
    }
    return VersionPartsToInt(parts[0], parts[1], parts[2], parts[3]);
}

int XVersion::Compare(void const* a, void const* b)
{
    uint32_t x = static_cast<XVersion const*>(a)->m_version;
    uint32_t y = static_cast<XVersion const*>(b)->m_version;
    // A plain subtraction could wrap: 0xF8000000 - 0x08000000 is negative as an int.
    return x < y ? -1 : (x > y ? 1 : 0);
}

XString XVersion::ToString(int parts) const
{
    uint32_t values[4];
    ToVersionParts(values[0], values[1], values[2], values[3]);
    // values has four entries; a count of zero or less skips the loop.
    if (parts > 4)
        parts = 4;
    XString out;
    for (int i = 0; i < parts; ++i) {
        if (i > 0)
            out += ".";
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(values[i]));
        out += buffer;
    }
    return out;
}

XString XVersion::ToPrettyString() const
{
    uint32_t major, minor, revision, build;
    ToVersionParts(major, minor, revision, build);
    return ToString(revision == 0 ? 2 : 3);
}
