/*
 * Feeds short import texts to the importer and checks the records, links and log lines that
 * result. ReadText runs a text with its header line, and helpers such as Section, Meetings and
 * Links read the stored tables back for comparison. A meeting is written as term, day, period and
 * room, with "-" for a part the line did not name. Several ReadText calls in one test work on the
 * same school, so record counts depend on their order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvdbcourse.h"
#include "qvdbnote.h"
#include "qvimportstoretestsupport.h"
#include "xdblookuprec.h"

namespace {

class ImportSectionTest : public QVImportStoreTest {};

TEST_F(ImportSectionTest, ASectionLineStoresItsMeetingsTeacherAndType)
{
    ReadText("#pragma crskeyinseckey\n"
             "SecKey,SecCrsRef,SecTermRef,SecDayGroup,SecPerRef,SecRoomRef,SecType,SecTchRef\n"
             "01,MATH1,T1,AB,3,101,homeroom,T9\n"
             "02,MATH1,,,,101,Club,\n"
             "03,MATH1,,,,,,\n");
    EXPECT_TRUE(log.lines.empty());
    std::unique_ptr<QVDBSection> first = Section("01--MATH1");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0u, first->GetSecType());
    EXPECT_TRUE(first->IsDefinedExplicit());
    EXPECT_EQ("MATH1", Key<QVDBCourse>(school->m_CORS, first->GetCourseIdx()));
    // The day group AB splits into A and B, so 1 term x 2 days x 1 period gives two meetings.
    EXPECT_EQ(Lines({"T1 A 3 101", "T1 B 3 101"}), Meetings("01--MATH1"));
    std::unique_ptr<QVDBStaff> teacher = Staff("T9");
    ASSERT_NE(nullptr, teacher);
    EXPECT_EQ(Lines({std::to_string(teacher->GetRecordIdx()) + ">" + std::to_string(first->GetRecordIdx())}),
              Links(school->m_STAF_SECT));

    EXPECT_EQ(kNone, Section("02--MATH1")->GetSecType());
    // A room alone is enough for one meeting, as each empty list counts as one empty key.
    EXPECT_EQ(Lines({"- - - 101"}), Meetings("02--MATH1"));
    ASSERT_NE(nullptr, Section("03--MATH1"));
    EXPECT_TRUE(Meetings("03--MATH1").empty());
    // Three references to MATH1 share one course record.
    EXPECT_EQ(1u, school->m_CORS->Count());
}

TEST_F(ImportSectionTest, RotationsAndGroupsNameOneCharacterKeys)
{
    ReadText("SecKey,SecRotation,SecTermGroup,SecDayRef,SecPerRef,SecDayPerRef,SecName\n"
             "S1,MTWRF,,,1,,world history ii\n"
             "S2,Mon/Wed,Q-1,,,,x\n"
             "S3,Mixed,,X,2,3,\n");
    EXPECT_EQ(Lines({"- M 1 -", "- T 1 -", "- W 1 -", "- R 1 -", "- F 1 -"}), Meetings("S1"));
    EXPECT_STREQ("World History II", Section("S1")->GetName());
    EXPECT_STREQ("Mon/Wed", Section("S2")->GetRotation());
    // Q-1 is a term group, so its two characters become terms; the rotation Mon/Wed adds no days.
    EXPECT_EQ(Lines({"Q - - -", "1 - - -"}), Meetings("S2"));
    // A mixed-case rotation is text only.
    EXPECT_EQ(Lines({"- X 2 -", "- X 3 -"}), Meetings("S3"));

    // A rotation alone names the section's meetings too.
    ReadText("SecKey,SecRotation\nS4,AB\n");
    EXPECT_EQ(Lines({"- A - -", "- B - -"}), Meetings("S4"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportSectionTest, BinsNotesAndTermsAsBinsLinkTheSectionFirst)
{
    ReadText("#pragma termsarebins\n"
             "SecKey,SecBinRef,SecTermRef,SecTermGroup,SecStartDate,SecEndDate,SecCalRef,SecNote\n"
             "S1,B1,Q1,2,20200901,junk,C1,Lab fee due\n");
    std::unique_ptr<QVDBSection> section = Section("S1");
    ASSERT_NE(nullptr, section);
    uint32_t idx = section->GetRecordIdx();
    Lines links = Links(school->m_SECT_BINS);
    // One link comes from the bin column and two from the terms Q1 and 2.
    ASSERT_EQ(3u, links.size());
    // Each link must start with the section's real index, which holds only if the section was
    // stored before the first link.
    for (std::string const& link : links)
        EXPECT_EQ(std::to_string(idx) + ">", link.substr(0, link.find('>') + 1));
    EXPECT_EQ(3u, school->m_BINS->Count());  // B1, Q1 and 2
    EXPECT_FALSE(section->GetStartDate().IsNull());
    // The unreadable end date stays null and costs one log line; the rest of the section is still
    // stored.
    EXPECT_TRUE(section->GetEndDate().IsNull());
    EXPECT_TRUE(importer.HadSecCalRef);
    EXPECT_NE(0u, section->GetCalendarIdx());
    std::unique_ptr<QVDBNote> note(school->m_SECT_NOTE->FindByOwnerAdminKey(idx, XString("QUORVEL_INTERNAL_NOTE_KEY")));
    ASSERT_NE(nullptr, note);
    EXPECT_STREQ("Lab fee due", note->GetContent());
    EXPECT_EQ(Lines({"4 t.QDE, 3: Date value [junk] could not be translated to date using format " +
                     std::string(importer.DateFormat.Get())}),
              log.lines);
}

TEST_F(ImportSectionTest, RoomsCoursesAndLunchCodesKeepTheirNames)
{
    ReadText("RoomKey,RoomName,RoomDesc\nR1,Lab one,Science lab\n");
    std::unique_ptr<QVDBRoom> room(school->m_ROOM->FindOrNewByAdminKey("R1"));
    ASSERT_NE(kNone, room->GetRecordIdx());
    EXPECT_STREQ("Lab one", room->GetName());
    EXPECT_STREQ("Science lab", room->GetDesc());
    EXPECT_TRUE(room->IsDefinedExplicit());

    ReadText("CrsKey,CrsName,CrsSubject\nC1,WORLD HISTORY II,ART\n");
    std::unique_ptr<QVDBCourse> course(school->m_CORS->FindOrNewByAdminKey("C1"));
    ASSERT_NE(kNone, course->GetRecordIdx());
    EXPECT_STREQ("World History II", course->GetName());
    EXPECT_STREQ("ART", course->GetSubject());

    // The second line has an empty key and must leave no record, so the count stays 1.
    ReadText("LunchKey,LunchCode\nL1,B\n,X\n");
    ASSERT_EQ(1u, school->m_LUNC->Count());
    std::unique_ptr<XDBLookupRec> lunch(school->m_LUNC->FindByKey("L1"));
    EXPECT_STREQ("B", lunch->GetCode());
    EXPECT_STREQ("B", lunch->GetName());
    // The name comes before the code here, so the code must not replace it.
    ReadText("LunchKey,LunchName,LunchCode\nL2,Free,F\n");
    lunch.reset(school->m_LUNC->FindByKey("L2"));
    EXPECT_STREQ("F", lunch->GetCode());
    EXPECT_STREQ("Free", lunch->GetName());
}

}  // namespace
