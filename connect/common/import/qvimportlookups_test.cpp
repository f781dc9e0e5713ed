/*
 * Calls the importer's lookup functions directly, with no import text, and checks which record or
 * index each key yields. A lookup either finds a stored record or makes one. The tests therefore
 * read records back from the tables, count them and compare the log to tell the two apart. The
 * importer keeps state between calls, such as its retained person, HadNonDefaultCalendar,
 * IsUpdateFile and FlagWrites, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qvdbcalendar.h"
#include "qvdbcndtype.h"
#include "qvdbcourse.h"
#include "qvdbfee.h"
#include "qvdbperiod.h"
#include "qvdbroom.h"
#include "qvdbrotday.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbterm.h"
#include "qvdbtimeframe.h"
#include "qvimportlinetestsupport.h"
#include "xexception.h"

namespace {

class ImportLookupTest : public QVImportLineTest {
protected:
    ImportLookupTest()
    {
        // The table pointers have different types, so each is cast to XDBTable* to give the braced
        // list one element type.
        for (XDBTable* table : {static_cast<XDBTable*>(school->m_STUD), static_cast<XDBTable*>(school->m_STAF),
                                static_cast<XDBTable*>(school->m_ROOM), static_cast<XDBTable*>(school->m_FEAC),
                                static_cast<XDBTable*>(school->m_CORS), static_cast<XDBTable*>(school->m_SECT),
                                static_cast<XDBTable*>(school->m_CDIN_TYPE)})
            table->OpenReadWrite();
    }
    // A derived destructor runs before the base members are destroyed, so the importer is still
    // alive when its retained records are released.
    ~ImportLookupTest() override { importer.ResetRetainedRecords(); }

    // Reads a record back from the table, so a test sees what was stored and not the object it
    // holds in memory. The caller owns the result. The cast is unchecked, so Rec must be the
    // record type of the table.
    template <class Rec>
    std::unique_ptr<Rec> Stored(XDBTable* table, uint32_t idx)
    {
        return std::unique_ptr<Rec>(static_cast<Rec*>(table->Get(idx)));
    }
};

TEST_F(ImportLookupTest, KeysFindTheirRecordWithoutRegardToCase)
{
    uint32_t room = importer.GetRoomIdx(XString("R1"));
    EXPECT_NE(kNone, room);
    EXPECT_EQ(room, importer.GetRoomIdx(XString("r1")));
    EXPECT_EQ(1u, school->m_ROOM->Count());
    // For these kinds an empty key names nothing: the result is kNone or null, no record is made
    // and nothing is logged. The room count stays at 1.
    EXPECT_EQ(kNone, importer.GetRoomIdx(XString("")));
    EXPECT_EQ(kNone, importer.GetTermIdx(XString("")));
    EXPECT_EQ(kNone, importer.GetRotDayIdx(XString("")));
    EXPECT_EQ(kNone, importer.GetTumbleIdx(XString("")));
    EXPECT_EQ(nullptr, importer.GetTumble(XString("")));
    EXPECT_EQ(nullptr, importer.GetLunch(XString("")));
    EXPECT_EQ(1u, school->m_ROOM->Count());
    EXPECT_TRUE(log.lines.empty());

    // Blank course and section keys are used, with a note.
    EXPECT_NE(kNone, importer.GetSectionIdx(XString("")));
    // The course returned belongs to the caller. Only the logged note matters here, so it is
    // deleted at once.
    delete importer.GetCourse(XString(""));
    EXPECT_EQ(Lines({"4 Blank section key used.", "4 Blank course key used."}), log.lines);
}

TEST_F(ImportLookupTest, PeriodsCalendarsFeeAccountsAndTimeFramesHaveTheirOwnRules)
{
    EXPECT_EQ(kNone, importer.GetPeriodIdx(XString("BEFORE")));
    EXPECT_EQ(kNone, importer.GetPeriodIdx(XString("")));
    EXPECT_EQ(0u, importer.GetPeriodIdx(XString("after")));
    uint32_t before = importer.GetPeriodIdx(XString("before"));
    EXPECT_NE(kNone, before);
    // Index 0 is a valid period, the one "after" got, so "before" is checked against 0 as well as
    // kNone to show that it has a record of its own.
    EXPECT_NE(0u, before);

    EXPECT_EQ(0u, importer.GetCalendarIdx(XString("")));
    // Checked between the two lookups, because the one for C2 sets the flag. An empty key means
    // calendar 0 and leaves it false.
    EXPECT_FALSE(importer.HadNonDefaultCalendar);
    EXPECT_NE(0u, importer.GetCalendarIdx(XString("C2")));
    EXPECT_TRUE(importer.HadNonDefaultCalendar);

    // An empty key stands for the account "school". SCHOOL then finds the same record, whose
    // stored key is in lower case.
    uint32_t account = importer.GetFeeAccountIdx(XString(""));
    EXPECT_EQ(account, importer.GetFeeAccountIdx(XString("SCHOOL")));
    EXPECT_STREQ("school", Stored<QVDBFeeAccount>(school->m_FEAC, account)->GetAdminKey());

    uint32_t day = importer.GetTimeFrameIdx(XString(""));
    auto frame = Stored<QVDBTimeFrame>(school->m_TIMF, day);
    EXPECT_STREQ("Day", frame->GetCode());
    EXPECT_STREQ("Day", frame->GetName());
    // The first empty key made the frame "Day" and the second finds it again, so the count stays
    // at 1.
    EXPECT_EQ(day, importer.GetTimeFrameIdx(XString("")));
    EXPECT_EQ(1u, school->m_TIMF->Count());
}

TEST_F(ImportLookupTest, NewPeopleAreStoredAtOnceAndRetainedByExactKey)
{
    std::unique_ptr<QVDBStudent> student(importer.GetStudent(XString("1001")));
    ASSERT_NE(kNone, student->GetRecordIdx());
    // A new student has no name yet, so the key after a tilde fills in as last name: 1001 gives
    // ~1001.
    EXPECT_STREQ("~1001", Stored<QVDBStudent>(school->m_STUD, student->GetRecordIdx())->GetLastName());
    EXPECT_EQ(student->GetRecordIdx(), importer.GetStudentIdx(XString("1001")));

    importer.GetRetainedStudent(XString("a1"));
    QVDBStudent* first = importer.RetainedStudent;
    first->PutFirstName("Ann");  // not put: the next line of the same key sees it
    importer.GetRetainedStudent(XString("a1"));
    EXPECT_EQ(first, importer.RetainedStudent);
    EXPECT_STREQ("Ann", importer.RetainedStudent->GetFirstName());
    // A1 is not exactly a1, so the retained object is given up and the record is read from the
    // table again. That lookup ignores case and finds the stored a1, which lacks the first name
    // because "Ann" was never put. The count of 2 is 1001 and a1.
    importer.GetRetainedStudent(XString("A1"));
    EXPECT_STREQ("", importer.RetainedStudent->GetFirstName());
    EXPECT_EQ(2u, school->m_STUD->Count());

    importer.GetRetainedStaff(XString("T1"));
    ASSERT_NE(nullptr, importer.RetainedStaff);
    EXPECT_NE(kNone, importer.RetainedStaff->GetRecordIdx());
    EXPECT_EQ(importer.RetainedStaff->GetRecordIdx(), importer.GetStaffIdx(XString("t1")));
}

TEST_F(ImportLookupTest, RecordsAreMarkedImportedOrUpdated)
{
    // The import's pre-pass clears ImportedNow on every stored record.
    uint32_t room = importer.GetRoomIdx(XString("R1"));
    {
        auto stored = Stored<QVDBRoom>(school->m_ROOM, room);
        EXPECT_TRUE(stored->IsImportedNow());
        EXPECT_TRUE(stored->IsImportedEver());
        EXPECT_FALSE(stored->IsUpdated());
        // Plays the part of the pre-pass by hand, so that the next lookup has a cleared flag to
        // set.
        stored->ClearImportedNowNoMod();
        school->m_ROOM->PutFlagsNoModChange(stored.get());
    }
    EXPECT_FALSE(Stored<QVDBRoom>(school->m_ROOM, room)->IsImportedNow());
    EXPECT_EQ(0u, importer.FlagWrites);  // a new record's flags go with it
    importer.GetRoomIdx(XString("R1"));
    EXPECT_TRUE(Stored<QVDBRoom>(school->m_ROOM, room)->IsImportedNow());
    importer.GetRoomIdx(XString("R1"));
    // Of the two lookups after the clearing, the first sets the flag again and writes it. The
    // second finds it set and writes nothing, so the count is 1, not 2.
    EXPECT_EQ(1u, importer.FlagWrites);

    // In an update file a new record is marked updated only, and neither of its imported flags is
    // set.
    importer.IsUpdateFile = true;
    uint32_t updated = importer.GetRoomIdx(XString("R2"));
    auto stored = Stored<QVDBRoom>(school->m_ROOM, updated);
    EXPECT_TRUE(stored->IsUpdated());
    EXPECT_FALSE(stored->IsImportedNow());
    EXPECT_FALSE(stored->IsImportedEver());
}

TEST_F(ImportLookupTest, MarkingAMarkedRecordAgainWritesNothing)
{
    std::unique_ptr<QVDBRoom> room(importer.GetRoom(XString("R1")));
    school->m_ROOM->Put(room.get());
    // Read-only, any write would throw.
    school->m_ROOM->Close();
    school->m_ROOM->OpenRead();
    importer.MarkRecordRead(school->m_ROOM, room.get());
    importer.IsUpdateFile = true;
    // The mark for an update file is not yet on the record, so this call has to write and throws.
    // It also proves that the silent call before it wrote nothing.
    EXPECT_THROW(importer.MarkRecordRead(school->m_ROOM, room.get()), XException);
}

TEST_F(ImportLookupTest, CodesAndNamesFillEachOtherWhileTheyEqualTheKey)
{
    std::unique_ptr<QVDBRotDay> day(importer.GetRotDay(XString("3")));
    EXPECT_STREQ("Day 3", day->GetName());
    // The name "Day 3" was still the one made from the key, so the new code C changes it to "Day
    // C". MON below gives "Mon", without the prefix.
    importer.StoreSchedParamCode(day.get(), XString("C"));
    EXPECT_STREQ("C", day->GetCode());
    EXPECT_STREQ("Day C", day->GetName());

    std::unique_ptr<QVDBRotDay> monday(importer.GetRotDay(XString("4")));
    importer.StoreSchedParamCode(monday.get(), XString("MON"));
    EXPECT_STREQ("Mon", monday->GetName());

    std::unique_ptr<QVDBTerm> term(importer.GetTerm(XString("Q1")));
    // The code still equals the key Q1, so the name fills it with its first three letters, FIR.
    // After that the name no longer equals the key, so the later code 1Q leaves it alone, and an
    // empty name changes nothing.
    importer.StoreSchedParamName(term.get(), XString("FIRST QUARTER"));
    EXPECT_STREQ("First Quarter", term->GetName());
    EXPECT_STREQ("FIR", term->GetCode());
    importer.StoreSchedParamCode(term.get(), XString("1Q"));
    EXPECT_STREQ("1Q", term->GetCode());
    EXPECT_STREQ("First Quarter", term->GetName());
    importer.StoreSchedParamName(term.get(), XString(""));
    EXPECT_STREQ("First Quarter", term->GetName());

    // A code first: the later name leaves the code alone.
    std::unique_ptr<QVDBTerm> semester(importer.GetTerm(XString("S1")));
    importer.StoreSchedParamCode(semester.get(), XString("SEM1"));
    EXPECT_STREQ("Sem1", semester->GetName());
    importer.StoreSchedParamName(semester.get(), XString("FALL"));
    EXPECT_STREQ("SEM1", semester->GetCode());
    EXPECT_STREQ("Fall", semester->GetName());

    std::unique_ptr<QVDBCndType> type(school->m_CDIN_TYPE->FindOrNewByAdminKey(XString("F")));
    importer.StoreCndTypeCode(type.get(), XString("FIGHT"));
    EXPECT_STREQ("Fight", type->GetName());
    importer.StoreCndTypeName(type.get(), XString("PHYSICAL FIGHT"));
    EXPECT_STREQ("FIGHT", type->GetCode());
    EXPECT_STREQ("Physical Fight", type->GetName());

    XString section("S1");
    // The section key is changed in place: S1 with course MATH becomes S1--MATH.
    importer.BuildSecCrsKey(section, XString("MATH"));
    EXPECT_STREQ("S1--MATH", section.Get());
}

}  // namespace
