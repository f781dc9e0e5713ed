/*
 * Fills small school databases with terms, periods, dates, sections and links, runs the builder
 * over them and compares the schedules and student-section aggregates it stores. Several inputs
 * are added or linked in another order than the expected one, so that a match shows which key
 * decides. The fixture's readers open a table, take what they need into plain vectors or an owned
 * record and close the table before the test looks at the result. Two tests also edit stored
 * records after a run and then call only the recalculation, between loading and freeing the cached
 * record sets.
 */
#include "qvldboptimtablebuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvdbschedule.h"
#include "qvdbstudentaggr.h"
#include "qvdbstudentbinscore.h"
#include "qvdbstudentsched.h"
#include "qvldbphasetestsupport.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"

namespace {

// Stands for no record in the meeting fields and rotation days below: {year, N, p1, N} is a
// meeting in a term and period with no rotation day and no room.
constexpr uint32_t N = 0xFFFFFFFF;

class QVLDBStudentSchedulesTest : public QVLDBAttendanceTestBase {
protected:
    // The sections of the student's term schedule in order (before and
    // after sections too); empty without one.
    std::vector<uint32_t> TermSections(uint32_t student, uint32_t term, uint32_t day = N)
    {
        db->m_STUD_TSCH->OpenReadWrite();
        // The find hands over a record of its own, held by the unique_ptr, so its pairs can still
        // be read after the table is closed.
        std::unique_ptr<QVDBStudentTermSched> sched(db->m_STUD_TSCH->FindByStudentTermRotDay(student, term, day));
        db->m_STUD_TSCH->Close();
        std::vector<uint32_t> sections;
        if (!sched)
            return sections;
        auto const& pairs = sched->GetSectionTimeslots();
        // The section index sits above the low 12 bits of a pair's first value, and the shift
        // drops the rest: (2 << 12) + 3 = 8195 gives section 2.
        for (uint32_t i = 0; i < pairs.Count(); ++i)
            sections.push_back(pairs.GetA(i) >> 12);
        return sections;
    }

    // The daily schedule of the student: per date the sections in order.
    std::vector<std::vector<uint32_t>> DailySections(uint32_t student)
    {
        std::vector<std::vector<uint32_t>> result;
        db->m_STUD_DSCH->OpenRead();
        // Walks the whole table and filters by owner, so the elements come in stored order and
        // element 0 is the first date of the student's first record.
        for (uint32_t i = 0; i < db->m_STUD_DSCH->Count(); ++i) {
            std::unique_ptr<QVDBStudentDailySched> daily(db->m_STUD_DSCH->Get(i));
            if (daily->GetOwnerIdx() != student)
                continue;
            auto const& days = daily->GetSectionTimeslots();
            for (uint32_t k = 0; k < days.Count(); ++k) {
                // A date without sections still adds an empty vector, which keeps positions in the
                // result in step with the dates.
                std::vector<uint32_t> sections;
                auto const* element = days.GetElement(k);
                for (uint32_t p = 0; p < element->Count(); ++p)
                    sections.push_back(QVDBDateSectionTimeslotArray::GetSectionTimeslotSectionIdx(element, p));
                result.push_back(sections);
            }
        }
        db->m_STUD_DSCH->Close();
        return result;
    }

    // Gives null when no aggregate was stored for the pair. That is itself the expected result for
    // a student without enrolments, so a caller must know or check that the pair exists before
    // using it.
    std::unique_ptr<QVDBStudentAggr> Aggregate(uint32_t student, uint32_t section)
    {
        db->m_STUD_AGGR->OpenReadWrite();
        std::unique_ptr<QVDBStudentAggr> aggr(db->m_STUD_AGGR->FindByStudentSection(student, section));
        db->m_STUD_AGGR->Close();
        return aggr;
    }

    // Copies the packed bytes, so the vector stays valid when the aggregate passed in is a
    // temporary that dies at the end of the expression.
    static std::vector<uint8_t> Blob(QVDBStudentAggr const& aggr)
    {
        auto const* bytes = static_cast<uint8_t const*>(aggr.GetAttAggregate().GetBytes());
        return std::vector<uint8_t>(bytes, bytes + aggr.GetAttAggregate().GetSize());
    }
};

} // namespace

// Sections are added and linked as fourth, second, before, yet must come out as before, second,
// fourth: the slot of the meeting decides, and a meeting with a term but no period goes ahead of
// the slots.
TEST_F(QVLDBStudentSchedulesTest, TermSchedulesOrderSectionsBySlotBehindTheBeforeSections)
{
    uint32_t const year = AddTerm(0, "Y", Day(2024, 9, 2), Day(2024, 9, 6));
    std::vector<uint32_t> p;
    for (int i = 1; i <= 4; ++i)
        p.push_back(AddPeriod(0, ("P" + std::to_string(i)).c_str(), std::to_string(i).c_str()));
    for (int d = 2; d <= 6; ++d)
        AddCalDate(0, Day(2024, 9, d), 1.0f);
    uint32_t const student = AddStudent("1001");
    uint32_t const idle = AddStudent("1002");
    uint32_t const fourth = AddSection("A");
    AddMeeting(db->m_IMP_MEET, fourth, {year, N, p[3], N});
    uint32_t const second = AddSection("B");
    AddMeeting(db->m_IMP_MEET, second, {year, N, p[1], N});
    uint32_t const before = AddSection("C");
    AddMeeting(db->m_IMP_MEET, before, {year, N, N, N});
    for (uint32_t s : {fourth, second, before})
        Link(db->m_STUD_SECT, student, s);
    Run();
    EXPECT_EQ((std::vector<uint32_t>{before, second, fourth}), TermSections(student, year));
    auto const days = DailySections(student);
    // One element for each calendar date from the 2nd to the 6th. No meeting names a rotation day,
    // so nothing limits a section to some of the dates.
    ASSERT_EQ(5u, days.size());
    EXPECT_EQ((std::vector<uint32_t>{before, second, fourth}), days[0]);

    // Without enrolments: one empty element per date, nothing else.
    EXPECT_EQ((std::vector<std::vector<uint32_t>>(5)), DailySections(idle));
    EXPECT_TRUE(TermSections(idle, year).empty());
    EXPECT_EQ(nullptr, Aggregate(idle, fourth));
}

TEST_F(QVLDBStudentSchedulesTest, ASectionOnAnotherCalendarGivesOnlyItsBeforeAndAfterEntries)
{
    // A section that meets only after the periods settles no calendar: its
    // student on X keeps the link, and the section's after entries go to
    // every term of X; its regular cells would need the same calendar.
    uint32_t const year = AddTerm(0, "Y", Day(2024, 9, 2), Day(2024, 9, 6));
    uint32_t const p1 = AddPeriod(0, "P1", "1");
    for (int d = 2; d <= 6; ++d)
        AddCalDate(0, Day(2024, 9, d), 1.0f);
    uint32_t const x = AddCalendar("X");
    uint32_t const xFall = AddTerm(x, "XF", Day(2024, 9, 2), Day(2024, 9, 3));
    uint32_t const xSpring = AddTerm(x, "XS", Day(2024, 9, 4), Day(2024, 9, 6));
    uint32_t const student = AddStudent("1001", x);
    uint32_t const after = AddSection("A");
    AddMeeting(db->m_IMP_MEET, after, {N, N, 0, N});
    uint32_t const regular = AddSection("R");
    AddMeeting(db->m_IMP_MEET, regular, {year, N, p1, N});
    uint32_t const other = AddStudent("1002");
    Link(db->m_STUD_SECT, student, after);
    Link(db->m_STUD_SECT, other, regular);
    Link(db->m_STUD_SECT, other, after);
    Run();
    // The calendar must still be X, otherwise the lists below would check terms that are not the
    // student's. The after meeting names no term, which is why it reaches both the fall and the
    // spring term of X.
    ASSERT_EQ(x, Read<QVDBStudent>(db->m_STUD, student)->GetCalendarIdx());
    EXPECT_EQ(std::vector<uint32_t>{after}, TermSections(student, xFall));
    EXPECT_EQ(std::vector<uint32_t>{after}, TermSections(student, xSpring));
    EXPECT_TRUE(TermSections(student, year).empty());
    // Sections come in section order: the after section, added first, is
    // not moved behind a regular section added later.
    EXPECT_EQ((std::vector<uint32_t>{after, regular}), TermSections(other, year));

    // Were the second student on X, the regular section's term/day and
    // date/time cells would not be his: only the after entries stay.
    Edit<QVDBStudent>(db->m_STUD, other, [&](QVDBStudent& r) { r.PutCalendarIdx(x); });
    // Calls the recalculation alone, so that it works from the calendar just written into the
    // student, with the cached record sets loaded before it and freed after it.
    builder->LoadCachedRecordSets();
    builder->RecalcSchedulesAndAttendance();
    builder->FreeCachedRecordSets();
    // Section R meets in a term of calendar 0, so moving its student to X drops it from the term
    // lists and the daily elements, while A follows the student into the terms of X.
    EXPECT_EQ(std::vector<uint32_t>{after}, TermSections(other, xFall));
    EXPECT_TRUE(TermSections(other, year).empty());
    for (auto const& day : DailySections(other))
        EXPECT_EQ(std::vector<uint32_t>{after}, day);
}

TEST_F(QVLDBStudentSchedulesTest, AggregatesCodeEachDateOfTheCalendar)
{
    // The same data runs once in the past and once in the far future, because the code of a
    // meeting without a fact depends on the current date. The 2090 expectations hold while the
    // clock is before that September.
    for (int year : {2024, 2090}) {
        Fresh();
        // Days A and B alternate over five dates, the third not in session.
        uint32_t const a = AddRotDay(0, "A");
        uint32_t const b = AddRotDay(0, "B");
        uint32_t const p1 = AddPeriod(0, "P1", "1");
        uint32_t const term = AddTerm(0, "Y", Day(year, 9, 2), Day(year, 9, 6));
        uint32_t const dayOf[] = {a, b, N, a, b};
        for (int k = 0; k < 5; ++k)
            AddCalDate(0, Day(year, 9, 2 + k), k == 2 ? 0.0f : 1.0f, N, dayOf[k]);
        EditCalendar(0, [](QVDBCalendar& c) { c.SetHasDateTimeAtt(); });
        uint32_t const student = AddStudent("1001");
        uint32_t const s = AddSection("S");
        AddMeeting(db->m_IMP_MEET, s, {term, a, p1, N});
        Link(db->m_STUD_SECT, student, s);
        // Falls on the fourth date, the second day A, in slot 0, where the section meets. That
        // match is what lets the run write the section into the fact, as checked at the end of the
        // loop body.
        uint32_t const absence = AddFact(db->m_STUD_ADTM, student, Day(year, 9, 5), 0, 100);
        Run();
        ASSERT_TRUE(Calendar()->GetHasDateTimeSchedule()) << year;
        auto const aggr = Aggregate(student, s);
        ASSERT_TRUE(aggr != nullptr);
        // By date: 0 for a past meeting without a fact, 3 for day B when the section does not
        // meet, 4 out of session, 2 for the absence, 3 again. The codes take three bits each from
        // the low end: 3 << 3 | 4 << 6 | 2 << 9 | 3 << 12 is 0x3518, held low byte first behind a
        // two-byte head ending in the count 5. In 2090 the first meeting is still to come and
        // gives 3.
        if (year == 2024)
            EXPECT_EQ((std::vector<uint8_t>{0x00, 0x05, 0x18, 0x35}), Blob(*aggr)); // 0, 3, 4, 2, 3
        else
            EXPECT_EQ(3u, aggr->GetAggregateMeeting(0)) << "after today";
        // A recorded absence outranks the date: it codes as 2 even when the meeting lies in the
        // future.
        EXPECT_EQ(2u, aggr->GetAggregateMeeting(3)) << year;
        EXPECT_EQ(s, Fact(db->m_STUD_ADTM, absence)->GetSectionIdx());
    }

    // Without date/time attendance the blob holds no codes.
    EditCalendar(0, [](QVDBCalendar& c) { c.ClearHasDateTimeAtt(); });
    // Works on what the 2090 pass left behind. Student 0 and section 0 are the first records added
    // there, and the run must cut the blob back to its head with a count of 0.
    Run();
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x00}), Blob(*Aggregate(0, 0)));
}

TEST_F(QVLDBStudentSchedulesTest, AggregateTextsAndGrades)
{
    auto* student = new QVDBStudent(db.get());
    student->PutAdminKey("1001");
    student->PutLastName("Lee");
    student->PutFirstName("Ann");
    student->PutMiddleName("B");
    student->PutIDNumber("ID-1");
    uint32_t const u = Store(db->m_STUD, student);
    uint32_t const lee = AddStaff("T1", "Ann", "Lee", "B", "Dr");
    uint32_t const park = AddStaff("T2", "Bo", "Park", "C");
    uint32_t const course = AddCourse("C1", "Chemistry");
    // These three sections cover the order in which a section name is chosen: its own name, then
    // the name of its course, then its key.
    uint32_t const named = AddSection("S1", 0, "Biology");
    uint32_t const byCourse = AddSection("S2", 0, "", course);
    uint32_t const byKey = AddSection("S3");
    uint32_t const room = AddRoom("R", "101", "Lab");
    for (uint32_t s : {named, byCourse, byKey}) {
        AddMeeting(db->m_IMP_MEET, s, {N, N, N, room});
        Link(db->m_STUD_SECT, u, s);
    }
    // Park is linked first although the expected text puts Lee first, so the order of the links is
    // not what orders the names.
    Link(db->m_STAF_SECT, park, named);
    Link(db->m_STAF_SECT, lee, named);

    // Bins Q1 and Q2 (ordinals 0 and 1 by date); Q2 lists two grades.
    auto bin = [&](char const* key, uint32_t start, uint32_t end, std::vector<uint32_t> defs) {
        auto* b = new QVDBBin(db.get());
        b->PutAdminKey(key);
        b->PutCode(key);
        b->PutName(key);
        b->PutUInt32(QVDBBin::kStartDate, start);
        b->PutUInt32(QVDBBin::kEndDate, end);
        // The expected first and second grade texts follow the order of this list, so the order in
        // which definitions are passed matters.
        for (uint32_t d : defs)
            b->GetGradeDefs().Add(d);
        return Store(db->m_BINS, b);
    };
    auto def = [&](char const* key) {
        auto* d = new XDBCustomFieldDef(db.get());
        d->PutImportKey(key);
        return Store(db->m_GDEF, d);
    };
    uint32_t const quarter = def("QTR");
    uint32_t const final = def("FIN");
    uint32_t const q1 = bin("Q1", Day(2024, 9, 1), Day(2024, 10, 31), {quarter});
    uint32_t const q2 = bin("Q2", Day(2024, 11, 1), Day(2025, 1, 31), {quarter, final});
    auto* letter = new XDBLookupRec(db.get());
    letter->PutKey("B+");
    letter->PutCode("B+");
    uint32_t const bPlus = Store(db->m_GSCR, letter);
    auto score = [&](uint32_t section, uint32_t binIdx, uint32_t defIdx, uint32_t value) {
        auto* s = new QVDBStudentBinScore(db.get());
        s->PutOwnerIdx(u);
        s->PutSectionIdx(section);
        s->PutBinIdx(binIdx);
        s->PutGradeDefIdx(defIdx);
        s->PutScore(value);
        return Store(db->m_STUD_BSCR, s);
    };
    // A score word holds either an encoded number or the index of a grade score such as bPlus. The
    // record class does the encoding, so a scratch record without a database encodes the float and
    // is then deleted.
    auto value = [](float v) {
        auto* probe = new QVDBStudentBinScore(nullptr);
        probe->PutScoreValue(v);
        uint32_t const word = probe->GetScore();
        delete probe;
        return word;
    };
    // The 70 of Q1 must not show, since both texts come from Q2. There the final score is stored
    // before the quarter score, so 90.0 first and B+ second cannot come from storage order.
    score(named, q1, quarter, value(70.0f));
    score(named, q2, final, bPlus);
    score(named, q2, quarter, value(90.0f));
    Run();

    auto const a = Aggregate(u, named);
    ASSERT_TRUE(a != nullptr);
    EXPECT_STREQ("Dr Ann B Lee / Bo C Park", a->GetStaffNames());
    EXPECT_STREQ("Lee, Ann B", a->GetStudentName());
    EXPECT_STREQ("Biology", a->GetSectionName());
    EXPECT_STREQ("101", a->GetRoom());
    EXPECT_STREQ("ID-1", a->GetStudentID());
    EXPECT_STREQ("90.0", a->GetFirstGrade());
    EXPECT_STREQ("B+", a->GetSecondGrade());
    EXPECT_STREQ("Chemistry", Aggregate(u, byCourse)->GetSectionName());
    EXPECT_STREQ("S3", Aggregate(u, byKey)->GetSectionName());
    EXPECT_STREQ("", Aggregate(u, byKey)->GetFirstGrade());

    // A bin with an empty key is taken at once; a score that names no
    // grade score is warned about and gives no text.
    uint32_t const current = bin("", Day(2024, 9, 1), Day(2025, 6, 30), {final});
    // Index 77 is far past the single grade score stored above. The 90.0 of the earlier run must
    // disappear too, because the bin now taken lists only the final definition.
    score(named, current, final, 77);
    Run();
    EXPECT_STREQ("", Aggregate(u, named)->GetFirstGrade());
    EXPECT_EQ(1u, Count(7, "Tried to find score for non-existent Grade Bin:"));
}

TEST_F(QVLDBStudentSchedulesTest, AMeetingInALeafReachesItsAncestorsNotItsSiblings)
{
    // Year holds S1 and S2; S1 holds only Q1, so LeafTerms lists S1, Q1 and
    // S2 while the leaves are Q1 (0) and S2 (1).
    uint32_t const year = AddTerm(0, "YEAR", Day(2024, 9, 1), Day(2025, 6, 30));
    uint32_t const s1 = AddTerm(0, "S1", Day(2024, 9, 1), Day(2025, 1, 31), year);
    uint32_t const q1 = AddTerm(0, "Q1", Day(2024, 9, 1), Day(2024, 11, 15), s1);
    uint32_t const s2 = AddTerm(0, "S2", Day(2025, 2, 1), Day(2025, 6, 30), year);
    uint32_t const p1 = AddPeriod(0, "P1", "1");
    uint32_t const student = AddStudent("1001");
    uint32_t const spring = AddSection("SPRING");
    AddMeeting(db->m_IMP_MEET, spring, {s2, N, p1, N});
    uint32_t const first = AddSection("FIRST");
    AddMeeting(db->m_IMP_MEET, first, {q1, N, p1, N});
    Link(db->m_STUD_SECT, student, spring);
    Link(db->m_STUD_SECT, student, first);
    Run();
    // Pins the numbering this case depends on: S2 is leaf 1 but third in LeafTerms, so using its
    // ordinal as a position in that list would land on Q1 and put SPRING in the wrong branch.
    ASSERT_EQ(0u, Term(q1)->GetOrdinal());
    ASSERT_EQ(1u, Term(s2)->GetOrdinal());
    EXPECT_EQ(std::vector<uint32_t>{spring}, TermSections(student, s2));
    EXPECT_EQ(std::vector<uint32_t>{first}, TermSections(student, q1));
    EXPECT_EQ(std::vector<uint32_t>{first}, TermSections(student, s1));
    // Both sections meet in the same slot, so the one added first leads, although the term of
    // SPRING starts later.
    EXPECT_EQ((std::vector<uint32_t>{spring, first}), TermSections(student, year));
}

TEST_F(QVLDBStudentSchedulesTest, CellsPastTheCalendarsListsAndParentCyclesAreSkipped)
{
    uint32_t const year = AddTerm(0, "Y", Day(2024, 9, 2), Day(2024, 9, 6));
    uint32_t const p1 = AddPeriod(0, "P1", "1");
    for (int d = 2; d <= 6; ++d)
        AddCalDate(0, Day(2024, 9, d), 1.0f);
    uint32_t const student = AddStudent("1001");
    uint32_t const s = AddSection("S");
    AddMeeting(db->m_IMP_MEET, s, {year, N, p1, N});
    Link(db->m_STUD_SECT, student, s);
    Run();
    // The same list is expected again after the edits below, so this check shows that the section
    // was there before them.
    ASSERT_EQ(std::vector<uint32_t>{s}, TermSections(student, year));

    // Cells that name no leaf term, date or slot of the calendar, and a
    // term that is its own parent's parent.
    Edit<QVDBSchedule>(db->m_SECT_SCHE, s, [](QVDBSchedule& h) {
        // With one term, five dates and one period, 999 lies far past the calendar's lists. The
        // schedule is edited under index s because a section and its schedule share their index.
        h.GetTermDayMeetings().Add(999);
        h.GetBeforeTermDayMeetings().Add(999);
        h.GetDateTimeMeetings().Add(999);
        h.GetAfterDateTimeMeetings().Add(999);
    });
    uint32_t const other = AddTerm(0, "Z", Day(2024, 9, 2), Day(2024, 9, 6), year);
    // Y and Z now name each other as parent. A walk up the ancestors that did not stop at a term
    // already met would never end; both terms must still get the section.
    Edit<QVDBTerm>(db->m_TERM, year, [&](QVDBTerm& t) { t.PutParentTermIdx(other); });
    builder->LoadCachedRecordSets();
    builder->RecalcSchedulesAndAttendance();
    builder->FreeCachedRecordSets();
    EXPECT_EQ(std::vector<uint32_t>{s}, TermSections(student, year));
    EXPECT_EQ(std::vector<uint32_t>{s}, TermSections(student, other));
    // The stray date cells must not add an element: there is still one per date.
    EXPECT_EQ(5u, DailySections(student).size());
}
