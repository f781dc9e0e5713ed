/*
 * Checks the packed layout of XVersion against fixed constants, then its order, text output and
 * three-way comparison. Each text case runs through both the static parser and the constructor, so
 * the two can't drift apart.
 */
#include "xversion.h"

#include <gtest/gtest.h>

#include "xvector.h"

TEST(XVersionTest, PackingFromText)
{
    struct Case {
        char const* text;
        uint32_t packed;
    } cases[] = {
        {"7.6.5.0", 0x39850000u}, {"1.1.0.1", 0x08400001u}, {"7.6", 0x39800000u}, {"", 0u},
        {"7.6b2", 0x39800000u},   {"1.2.3.4.5", XVersion::VersionPartsToInt(1, 2, 3, 4)},
        {"x.2", 0x00800000u},     {"31.31.63.65535", 0xFFFFFFFFu},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.packed, XVersion::VersionStringToInt(c.text)) << c.text;
        EXPECT_EQ(c.packed, XVersion(c.text).Get()) << c.text;
    }
    EXPECT_EQ(0u, XVersion(static_cast<char const*>(nullptr)).Get());
    EXPECT_EQ(0u, XVersion().Get());
    EXPECT_EQ(0u, XVersion(0).Get());
    // The minor part is masked, the major part is not.
    EXPECT_EQ(XVersion::VersionPartsToInt(1, 0, 0, 0), XVersion::VersionPartsToInt(33, 32, 64, 65536));
}

TEST(XVersionTest, OrderAndText)
{
    // The packed values are 0x0A800000 and 0x0A7FFFFF, direct neighbours: even the largest lower
    // parts can't reach the next minor.
    EXPECT_GT(XVersion("1.10.0.0"), XVersion("1.9.63.65535"));
    EXPECT_LT(XVersion("1.9"), XVersion("2.0"));
    EXPECT_GT(XVersion("31.0"), XVersion("30.31.63.65535"));  // top bit set: unsigned order
    EXPECT_EQ(XVersion("1.2.3.4"), XVersion(XVersion::VersionPartsToInt(1, 2, 3, 4)));

    XVersion v("7.6.5.0");
    EXPECT_STREQ("7.6.5.0", v.ToString(4).Get());
    EXPECT_STREQ("7.6", v.ToString(2).Get());
    EXPECT_STREQ("", v.ToString(0).Get());
    EXPECT_STREQ("7.6.5", v.ToPrettyString().Get());
    EXPECT_STREQ("7.6", XVersion("7.6.0.12").ToPrettyString().Get());

    uint32_t a, b, c, d;
    XVersion("3.4.5.6").ToVersionParts(a, b, c, d);
    EXPECT_EQ(3u, a);
    EXPECT_EQ(4u, b);
    EXPECT_EQ(5u, c);
    EXPECT_EQ(6u, d);

    XVersion low("1.0"), high("2.0");
    EXPECT_EQ(-1, XVersion::Compare(&low, &high));
    EXPECT_EQ(1, XVersion::Compare(&high, &low));
    EXPECT_EQ(0, XVersion::Compare(&low, &low));
}
