/*
 * Expands the table list macro into one static array and reads it by position or tag.
 */
#include "qvdbschooltables.h"

#include <cstring>

// The layout word is pasted into a macro name, so a row with Fixed gets true and one with Variable
// false.
#define QVDB_SCHOOL_TABLE_INFO_(tag, table, record, layout, strings, bytes)                       \
    {#tag, #table, #record, QVDB_SCHOOL_TABLE_FIXED_##layout, strings, bytes},
#define QVDB_SCHOOL_TABLE_FIXED_Variable false
#define QVDB_SCHOOL_TABLE_FIXED_Fixed true

QVDBSchoolTableInfo const QVDBSchoolTables::s_list[] = {QVDB_SCHOOL_TABLES(QVDB_SCHOOL_TABLE_INFO_)};

QVDBSchoolTableInfo const* QVDBSchoolTables::Get(uint32_t i)
{
    // Stops the build when a row is added without changing kCount.
    static_assert(sizeof(s_list) / sizeof(s_list[0]) == kCount, "a school database has 76 tables");
    return i < kCount ? &s_list[i] : nullptr;
}

int32_t QVDBSchoolTables::IndexOfTag(char const* tag)
{
    if (tag == nullptr)
        return -1;
    for (uint32_t i = 0; i < kCount; ++i)
        if (std::strcmp(s_list[i].tag, tag) == 0)
            return static_cast<int32_t>(i);
    return -1;
}
