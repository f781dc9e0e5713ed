/*
 * Checks the term tree of a calendar: parents inferred from dates, the choice or creation of the
 * root, leaf numbering by name, and the handling of cycles and of parents in other calendars.
 * Tests store terms, call Run() and read the terms and calendars back by record index. The order
 * in which terms are added matters, because inference starts from the first term's range and
 * record order breaks ties in the calendar's list. Some tests run more than once to show that a
 * stored tree is taken up again unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvldbbuildertestsupport.h"

namespace {

class QVLDBTermTreeTest : public QVLDBBuilderTest {
protected:
    std::vector<uint32_t> Children(uint32_t term) { return List(Term(term)->GetChildTerms()); }
    std::vector<uint32_t> Leaves(uint32_t term) { return List(Term(term)->GetLeafOrdinals()); }
    std::vector<uint32_t> TermsOf(uint32_t calendar)
    {
        std::vector<uint32_t> list;
        // The record stays in a local because the array reference below points into it.
        auto record = Calendar(calendar);
        QVDBCalendarTermArray const& terms = record->GetTerms();
        // An entry holds the term's index first, followed by two more values that are not compared
        // here.
        for (uint32_t i = 0; i < terms.Count(); ++i)
            list.push_back(terms.Get(i)[0]);
        return list;
    }
};

} // namespace

TEST_F(QVLDBTermTreeTest, ParentsInferredFromDatesLeavesNumberedByName)
{
    uint32_t const year = AddTerm(0, "Year", Day(2024, 8, 20), Day(2025, 6, 10));
    uint32_t const s1 = AddTerm(0, "S1", Day(2024, 8, 20), Day(2025, 1, 20));
    uint32_t const s2 = AddTerm(0, "S2", Day(2025, 1, 21), Day(2025, 6, 10));
    uint32_t const q1 = AddTerm(0, "Q1", Day(2024, 8, 20), Day(2024, 10, 31));
    Run();
    EXPECT_EQ(kNone, Term(year)->GetParentTermIdx());
    EXPECT_EQ(year, Term(s1)->GetParentTermIdx());
    EXPECT_EQ(year, Term(s2)->GetParentTermIdx());
    // Both Year and S1 cover Q1. S1 wins because its end is nearer to Q1's, which makes the summed
    // distance smaller.
    EXPECT_EQ(s1, Term(q1)->GetParentTermIdx());
    // The leaves are Q1 and S2, numbered by name as 0 and 1; S1 is no leaf, since Q1 is its child.
    EXPECT_EQ(0u, Term(q1)->GetOrdinal());
    EXPECT_EQ(1u, Term(s2)->GetOrdinal());
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), Leaves(year));
    EXPECT_EQ((std::vector<uint32_t>{0}), Leaves(s1));
    EXPECT_EQ((std::vector<uint32_t>{s1, s2}), Children(year));
    auto calendar = Calendar();
    EXPECT_EQ(year, calendar->GetRootTermIdx());
    // Terms with more leaves come first, then those with the lower first ordinal. S1 and Q1 both
    // cover just leaf 0 and keep their record order.
    EXPECT_EQ((std::vector<uint32_t>{year, s1, q1, s2}), TermsOf(0));
    // S1 is listed although it has a child: what counts is covering exactly one leaf.
    EXPECT_EQ((std::vector<uint32_t>{s1, q1, s2}), List(calendar->GetLeafTerms()));
    // Year is the only root, so no synthetic term was added to the four.
    EXPECT_EQ(4u, db->m_TERM->GetCountEvenClosed());
    // The leaves' ends give the range; the dates of the Terms entries are
    // clamped to it and the calendar is complete.
    EXPECT_EQ(Day(2024, 8, 20), calendar->GetUInt32(QVDBCalendar::kCalStartDate));
    EXPECT_EQ(Day(2025, 6, 10), calendar->GetUInt32(QVDBCalendar::kCalEndDate));
    EXPECT_TRUE(calendar->GetHasDateTimeSchedule());
}

TEST_F(QVLDBTermTreeTest, CircularParentsAreReportedAndIgnored)
{
    uint32_t const a = AddTerm(0, "A");
    uint32_t const b = AddTerm(0, "B", kNone, kNone, a);
    // A can point to B only once B has an index, so the cycle is closed by a second write.
    db->m_TERM->OpenReadWrite();
    std::unique_ptr<QVDBTerm> ta(db->m_TERM->Get(a));
    ta->PutParentTermIdx(b);
    db->m_TERM->Put(ta.get());
    db->m_TERM->Close();
    Run();
    // The leading digit is the severity: 8 for an error, 7 for a warning.
    EXPECT_TRUE(log.Has("8 Child Term B has circular reference to Parent Term A, ignoring relationship."));
    EXPECT_TRUE(log.Has("8 Child Term A has circular reference to Parent Term B, ignoring relationship."));
    EXPECT_TRUE(Children(a).empty());
    EXPECT_TRUE(Children(b).empty());
    // Only the child lists leave the relationship out; the stored parent stays as it was.
    EXPECT_EQ(b, Term(a)->GetParentTermIdx());
}

// S1 lies wholly outside the range of S2, which is stored first, so no best term remains, nothing
// is inferred and both stay roots.
TEST_F(QVLDBTermTreeTest, TwoRootsGetOneSyntheticRootThatReRunsKeep)
{
    uint32_t const s2 = AddTerm(0, "S2", Day(2025, 1, 21), Day(2025, 6, 10));
    uint32_t const s1 = AddTerm(0, "S1", Day(2024, 8, 20), Day(2025, 1, 20));
    Run();
    uint32_t const root = Calendar()->GetRootTermIdx();
    // The two terms have indexes 0 and 1, so the added root is record 2.
    ASSERT_EQ(2u, root);
    auto all = Term(root);
    EXPECT_STREQ("", all->GetAdminKey());
    EXPECT_STREQ("All", all->GetCode());
    EXPECT_STREQ("All Terms", all->GetName());
    EXPECT_EQ(kNone, all->GetOwnerIdx());
    EXPECT_TRUE(all->IsDefinedExplicit());
    EXPECT_EQ((std::vector<uint32_t>{s1, s2}), Children(root));
    EXPECT_EQ(root, Term(s1)->GetParentTermIdx());

    // The second run must recognise the root stored by the first, and the third must find the same
    // state again. Three records in total show that no further root was added.
    for (int run = 2; run <= 3; ++run) {
        log.lines.clear();
        Run();
        EXPECT_EQ(3u, db->m_TERM->GetCountEvenClosed()) << run;
        auto calendar = Calendar();
        EXPECT_EQ(root, calendar->GetRootTermIdx()) << run;
        EXPECT_EQ(0u, Term(s1)->GetOrdinal()) << run;
        EXPECT_EQ(1u, Term(s2)->GetOrdinal()) << run;
        // The synthetic root has no owner, so it is missing from the calendar's own list.
        EXPECT_EQ((std::vector<uint32_t>{s1, s2}), TermsOf(0)) << run;
        EXPECT_EQ((std::vector<uint32_t>{s1, s2}), List(calendar->GetLeafTerms())) << run;
        EXPECT_EQ((std::vector<uint32_t>{s1, s2}), Children(root)) << run;
    }
}

TEST_F(QVLDBTermTreeTest, CalendarsWithoutTermsTakeTheFirstRootAndTheDefaultTerms)
{
    // The default calendar has no terms: a synthetic root is its only leaf.
    uint32_t const hs = AddCalendar("HS");
    Run();
    uint32_t const root = Calendar(0)->GetRootTermIdx();
    ASSERT_NE(kNone, root);
    EXPECT_EQ(0u, Term(root)->GetOrdinal());
    EXPECT_TRUE(TermsOf(0).empty());
    // HS has no terms either, but a leaf was already counted for the default calendar, so HS takes
    // that first root and gets none of its own.
    EXPECT_EQ(root, Calendar(hs)->GetRootTermIdx());
    Run();
    EXPECT_EQ(1u, db->m_TERM->GetCountEvenClosed());

    // With terms in the default calendar, HS lists them.
    Fresh();
    uint32_t const hs2 = AddCalendar("HS");
    uint32_t const year = AddTerm(0, "Year", Day(2024, 8, 20), Day(2025, 6, 10));
    Run();
    EXPECT_EQ(year, Calendar(hs2)->GetRootTermIdx());
    EXPECT_EQ((std::vector<uint32_t>{year}), TermsOf(hs2));
}

TEST_F(QVLDBTermTreeTest, ParentInAnotherCalendarIsWarnedAndParentsTakeTheirLeavesDates)
{
    uint32_t const hs = AddCalendar("HS");
    uint32_t const year = AddTerm(0, "Year");
    uint32_t const q1 = AddTerm(0, "Q1", Day(2024, 8, 20), Day(2024, 10, 31), year);
    uint32_t const q2 = AddTerm(0, "Q2", Day(2024, 11, 1), Day(2025, 1, 20), year);
    // X1 belongs to HS while its parent belongs to the default calendar.
    uint32_t const stray = AddTerm(hs, "X1", Day(2024, 8, 20), Day(2024, 9, 1), year);
    Run();
    EXPECT_TRUE(log.Has("7 Child Term X1 is not owned by same Calendar as Parent Term Year, ignoring relationship."));
    EXPECT_EQ((std::vector<uint32_t>{q1, q2}), Children(year));
    // Year was stored without dates and takes the earliest start and latest end of Q1 and Q2. The
    // walk up from X1 passes Year without changing it, since Year is owned by another calendar.
    EXPECT_EQ(Day(2024, 8, 20), Term(year)->GetUInt32(QVDBTerm::kStartDate));
    EXPECT_EQ(Day(2025, 1, 20), Term(year)->GetUInt32(QVDBTerm::kEndDate));
    // The warning leaves X1's stored parent alone.
    EXPECT_EQ(year, Term(stray)->GetParentTermIdx());
}

TEST_F(QVLDBTermTreeTest, ALongerCycleIsReportedOncePerLeafWalk)
{
    // C -> B -> A -> B: leaf C's walk meets the cycle.
    uint32_t const a = AddTerm(0, "A");
    uint32_t const b = AddTerm(0, "B", kNone, kNone, a);
    AddTerm(0, "C", kNone, kNone, b);
    db->m_TERM->OpenReadWrite();
    std::unique_ptr<QVDBTerm> ta(db->m_TERM->Get(a));
    ta->PutParentTermIdx(b);
    db->m_TERM->Put(ta.get());
    db->m_TERM->Close();
    Run();
    // From C the walk passes B, then reaches A, whose parent B was already passed, and stops
    // there. Leaf A reports the cycle under its own name, so the text counted here is limited to
    // C.
    EXPECT_EQ(1u, Count(8, "Circular Reference in Term Hierarchy starting from Term C to Term"));
}

// Year covers Q1, yet the result depends on storage order: with both its ends outside the first
// range, Year clears the best term instead of replacing it. Both terms then become roots under a
// synthetic one.
TEST_F(QVLDBTermTreeTest, NoInferenceWhenTheFirstTermsRangeLosesItsBestTerm)
{
    // Q1 is stored first; Year's start and end both lie outside Q1's range.
    uint32_t const q1 = AddTerm(0, "Q1", Day(2024, 9, 1), Day(2024, 10, 31));
    uint32_t const year = AddTerm(0, "Year", Day(2024, 8, 20), Day(2025, 6, 10));
    Run();
    uint32_t const root = Calendar()->GetRootTermIdx();
    EXPECT_EQ(root, Term(q1)->GetParentTermIdx());
    EXPECT_EQ(root, Term(year)->GetParentTermIdx());
    EXPECT_STREQ("All Terms", Term(root)->GetName());
    EXPECT_EQ((std::vector<uint32_t>{q1, year}), Children(root));
}
