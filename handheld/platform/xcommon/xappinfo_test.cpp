/*
 * Checks what XAppInfo::Init derives from the short name and first year. The expected year is cut
 * from __DATE__ at index 7; a first year equal to it gives one year, not a range.
 */
#include <gtest/gtest.h>

#include <string>

#include "xappbuildid.h"
#include "xappinfo.h"

TEST(HandheldAppInfo, BuildIdentity)
{
    XAppInfo::s_shortName = "Quorvel";
    XAppInfo::Init(XString("2003"));
    EXPECT_STREQ(XAppInfoBuildID().Get(), "HSL_Quorvel");
    EXPECT_FALSE(XAppInfo::s_buildDate.IsNull());
    std::string year(XAppInfo::s_buildDate.ToString(XString("YYYY")).Get());
    EXPECT_EQ(std::string(__DATE__).substr(7), year);
    EXPECT_EQ(std::string(XAppInfo::s_copyright.Get()), "Copyright (c) 2003-" + year + ". All rights reserved.");
    XAppInfo::InitCopyright(XString(year.c_str()));
    EXPECT_EQ(std::string(XAppInfo::s_copyright.Get()), "Copyright (c) " + year + ". All rights reserved.");
}
