/*
 * Tests the school folder rule from both sides: a refused ID must fail in all three functions, and
 * lookalikes must pass.
 */
#include "qvdbschoolfolder.h"

#include <gtest/gtest.h>

#include "xexception.h"

namespace {

TEST(QVDBSchoolFolder, RefusesIDsThatNameAnythingButOneSubFolder)
{
    // The explicit lengths carry the NUL into the ID: S1, NUL and x make 4 characters.
    XString const refused[] = {XString(""), XString("."), XString(".."), XString("a/b"), XString("/"),
                               XString("../x"), XString("S1\0x", 4), XString("\0", 1)};
    for (XString const& id : refused) {
        SCOPED_TRACE(id.Get());
        EXPECT_FALSE(QVDBSchoolFolder::IsValidID(id));
        EXPECT_THROW(QVDBSchoolFolder::CheckID(id), XException);
        EXPECT_THROW(QVDBSchoolFolder::Spec(XFileSpec("/tmp/district/"), id), XException);
    }
    // Only the whole names "." and ".." are refused, so dots elsewhere pass.
    char const* const accepted[] = {"S1", "...", ".hidden", "a.b", "..a", "High School #2"};
    for (char const* id : accepted) {
        SCOPED_TRACE(id);
        EXPECT_NO_THROW(QVDBSchoolFolder::CheckID(XString(id)));
    }
    EXPECT_STREQ("/tmp/district/S1/", QVDBSchoolFolder::Spec(XFileSpec("/tmp/district/"), XString("S1")).Path());
}

} // namespace
