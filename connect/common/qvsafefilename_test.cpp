/*
 * Checks by a table that each name becomes a single folder entry and that ordinary names pass
 * unchanged.
 */
#include "qvsafefilename.h"

#include <gtest/gtest.h>

#include <string>

TEST(QVSafeFileNameTest, NamesOneEntryOfTheFolder)
{
    struct Case {
        std::string in;
        std::string out;
    } const cases[] = {
        {"Lincoln High", "Lincoln High"}, {"", "_"},           {".", "_"},       {"..", "_."},
        {"../etc", "_._etc"},             {"a/b", "a_b"},      {"/", "_"},       {".hidden", "_hidden"},
        {"St. Mary's", "St. Mary's"},     {"x.", "x."},        {std::string("a\0b", 3), "a_b"},
    };
    for (Case const& c : cases) {
        // The length is passed and compared too, so the NUL inside "a\0b" doesn't end the text
        // early.
        XString const name(c.in.data(), static_cast<uint32_t>(c.in.size()));
        XString const safe = QVSafeFileName(name);
        EXPECT_EQ(c.out, std::string(safe.Get(), safe.Length())) << c.in;
    }
}
