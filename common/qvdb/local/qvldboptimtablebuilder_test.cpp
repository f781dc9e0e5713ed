/*
 * Runs a table builder against a small school database and checks what a run reports, which names
 * it writes, what its cached record sets hold and what its log helpers produce. The fixture
 * supplies the database, the builder, a collecting log and helpers that add records. A progress
 * object with two recording bars is handed to BuildTables where a test needs to see the reported
 * texts, sizes and positions, or needs the run to stop at a chosen phase. Name lookups and limits
 * are checked after a run, because the run is what gives the builder its database.
 */
#include "qvldboptimtablebuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvdbbin.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbmeeting.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentatt.h"
#include "qvldbbuildertestsupport.h"
#include "xdbcustomfield.h"
#include "xexception.h"
#include "xprogress.h"

namespace {

// A bar that records what it is told.
class RecordingBar : public IProgress {
public:
    // The pointer is kept as it is, so the text must outlive the bar; the tests pass string
    // literals. A null pointer means the bar never throws.
    RecordingBar(IProgress* parent, char const* throwOnText) : IProgress(parent), m_throwOn(throwOnText) {}
    std::vector<std::string> texts;
    uint32_t size = 0;
    uint32_t position = 0;

protected:
    void DoText(char const* text) override
    {
        // The text is recorded before the comparison, so the list also contains the text that
        // stopped the run. Comparing through texts.back() compares contents, not addresses.
        texts.push_back(text);
        if (m_throwOn && texts.back() == m_throwOn)
            throw XException("stopped", 0);
    }
    void DoPosition(uint32_t p) override { position = p; }
    void DoSize(uint32_t s) override { size = s; }

private:
    char const* m_throwOn;
};

// Two recording bars; the job bar throws when given throwOnText.
class RecordingProgress : public XProgress {
public:
    // The job bar takes the address of total as its parent, so total has to be declared before
    // job: members are constructed in declaration order, whatever order the initializer list
    // shows. The base is complete by then, which lets total use this as its parent.
    explicit RecordingProgress(char const* throwOnText = nullptr)
        : XProgress(0), total(this, nullptr), job(&total, throwOnText)
    {
        m_totalNode = &total;
        m_jobNode = &job;
    }
    RecordingBar total;
    RecordingBar job;

protected:
    void DoText(char const*) override {}
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t) override {}
};

using QVLDBOptimTableBuilderTest = QVLDBBuilderTest;

} // namespace

TEST_F(QVLDBOptimTableBuilderTest, RunAnnouncesThePhasesSizesTheJobFromCountsAndAdvancesTheTotal)
{
    // Stores n records made by the given factory, without filling in any field. The job size
    // depends on row counts alone, so blank rows are enough.
    auto blanks = [&](XDBTable* table, auto make, int n) {
        for (int i = 0; i < n; ++i)
            Store(table, make());
    };
    blanks(db->m_STUD, [&] { return new QVDBStudent(db.get()); }, 4);
    blanks(db->m_STAF, [&] { return new QVDBStaff(db.get()); }, 2);
    blanks(db->m_SECT, [&] { return new QVDBSection(db.get()); }, 3);
    blanks(db->m_SECT_MEET, [&] { return new QVDBMeeting(db.get()); }, 5);
    blanks(db->m_STUD_MEDC, [&] { return new XDBCustomField(db.get()); }, 7);
    blanks(db->m_STAF_MEDC, [&] { return new XDBCustomField(db.get()); }, 11);
    blanks(db->m_CDIN, [&] { return new QVDBCndIn(db.get()); }, 13);
    blanks(db->m_CDOU, [&] { return new QVDBCndOut(db.get()); }, 17);

    // Students count nine times, staff and sections three times, the other tables once: 36 + 6 + 9
    // + 5 + 7 + 11 + 13 + 17 = 104. The row counts of the single tables differ from one another,
    // so leaving one out or counting it twice changes the sum.
    uint32_t const base = 9 * 4 + 3 * 2 + 3 * 3 + 5 + 7 + 11 + 13 + 17;
    {
        RecordingProgress progress;
        builder->BuildTables(&progress, &log, db.get(), 3, nullptr);
        EXPECT_EQ(base, progress.job.size);
        // The 3 handed to BuildTables comes back as the position of the total bar once the run has
        // finished.
        EXPECT_EQ(3u, progress.total.position);
        ASSERT_EQ(1u, progress.total.texts.size());
        EXPECT_EQ("Calculating schedules and scores...", progress.total.texts[0]);
        // The whole list is compared, so adding, dropping, renaming or reordering a phase text in
        // the builder has to be matched here.
        std::vector<std::string> const expected = {"Calculating job size...",
                                                   "Assigning default names...",
                                                   "Recalculating calendar...",
                                                   "Recalculating section meetings...",
                                                   "Recalculating classes...",
                                                   "Recalculating section schedules...",
                                                   "Recalculating period attendance...",
                                                   "Recalculating section attendance...",
                                                   "Recalculating attendance...",
                                                   "Recalculating time frame attendance...",
                                                   "Processing student contacts...",
                                                   "Processing staff contacts...",
                                                   "Processing student notes...",
                                                   "Processing staff notes...",
                                                   "Processing student medical...",
                                                   "Processing staff medical...",
                                                   "Processing student conduct...",
                                                   "Recalculating conduct...",
                                                   "Resolving section dates...",
                                                   "Recalculating student schedules and performance...",
                                                   "Calculating fee balances..."};
        EXPECT_EQ(expected, progress.job.texts);
    }

    // Each non-empty one of the two desktop attendance tables adds the
    // students once more (the run has written meetings of its own).
    uint32_t const afterRun = builder->GetSchoolProgressSize();
    // One row in the first table adds 4, the number of students, and two rows in the second add 4
    // again, not 8. Only whether the table is empty matters, not how many rows it has.
    blanks(db->m_STUD_APER, [&] { return new QVDBStudentAtt(db.get()); }, 1);
    EXPECT_EQ(afterRun + 4, builder->GetSchoolProgressSize());
    blanks(db->m_STUD_ASEC, [&] { return new QVDBStudentAtt(db.get()); }, 2);
    EXPECT_EQ(afterRun + 8, builder->GetSchoolProgressSize());
    // Asking for the size leaves the student table closed.
    EXPECT_FALSE(db->m_STUD->IsOpen());
}

TEST_F(QVLDBOptimTableBuilderTest, CachedSetsAreEmptyAfterARunAndAfterARunThatThrows)
{
    for (int i = 0; i < 3; ++i)
        AddPeriod(0, ("P" + std::to_string(i)).c_str(), "");
    // A complete run comes first, to show that the normal way out empties the sets as well as the
    // exception below.
    Run();
    EXPECT_FALSE(builder->GetPeriodSet().IsLoaded());

    // A phase after the calendar throws: the sets were loaded and are
    // emptied on the way out; tables are not closed and the total stays.
    RecordingProgress progress("Recalculating classes...");
    EXPECT_THROW(builder->BuildTables(&progress, &log, db.get(), 5, nullptr), XException);
    // The message names the set, because a failure inside the loop would otherwise not tell which
    // of the sets stayed loaded.
    for (auto const* set : {&builder->GetTermSet(), &builder->GetDaySet(), &builder->GetPeriodSet(),
                            &builder->GetTumbleSet(), &builder->GetBinSet()})
        EXPECT_FALSE(set->IsLoaded()) << set->GetName();
    // The run was given 5 for the total bar, yet the bar still stands at 0, since the position
    // moves only when a run completes.
    EXPECT_EQ(0u, progress.total.position);
}

TEST_F(QVLDBOptimTableBuilderTest, GetNthIsAnArrayAccessThatWarnsPastTheEnd)
{
    // PERD holds the after period; nine more make ten.
    for (int i = 1; i < 10; ++i)
        AddPeriod(0, ("P" + std::to_string(i)).c_str(), "");
    // The name given here is the word that the out-of-range warning uses for the record.
    QVLDBOptimTableBuilder::CachedRecordSet set("Period");
    EXPECT_EQ(nullptr, set.GetNth(3)); // not loaded: silent
    set.Load(&log, db->m_PERD);
    ASSERT_EQ(10u, set.GetCount());
    EXPECT_FALSE(db->m_PERD->IsOpen());
    // Positions in the set are record numbers: 0 is the record the fixture's table started with,
    // and 9 is the last one added.
    EXPECT_STREQ("AFTER", static_cast<QVDBPeriod*>(set.GetNth(0))->GetAdminKey());
    EXPECT_STREQ("P9", static_cast<QVDBPeriod*>(set.GetNth(9))->GetAdminKey());
    EXPECT_TRUE(log.lines.empty());

    EXPECT_EQ(nullptr, set.GetNth(12));
    // Index 12 in a set of ten is reported with both the index and the count. The line starts with
    // the log level used for warnings.
    EXPECT_EQ(std::vector<std::string>{"7 Tried to get Period index 12 that was beyond max 10."}, log.lines);
    // An index of all ones gives null without a warning, so callers can pass an unset reference
    // straight in.
    EXPECT_EQ(nullptr, set.GetNth(0xFFFFFFFF));
    EXPECT_EQ(1u, log.lines.size());

    // Loading again replaces the records.
    set.Load(&log, db->m_PERD);
    EXPECT_EQ(10u, set.GetCount());
    set.Clear();
    EXPECT_EQ(0u, set.GetCount());
    // After Clear the set counts as not loaded, so the index that warned before is silent again.
    EXPECT_EQ(nullptr, set.GetNth(12));
    EXPECT_EQ(1u, log.lines.size());
}

TEST_F(QVLDBOptimTableBuilderTest, TheBinWithTheEmptyKeyIsNamedCurrent)
{
    auto bin = [&](char const* key, char const* name) {
        auto* b = new QVDBBin(db.get());
        b->PutAdminKey(key);
        b->PutName(name);
        return Store(db->m_BINS, b);
    };
    // Both bins get a name of their own, so the test shows that the run overwrites the one and
    // leaves the other alone.
    uint32_t const blank = bin("", "Whatever");
    uint32_t const q1 = bin("Q1", "First Quarter");
    Run();
    EXPECT_STREQ("Current", Read<QVDBBin>(db->m_BINS, blank)->GetName());
    EXPECT_STREQ("First Quarter", Read<QVDBBin>(db->m_BINS, q1)->GetName());
}

TEST_F(QVLDBOptimTableBuilderTest, NamesAndLogHelpers)
{
    uint32_t const hs = AddCalendar("HS");
    // Changing the key of calendar 0 shows that its reported name does not follow the key.
    EditCalendar(0, [](QVDBCalendar& c) { c.PutAdminKey("ZZ"); });
    uint32_t const term = AddTerm(0, "S1");
    uint32_t const period = AddPeriod(0, "P1", "1");
    Run(); // sets the database; the sets are empty again after it

    // The literal is written 0u because a plain 0 would fit the record number and the pointer
    // overload equally well and would not compile.
    EXPECT_EQ(XString("DEFAULT CALENDAR"), builder->GetCalendarName(0u));
    EXPECT_EQ(XString("Calendar HS"), builder->GetCalendarName(hs));
    EXPECT_EQ(XString("Calendar HS"), builder->GetCalendarName(Calendar(hs).get()));
    EXPECT_EQ(XString("DEFAULT CALENDAR"), builder->GetCalendarName(Calendar(0).get()));
    EXPECT_EQ(XString("S1"), builder->GetTermName(term));
    EXPECT_EQ(XString("P1"), builder->GetPeriodName(period));
    // Neither a record number past the end nor an unset one is an error; both give an empty name.
    EXPECT_EQ(XString(""), builder->GetTermName(99));
    EXPECT_EQ(XString(""), builder->GetPeriodName(0xFFFFFFFF));

    // The run may have logged lines of its own, and the comparison below is against the complete
    // list.
    log.lines.clear();
    // A warning about a record that is not explicitly defined drops from level 7 to level 4, the
    // level of LogInfo, and gets a suffix that says why.
    builder->LogWarningExplicit(true, "a");
    builder->LogWarningExplicit(false, "b");
    builder->LogError("c");
    builder->LogInfo("d");
    EXPECT_EQ((std::vector<std::string>{"7 a", "4 b (Record not explicitly defined)", "8 c", "4 d"}), log.lines);

    // Without a log nothing is written and nothing fails.
    QVLDBOptimTableBuilder quiet{XDateTime()};
    quiet.LogError("nobody hears");
}

TEST_F(QVLDBOptimTableBuilderTest, LimitsStartAtTheirDefaultsAndOutliveRuns)
{
    EXPECT_EQ(21u, builder->GetMaxExpectedTerms());
    EXPECT_EQ(20u, builder->GetMaxExpectedDays());
    EXPECT_EQ(50u, builder->GetMaxExpectedPeriods());
    EXPECT_EQ(14u, builder->GetMaxExpectedTimeSlots());
    EXPECT_EQ(40u, builder->GetMaxExpectedBins());
    // The limit is changed before two runs, so a run that put the default of 21 back would be
    // noticed.
    builder->PutMaxExpectedTerms(30);
    Run();
    Run();
    EXPECT_EQ(30u, builder->GetMaxExpectedTerms());
}
