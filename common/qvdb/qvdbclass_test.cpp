/*
 * Checks the orders, prefix searches and key lookups of class rows, and then the related section,
 * room, course and meeting tables. The order tests store a few rows and compare the sequence of
 * record numbers in an index with one worked out by hand. Since numbers are given out from 0 in
 * the order of storing, the order of the AddRow calls is part of each expectation.
 */
#include "qvdbclass.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qvdbcourse.h"
#include "qvdbmeeting.h"
#include "qvdbroom.h"
#include "qvdbsection.h"
#include "qvdbtestsupport.h"

namespace {

// Owns a fresh database for each test, with the class table created but not yet opened. Tests that
// need other tables create them in the same database.
class QVDBClassTest : public ::testing::Test {
protected:
    QVDBScratchFolder m_Folder;
    QVDBTestDatabase m_Database{m_Folder.Spec()};
    QVDBClassTable* m_Classes = m_Database.Own(new QVDBClassTable(&m_Database, "CLAS"));

    // Stores a class row with the texts given.
    uint32_t AddRow(char const* section, char const* last, char const* room, char const* period, bool visible = true)
    {
        QVDBClass row(&m_Database);
        row.PutSectionName(section);
        row.PutStaffLastName(last);
        row.PutRoomName(room);
        row.PutPeriodCode(period);
        row.PutVisible(visible);
        m_Classes->Put(&row);
        // Put gives the row its number, so this is read afterwards.
        return row.GetRecordIdx();
    }
    // Walks the index from its first position to its last and collects the record number found at
    // each, which gives the rows in sorted order.
    std::vector<uint32_t> Order(QVDBClassTable::Idx idx)
    {
        std::vector<uint32_t> out;
        XDBIndex* index = m_Classes->Index(idx);
        for (uint32_t i = 0; i < index->GetCount(); ++i)
            out.push_back(index->GetIdxAtPos(i));
        return out;
    }
};

TEST_F(QVDBClassTest, HiddenRowsFollowEveryVisibleRowInTheDisplayOrders)
{
    m_Classes->OpenReadWrite();
    AddRow("b", "b", "b", "b");
    // Its texts would sort first in all four orders, so it can come last only if visibility is
    // compared before any text.
    uint32_t const hidden = AddRow("a", "a", "a", "a", false);
    AddRow("c", "c", "c", "c");
    for (auto idx : {QVDBClassTable::Idx::SECT, QVDBClassTable::Idx::STAF, QVDBClassTable::Idx::PERD,
                     QVDBClassTable::Idx::ROOM})
        EXPECT_EQ((std::vector<uint32_t>{0, 2, hidden}), Order(idx));
}

TEST_F(QVDBClassTest, DisplayOrdersIgnoreCaseAndPutBlanksLast)
{
    m_Classes->OpenReadWrite();
    AddRow("Math", "Lee", "", "2");    // 0: no room
    AddRow("math", "Lee", "101", "1"); // 1: differs from 0 in case only, apart from room and period
    AddRow("Art", "", "B2", "");       // 2: no staff, no period
    AddRow("MATH", "Lee", "", "2");    // 3: same texts as 0 but for case
    // "Art" comes first. The other three tie on section and staff, so room decides: "101" goes
    // before the blanks. Rows 0 and 3 then tie on every text, and the record number puts 0 ahead
    // of 3.
    EXPECT_EQ((std::vector<uint32_t>{2, 1, 0, 3}), Order(QVDBClassTable::Idx::SECT));
    // Rooms run "101", "B2", then the two blanks, which again fall back to the record number.
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 0, 3}), Order(QVDBClassTable::Idx::ROOM));
    EXPECT_EQ((std::vector<uint32_t>{1, 0, 3, 2}), Order(QVDBClassTable::Idx::PERD));
    // Row 2 has no staff name and goes last although its section, "Art", would come first.
    EXPECT_EQ((std::vector<uint32_t>{1, 0, 3, 2}), Order(QVDBClassTable::Idx::STAF));
}

// The probe is the first argument, so the sign tells where it lies relative to the row: 0 for a
// prefix match, negative before the row, positive after it. No table is opened, as the comparisons
// work on the records directly.
TEST_F(QVDBClassTest, PartialComparesMatchPrefixes)
{
    QVDBClass probe(&m_Database), row(&m_Database), blank(&m_Database);
    probe.PutSectionName("ma");
    probe.PutStaffLastName("le");
    row.PutSectionName("Math 1");
    row.PutStaffLastName("Lee");
    EXPECT_EQ(0, QVDBClass::ComparePartialSectionName(&probe, &row));
    EXPECT_EQ(0, QVDBClass::ComparePartialStaffName(&probe, &row));
    // A row with no section name sorts after any text, so the probe comes before it.
    EXPECT_LT(QVDBClass::ComparePartialSectionName(&probe, &blank), 0);
    probe.PutSectionName("mb");
    EXPECT_GT(QVDBClass::ComparePartialSectionName(&probe, &row), 0);
}

TEST_F(QVDBClassTest, RowsAreFoundBySectionStaffRoomPeriod)
{
    m_Classes->OpenReadWrite();
    // QVDB_NONE is an ordinary key value here, so a row without staff can be made and found again.
    std::unique_ptr<QVDBClass> row(m_Classes->FindOrNewBySectionStaffRoomPeriod(3, QVDB_NONE, 7, 1));
    EXPECT_EQ(XDBRecord::kNoIdx, row->GetRecordIdx());
    EXPECT_EQ(3u, row->GetOwnerIdx());
    EXPECT_EQ(QVDB_NONE, row->GetStaffIdx());
    EXPECT_EQ(7u, row->GetRoomIdx());
    EXPECT_EQ(1u, row->GetPeriodIdx());
    m_Classes->Put(row.get());
    std::unique_ptr<QVDBClass> again(m_Classes->FindOrNewBySectionStaffRoomPeriod(3, QVDB_NONE, 7, 1));
    EXPECT_EQ(0u, again->GetRecordIdx());
    // Differs from the stored key in the period alone, which is enough for no match.
    EXPECT_EQ(nullptr, std::unique_ptr<QVDBClass>(m_Classes->FindBySectionStaffRoomPeriod(3, QVDB_NONE, 7, 2)));
}

TEST_F(QVDBClassTest, SectionsCoursesAndRooms)
{
    QVDBSectionTable* sections = m_Database.Own(new QVDBSectionTable(&m_Database, "SECT"));
    QVDBRoomTable* rooms = m_Database.Own(new QVDBRoomTable(&m_Database, "ROOM"));
    QVDBCourseTable* courses = m_Database.Own(new QVDBCourseTable(&m_Database, "CORS"));
    // These three admin key indexes are registered by the test itself, before the tables are
    // opened.
    sections->RegisterIndex(QVDBSectionTable::Idx::ADMK);
    rooms->RegisterIndex(QVDBRoomTable::Idx::ADMK);
    courses->RegisterIndex(QVDBCourseTable::Idx::ADMK);
    sections->OpenReadWrite();
    rooms->OpenReadWrite();
    courses->OpenReadWrite();

    std::unique_ptr<QVDBSection> s(sections->FindOrNewByAdminKey("S-12"));
    EXPECT_EQ(XDBRecord::kNoIdx, s->GetRecordIdx());
    EXPECT_STREQ("S-12", s->GetAdminKey());
    // A new section copies the key to its ID number and leaves the name unset, whereas rooms and
    // courses below take the key as their name.
    EXPECT_STREQ("S-12", s->GetIDNumber());
    EXPECT_EQ(nullptr, s->GetString(QVDBSection::kName));
    // The calendar defaults to record 0, unlike the course, which defaults to none.
    EXPECT_EQ(0u, s->GetCalendarIdx());
    EXPECT_EQ(QVDB_NONE, s->GetCourseIdx());
    sections->Put(s.get());
    EXPECT_NE(nullptr, std::unique_ptr<QVDBSection>(sections->FindByAdminKey("s-12")));

    std::unique_ptr<QVDBRoom> r(rooms->FindOrNewByAdminKey("101"));
    EXPECT_STREQ("101", r->GetName());
    EXPECT_EQ(nullptr, r->GetString(QVDBRoom::kDesc));
    std::unique_ptr<QVDBCourse> c(courses->FindOrNewByAdminKey("ENG"));
    EXPECT_STREQ("ENG", c->GetName());
    EXPECT_EQ(8u, c->GetFixedSize());
}

TEST_F(QVDBClassTest, MeetingsBeforeSchoolSortLastAmongTheirDay)
{
    QVDBMeetingTable* meetings = m_Database.Own(new QVDBMeetingTable(&m_Database, "SECT_MEET"));
    meetings->OpenReadWrite();
    // Stored in the reverse of the expected order, so the result can't come from the order of
    // storing. QVDB_NONE compares as the largest unsigned value, giving periods 0, 3, none, which
    // are records 2, 1, 0.
    uint32_t const periods[] = {QVDB_NONE, 3, 0};
    for (uint32_t period : periods) {
        std::unique_ptr<QVDBMeeting> m(meetings->FindOrNewByOwnerTermDayPeriod(1, 2, 3, period));
        EXPECT_EQ(XDBRecord::kNoIdx, m->GetRecordIdx());
        m->PutRoomIdx(9);
        meetings->Put(m.get());
    }
    XDBIndex* otdp = meetings->Index(QVDBMeetingTable::Idx::OTDP);
    EXPECT_EQ(2u, otdp->GetIdxAtPos(0));
    EXPECT_EQ(1u, otdp->GetIdxAtPos(1));
    EXPECT_EQ(0u, otdp->GetIdxAtPos(2));

    std::unique_ptr<QVDBMeeting> found(meetings->FindByOwnerTermDayPeriod(1, 2, 3, 3));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(1u, found->GetRecordIdx());
    EXPECT_EQ(9u, found->GetRoomIdx());
    EXPECT_EQ(24u, found->GetFixedSize());
}

} // namespace
