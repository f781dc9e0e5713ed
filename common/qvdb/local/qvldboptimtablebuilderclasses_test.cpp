/*
 * Builds sections, staff, terms and imported meetings, runs the builder phases and checks the
 * class rows and section dates they leave behind. Meetings go into the imported table and the rows
 * are read from the class table, so each test covers the path between them as well. ClassRows
 * turns the visible rows of one section into text for comparison. Several tests change the data
 * and run again to show what a later run updates, hides or leaves alone.
 */
#include "qvldboptimtablebuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvdbclass.h"
#include "qvldbphasetestsupport.h"

namespace {

using QVLDBOptimTableBuilderClassesTest = QVLDBPhaseTest;
// Marks an absent index or date. Printed as a signed number it is -1, the form in which the
// expected rows show a missing teacher.
constexpr uint32_t N = 0xFFFFFFFF;

// The visible class rows of the section as "staff|period code|section
// name|last|first|room|desc", in record order.
std::vector<std::string> ClassRows(QVLDBSchoolDatabase* db, uint32_t section)
{
    std::vector<std::string> rows;
    // Opens and closes the table itself, so call it between runs, when the table is not in use.
    db->m_CLAS->OpenRead();
    for (uint32_t i = 0; i < db->m_CLAS->Count(); ++i) {
        std::unique_ptr<QVDBClass> row(db->m_CLAS->Get(i));
        // Hidden rows are left out, which is how the tests see that a row has been retired.
        if (!row->IsVisible() || row->GetOwnerIdx() != section)
            continue;
        rows.push_back(std::to_string(static_cast<int32_t>(row->GetStaffIdx())) + "|" + row->GetPeriodCode() + "|" +
                       row->GetSectionName() + "|" + row->GetStaffLastName() + "|" + row->GetStaffFirstName() +
                       "|" + row->GetRoomName() + "|" + row->GetRoomDesc());
    }
    db->m_CLAS->Close();
    return rows;
}

} // namespace

TEST_F(QVLDBOptimTableBuilderClassesTest, OneRowPerMeetingAndTeacherWithTheNamesCopiedIn)
{
    uint32_t const room = AddRoom("R101", "101", "Lab");
    uint32_t const period = AddPeriod(0, "P1", "1");
    uint32_t const ann = AddStaff("T1", "Ann", "Lee");
    uint32_t const bo = AddStaff("T2", "Bo", "Park");
    uint32_t const s = AddSection("S", 0, "Biology");
    // The values after the section are the term, a second field unused here, the period and the
    // room.
    AddMeeting(db->m_IMP_MEET, s, {N, N, period, room});
    // T2 is linked before T1, but the rows are expected by staff index: 0, 1, then 40.
    Link(db->m_STAF_SECT, bo, s);
    Link(db->m_STAF_SECT, ann, s);
    // A link to a staff record that does not exist gives empty names.
    Link(db->m_STAF_SECT, 40, s);
    Run();
    EXPECT_EQ((std::vector<std::string>{"0|1|Biology|Lee|Ann|101|Lab", "1|1|Biology|Park|Bo|101|Lab",
                                        "40|1|Biology|||101|Lab"}),
              ClassRows(db.get(), s));

    // The teacher leaves: its row ends hidden, the other stays.
    db->m_STAF_SECT->OpenReadWrite();
    // Hides every link except that of T1, so both the second teacher and the unreadable staff
    // record 40 lose their rows.
    for (uint32_t i = 0; i < db->m_STAF_SECT->Count(); ++i) {
        std::unique_ptr<XDBOwnedRecord> link(db->m_STAF_SECT->Get(i));
        if (link->GetOwnerIdx() != ann) {
            link->ClearVisible();
            db->m_STAF_SECT->Put(link.get());
        }
    }
    db->m_STAF_SECT->Close();
    // The rows for 1 and 40 are not written again in this run, which is what hides them.
    Run();
    EXPECT_EQ((std::vector<std::string>{"0|1|Biology|Lee|Ann|101|Lab"}), ClassRows(db.get(), s));
}

TEST_F(QVLDBOptimTableBuilderClassesTest, WithoutTeachersOneRowPerRoomAndPeriodAndNamesFallBack)
{
    uint32_t const course = AddCourse("C1", "Chemistry");
    uint32_t const p1 = AddPeriod(0, "P1", "1");
    // The four sections each stop at a different step of the name fallback: own name, course name,
    // key, fixed text.
    uint32_t const bySection = AddSection("S1", 0, "Named");
    uint32_t const byCourse = AddSection("S2", 0, "", course);
    uint32_t const byKey = AddSection("S3");
    uint32_t const noName = AddSection("");
    uint32_t const t1 = AddTerm(0, "T1");
    uint32_t const t2 = AddTerm(0, "T2");
    // Two terms in the same room and period make one row; no room leaves
    // its names empty.
    AddMeeting(db->m_IMP_MEET, bySection, {t1, N, p1, N});
    AddMeeting(db->m_IMP_MEET, bySection, {t2, N, p1, N});
    AddMeeting(db->m_IMP_MEET, byCourse, {N, N, p1, N});
    AddMeeting(db->m_IMP_MEET, byKey, {N, N, p1, N});
    AddMeeting(db->m_IMP_MEET, noName, {N, N, p1, N});
    Run();
    EXPECT_EQ((std::vector<std::string>{"-1|1|Named||||"}), ClassRows(db.get(), bySection));
    EXPECT_EQ((std::vector<std::string>{"-1|1|Chemistry||||"}), ClassRows(db.get(), byCourse));
    EXPECT_EQ((std::vector<std::string>{"-1|1|S3||||"}), ClassRows(db.get(), byKey));
    EXPECT_EQ((std::vector<std::string>{"-1|1|[No Name]||||"}), ClassRows(db.get(), noName));

    // Neither period nor teacher nor room: the row is still made, with an empty code and -1 for
    // the staff.
    uint32_t const noPeriod = AddSection("S5", 0, "Free");
    AddMeeting(db->m_IMP_MEET, noPeriod, {t1, N, N, N});
    Run();
    EXPECT_EQ((std::vector<std::string>{"-1||Free||||"}), ClassRows(db.get(), noPeriod));
}

TEST_F(QVLDBOptimTableBuilderClassesTest, MissingSectionDatesComeFromTheTermsOfImportedMeetings)
{
    uint32_t const fall = AddTerm(0, "FALL", Day(2024, 9, 1), Day(2025, 1, 31));
    uint32_t const spring = AddTerm(0, "SPRING", Day(2025, 2, 1), Day(2025, 6, 15));
    uint32_t const s = AddSection("S");
    EditSection(s, [&](QVDBSection& r) { r.PutUInt32(QVDBSection::kStartDate, Day(2024, 9, 1)); });
    // SPRING is added before FALL, so the later end must come from comparing the dates and not
    // from taking the last meeting.
    AddMeeting(db->m_IMP_MEET, s, {spring, N, N, N});
    AddMeeting(db->m_IMP_MEET, s, {fall, N, N, N});
    // A term index that names no term is passed over.
    AddMeeting(db->m_IMP_MEET, s, {99, N, N, N});
    uint32_t const bare = AddSection("BARE");
    // A meeting without a term offers no dates, so both fields must remain absent.
    AddMeeting(db->m_IMP_MEET, bare, {N, N, N, N});
    // Start and end come from different terms here: 2024/09/01 from FALL and 2025/06/15 from
    // SPRING.
    uint32_t const both = AddSection("BOTH");
    AddMeeting(db->m_IMP_MEET, both, {fall, N, N, N});
    AddMeeting(db->m_IMP_MEET, both, {spring, N, N, N});
    Run();
    EXPECT_EQ(Day(2024, 9, 1), Section(s)->GetUInt32(QVDBSection::kStartDate));
    EXPECT_EQ(Day(2025, 6, 15), Section(s)->GetUInt32(QVDBSection::kEndDate));
    EXPECT_EQ(N, Section(bare)->GetUInt32(QVDBSection::kStartDate));
    EXPECT_EQ(N, Section(bare)->GetUInt32(QVDBSection::kEndDate));
    EXPECT_EQ(Day(2024, 9, 1), Section(both)->GetUInt32(QVDBSection::kStartDate));
    EXPECT_EQ(Day(2025, 6, 15), Section(both)->GetUInt32(QVDBSection::kEndDate));

    // A date once set is never changed.
    EditSection(both, [&](QVDBSection& r) { r.PutUInt32(QVDBSection::kEndDate, Day(2025, 3, 1)); });
    Run();
    EXPECT_EQ(Day(2025, 3, 1), Section(both)->GetUInt32(QVDBSection::kEndDate));
}
