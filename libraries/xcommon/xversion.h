// XVersion: a four-part version number packed into one 32-bit word (major
// bits 31-27, minor 26-22, revision 21-16, build 15-0). Versions order as the
// packed unsigned values, so by major, minor, revision and build.
// Returned strings belong to the caller.
#pragma once

#include <cstdint>
#include <type_traits>

#include "xstring.h"

class XVersion {
public:
    XVersion() : m_version(0) {}
    // From the packed value. A template so that XVersion(0) is the packed
    // value 0 and not a null text.
    template <typename T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
    XVersion(T packed) : m_version(static_cast<uint32_t>(packed)) {}
    XVersion(char const* text) : m_version(VersionStringToInt(text)) {}
    XVersion(XVersion const& other) = default;
    XVersion& operator=(XVersion const& other) = default;

    uint32_t Get() const { return m_version; }
    uint32_t ToInt() const { return m_version; }

    void FromString(char const* text) { m_version = VersionStringToInt(text); }
    void FromVersionParts(uint32_t major, uint32_t minor, uint32_t revision, uint32_t build)
    {
        m_version = VersionPartsToInt(major, minor, revision, build);
    }
    void ToVersionParts(uint32_t& major, uint32_t& minor, uint32_t& revision, uint32_t& build) const
    {
        VersionPartsFromInt(m_version, major, minor, revision, build);
    }

    // major << 27 (not masked), minor & 31, revision & 63, build & 0xFFFF.
    static uint32_t VersionPartsToInt(uint32_t major, uint32_t minor, uint32_t revision, uint32_t build);
    static void VersionPartsFromInt(uint32_t packed, uint32_t& major, uint32_t& minor, uint32_t& revision,
                                    uint32_t& build);
    // "7.6.5.0" -> 0x39850000; missing parts are 0, a part is read like atoi
    // ("7.6b2" is 7.6.0.0), parts beyond four are ignored.
    static uint32_t VersionStringToInt(char const* text);

    bool operator==(XVersion const& o) const { return m_version == o.m_version; }
    bool operator!=(XVersion const& o) const { return m_version != o.m_version; }
    bool operator<(XVersion const& o) const { return m_version < o.m_version; }
    bool operator<=(XVersion const& o) const { return m_version <= o.m_version; }
    bool operator>(XVersion const& o) const { return m_version > o.m_version; }
    bool operator>=(XVersion const& o) const { return m_version >= o.m_version; }
    // -1, 0 or 1 on two XVersion pointers (for XVector).
    static int Compare(void const* a, void const* b);

    // The first parts (at most 4) joined by "."; 0 parts give "".
    XString ToString(int parts) const;
    // "7.6" when the revision is 0, else "7.6.5"; the build is never shown.
    XString ToPrettyString() const;

private:
    uint32_t m_version;
};
