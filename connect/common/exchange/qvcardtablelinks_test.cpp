/*
 * Checks the link rows of the card data exchange against the school tables and against the update
 * switches. Rows are read through GetLinkRow by an index that starts at 0. The first test proves
 * that rows and tables match one to one, the second pins the place and title of chosen rows, and
 * the third closes one switch at a time and compares the tags whose gates shut. The tests share no
 * state, so they can run in any order.
 */
#include "qvcarddataexchange.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "qvcardupdateprefs.h"
#include "qvdbschooltables.h"

namespace {

using Row = QVCardDataExchange::LinkRow;

// Counts the rows per tag. A row with an unknown tag fails at IndexOfTag, a table without a row
// fails in the last loop with a count of 0, and a table with two rows fails there with 2.
TEST(QVCardTableLinks, NameEachSchoolTableOnce)
{
    std::map<std::string, int> seen;
    for (uint32_t i = 0; i < QVCardDataExchange::kLinkCount; i++) {
        Row const* row = QVCardDataExchange::GetLinkRow(i);
        // Ends the test at once, because the lines below read through the pointer and build a
        // std::string from the tag.
        ASSERT_NE(nullptr, row);
        ASSERT_NE(nullptr, row->tag) << i;
        ASSERT_NE(nullptr, row->title) << i;
        EXPECT_NE(nullptr, row->routine) << i;
        EXPECT_GE(QVDBSchoolTables::IndexOfTag(row->tag), 0) << row->tag;
        seen[row->tag]++;
    }
    // The index just past the last row must give null, which ties kLinkCount to the real end of
    // the list.
    EXPECT_EQ(nullptr, QVCardDataExchange::GetLinkRow(QVCardDataExchange::kLinkCount));
    // Must stay ahead of the loop below: seen[...] inserts a zero entry for a tag it lacks, so a
    // later size check would count missing tables as present.
    EXPECT_EQ(size_t(QVDBSchoolTables::kCount), seen.size());
    for (uint32_t i = 0; i < QVDBSchoolTables::kCount; i++)
        EXPECT_EQ(1, seen[QVDBSchoolTables::Get(i)->tag]) << QVDBSchoolTables::Get(i)->tag;
}

// Where the list's order and titles differ from the tables' own order.
TEST(QVCardTableLinks, KeepTheirOrderAndTitles)
{
    struct {
        // Counted from 1, unlike the index of GetLinkRow: link 72 is read as row 71.
        uint32_t link;
        char const* title;
        char const* tag;
    } const cases[] = {
        {1, "Attendance Codes", "ATTC"},    {3, "Bell Schedules", "BELT"},  {4, "Bell Schedules", "BELL"},
        {6, "Calendars", "CALE"},           {7, "Calendars", "CDAT"},       {12, "Conduct Incidents", "CDIN_TYPE"},
        {13, "Conduct Incidents", "CDIN_TYLK"}, {22, "Conduct Outcomes", "CDOU_TYPE"},
        {35, "Days", "ROTD"},               {44, "Staff Demographics", "STAF_CUST"},
        {53, "Student Grades", "STUD_BSCR"}, {58, "Fee Accounts", "FEAC"}, {68, "Students", "STUD"},
        {72, "Tumbles", "TUMP"},            {73, "Tumbles", "TUMB"},        {76, "Student Aggregate", "STUD_AGGR"},
    };
    for (auto const& c : cases) {
        Row const* row = QVCardDataExchange::GetLinkRow(c.link - 1);
        ASSERT_NE(nullptr, row);
        EXPECT_STREQ(c.title, row->title) << c.link;
        EXPECT_STREQ(c.tag, row->tag) << c.link;
    }
}

// Each switch alone off closes exactly the gates of the tables it
// withholds; the switches that only blank fields close none.
TEST(QVCardTableLinks, GatesWithholdTheSwitchesTables)
{
    // Maps a switch to the tags it withholds. A tag may stand under several switches, and its gate
    // then needs all of them on: STUD_BSCR closes for IncludeStudClasses and for
    // IncludeStudGrades. Keys must be spelled exactly like the switches, as they are looked up by
    // #name.
    std::map<std::string, std::set<std::string>> const withheld = {
        {"IncludeStudAttendance", {"ATTC", "ATTR", "STUD_ADTM", "STUD_ATFR"}},
        {"IncludeStudClasses",
         {"ATTC", "ATTR", "CLAS", "SECT_NOTE", "SECT_SCHE", "STAF_SECT", "STUD_BSCR", "STUD_ADTM", "STUD_ATFR",
          "STUD_SECT", "STUD_TSCH", "STUD_DSCH", "STUD_AGGR"}},
        {"IncludeStudCom", {"STUD_ADDR"}},
        {"IncludeStudConduct",
         {"CDIN", "CDIN_CUST", "CDIN_NOTE", "CDIN_TYPE", "CDIN_TYLK", "CDIN_PERP", "CDIN_VICT", "CDIN_WITN", "CDOU",
          "CDOU_CUST", "CDOU_NOTE", "CDOU_REAS", "CDOU_STAT", "CDOU_TYPE"}},
        {"IncludeStudContacts", {"STUD_CONT", "STUD_CONT_ADDR", "STUD_CONT_CUST"}},
        {"IncludeStudFees", {"FEAC", "STUD_FEES"}},
        {"IncludeStudGrades", {"STUD_BSCR"}},
        {"IncludeStudLockerNum", {"STUD_LOCK"}},
        {"IncludeStudLunch", {"LUNC"}},
        {"IncludeStudMedical", {"STUD_MEDC"}},
        {"IncludeStudMedHist", {"STUD_MEDH"}},
        {"IncludeStudNotes", {"STUD_NOTE"}},
        {"IncludeStudParking", {"STUD_LICP"}},
        {"IncludeStudPhoto", {"STUD_PHOT"}},
        {"IncludeStaffCom", {"STAF_ADDR"}},
        {"IncludeStaffDemogs", {"STAF_CUST"}},
        {"IncludeStaffContacts", {"STAF_CONT", "STAF_CONT_ADDR", "STAF_CONT_CUST"}},
        {"IncludeStaffMedical", {"STAF_MEDC"}},
        {"IncludeStaffMedHist", {"STAF_MEDH"}},
        {"IncludeStaffNotes", {"STAF_NOTE"}},
        {"IncludeStaffParking", {"STAF_LICP"}},
        {"IncludeStaffPhoto", {"STAF_PHOT"}},
    };

    // The baseline sets each switch of the list explicitly and ignores its initial value, so that
    // a gate found closed later can only be due to the one switch turned off.
    QVCardUpdatePrefs allOn;
#define QV_TEST_ALL_ON(name, initial) allOn.name = true;
    QV_CARD_UPDATE_SWITCHES(QV_TEST_ALL_ON)
#undef QV_TEST_ALL_ON
    for (uint32_t i = 0; i < QVCardDataExchange::kLinkCount; i++)
        EXPECT_TRUE(QVCardDataExchange::GetLinkRow(i)->gate.Open(allOn)) << i;

// Works on a fresh copy of allOn, so no switch stays off for the next one. A switch without an
// entry in withheld is expected to close nothing, so a new switch that withholds a table needs an
// entry there.
#define QV_TEST_ONE_OFF(name, initial)                                                             \
    {                                                                                              \
        SCOPED_TRACE(#name);                                                                       \
        QVCardUpdatePrefs prefs(allOn);                                                            \
        prefs.name = false;                                                                        \
        std::set<std::string> closed;                                                              \
        for (uint32_t i = 0; i < QVCardDataExchange::kLinkCount; i++) {                            \
            Row const* row = QVCardDataExchange::GetLinkRow(i);                                    \
            if (!row->gate.Open(prefs))                                                            \
                closed.insert(row->tag);                                                           \
        }                                                                                          \
        auto found = withheld.find(#name);                                                         \
        EXPECT_EQ(found == withheld.end() ? std::set<std::string>() : found->second, closed);      \
    }
    QV_CARD_UPDATE_SWITCHES(QV_TEST_ONE_OFF)
#undef QV_TEST_ONE_OFF
}

} // namespace
