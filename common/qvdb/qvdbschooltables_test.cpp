/*
 * Checks the school table list as data: its length and ends, some sample rows in full, and the
 * rules its tags and sizes keep. The position IndexOfTag returns is fed back into Get, so the two
 * lookups must agree.
 */
#include "qvdbschooltables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Accepts exactly four capitals from A to Z: TYLK passes, stud and CON do not.
bool IsTagPart(std::string const& s)
{
    if (s.size() != 4)
        return false;
    for (char c : s)
        if (c < 'A' || c > 'Z')
            return false;
    return true;
}

TEST(QVDBSchoolTables, ListHoldsTheSeventySixTablesInOrder)
{
    EXPECT_EQ(76u, uint32_t(QVDBSchoolTables::kCount));
    EXPECT_EQ(nullptr, QVDBSchoolTables::Get(76));
    EXPECT_STREQ("ATTC", QVDBSchoolTables::Get(0)->tag);
    EXPECT_STREQ("STUD_TSCH", QVDBSchoolTables::Get(75)->tag);

    // Positions count from 0 in row order, so a row inserted in the list shifts the expected
    // position of each sample behind it.
    struct {
        char const* tag;
        int32_t position;
        char const* table;
        char const* record;
        bool fixed;
        uint32_t strings, bytes;
    } const rows[] = {
        {"CDIN", 8, "QVDBCndInTable", "QVDBCndIn", false, 26, 68},
        {"CDIN_TYLK", 12, "XDBOwnedRecordTable", "XDBOwnedRecord", true, 0, 12},
        {"CON_TYPE", 22, "XDBLookupRecTable", "XDBLookupRec", false, 5, 12},
        {"STAF", 37, "QVDBStaffTable", "QVDBStaff", false, 18, 52},
        {"STUD", 38, "QVDBStudentTable", "QVDBStudent", false, 21, 96},
        {"STUD_ADTM", 59, "QVDBStudentAttTable", "QVDBStudentAtt", true, 0, 44},
        {"STUD_LICP", 73, "XDBOwnedStringTable", "XDBOwnedString", false, 1, 8},
    };
    for (auto const& r : rows) {
        SCOPED_TRACE(r.tag);
        // This must be an ASSERT: a tag not found gives -1, which Get answers with null, and the
        // lines below dereference info.
        ASSERT_EQ(r.position, QVDBSchoolTables::IndexOfTag(r.tag));
        QVDBSchoolTableInfo const* info = QVDBSchoolTables::Get(uint32_t(r.position));
        EXPECT_STREQ(r.table, info->tableClass);
        EXPECT_STREQ(r.record, info->recordClass);
        EXPECT_EQ(r.fixed, info->fixed);
        EXPECT_EQ(r.strings, info->strings);
        EXPECT_EQ(r.bytes, info->bytes);
    }
    EXPECT_EQ(-1, QVDBSchoolTables::IndexOfTag("stud"));
    EXPECT_EQ(-1, QVDBSchoolTables::IndexOfTag("IFIL")); // desktop-only
    EXPECT_EQ(-1, QVDBSchoolTables::IndexOfTag(nullptr));
}

// Tags are unique; a sub-table's tag is its main table's tag, "_" and four
// letters; CON_TYPE is the one tag that starts with three letters.
TEST(QVDBSchoolTables, TagsFollowTheNamingRule)
{
    std::set<std::string> seen;
    for (uint32_t i = 0; i < QVDBSchoolTables::kCount; ++i) {
        QVDBSchoolTableInfo const* info = QVDBSchoolTables::Get(i);
        std::string const tag = info->tag;
        SCOPED_TRACE(tag);
        // The second member of insert's result is false when the tag was already in the set.
        EXPECT_TRUE(seen.insert(tag).second);
        EXPECT_TRUE(info->bytes >= 8 && info->bytes % 4 == 0);
        if (info->fixed) {
            EXPECT_EQ(0u, info->strings);
        }
        // CON_TYPE would fail below, as CON is not a tag in the list.
        if (tag == "CON_TYPE")
            continue;
        // Cutting at the last underscore splits STAF_CONT_ADDR into STAF_CONT, which must be a
        // listed tag itself, and ADDR.
        size_t const cut = tag.rfind('_');
        if (cut == std::string::npos) {
            EXPECT_TRUE(IsTagPart(tag));
            continue;
        }
        EXPECT_TRUE(IsTagPart(tag.substr(cut + 1)));
        EXPECT_GE(QVDBSchoolTables::IndexOfTag(tag.substr(0, cut).c_str()), 0);
    }
}

} // namespace
