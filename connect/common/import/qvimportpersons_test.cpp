/*
 * Feeds short import texts with student or staff header columns to the importer, then looks up the
 * stored records by key and checks their fields, links and log lines. ReadText and FullImport run
 * an import, Student, Staff and Section fetch a record afterwards, and Links and Meetings turn
 * table rows into comparable text. The tables and the log live on through a test, so a second
 * ReadText updates what the first one stored, and the log is cleared before a new comparison. A
 * record object is fetched again after each import whose effect on it is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvdbaddress.h"
#include "qvdblocker.h"
#include "qvdbnote.h"
#include "qvimportstoretestsupport.h"
#include "qvschoolconf.h"
#include "xdbcustomfield.h"
#include "xdbownedstring.h"

namespace {

class ImportPersonTest : public QVImportStoreTest {
protected:
    // The student's lockers as "number:combination".
    Lines Lockers(uint32_t student)
    {
        // Scans the whole locker table and keeps the rows this student owns, in table order, so
        // expected lists must follow the order in which the lockers were stored. A locker without
        // a combination still ends in the colon, as in "B2:".
        Lines out;
        for (uint32_t i = 0; i < school->m_STUD_LOCK->Count(); ++i) {
            auto locker = Record<QVDBLocker>(school->m_STUD_LOCK, i);
            if (locker->GetOwnerIdx() == student)
                out.push_back(std::string(locker->GetLockerNum()) + ":" + locker->GetCombo());
        }
        return out;
    }
};

TEST_F(ImportPersonTest, AStudentLineStoresNamesFlagsAndIdentification)
{
    // The first name, StdActive and StdIsESE are empty here. The empty first name leaves John from
    // the full name in place, the empty StdActive reads as not active, and the empty StdIsESE
    // reads as Yes.
    ReadText("StdKey,StdFullName,StdFirstName,StdSex,StdActive,StdIsESE\n123,\"SMITH, JOHN\",,f,,\n");
    std::unique_ptr<QVDBStudent> student = Student("123");
    ASSERT_NE(nullptr, student);
    EXPECT_STREQ("123", student->GetIDNumber());
    EXPECT_STREQ("Smith", student->GetLastName());
    EXPECT_STREQ("John", student->GetFirstName());
    EXPECT_STREQ("John", student->GetGoesByName());
    // Sex is stored as a number: f gives 2, and m in the second import gives 1.
    EXPECT_EQ(2u, student->GetSex());
    EXPECT_FALSE(student->IsActive());
    EXPECT_STREQ("Yes", student->GetIsESE());
    EXPECT_TRUE(student->IsDefinedExplicit());

    // A non-empty first name overwrites the full name's; the last name
    // imported stays; StdNum replaces the number, a later StdKey does not.
    ReadText("StdKey,StdNum,StdFullName,StdFirstName,StdSex\n123,9,\"JONES, MARY\",Jack,m\n");
    // The student is still found under key 123 although the same line changes the ID number to 9,
    // so the lookup does not depend on that number.
    student = Student("123");
    EXPECT_STREQ("9", student->GetIDNumber());
    EXPECT_STREQ("Smith", student->GetLastName());
    EXPECT_STREQ("Jack", student->GetFirstName());
    // The goes-by name was filled from the first import's John and does not follow the new first
    // name Jack.
    EXPECT_STREQ("John", student->GetGoesByName());
    EXPECT_EQ(1u, student->GetSex());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportPersonTest, LockersAndTheLeaveDateDecideWhatTheLineSays)
{
    // The number column appears twice, and a combination belongs to the number before it: 12-34
    // goes to A1, and B2 gets none. Columns act from left to right, so a leave date that has
    // passed switches off the Y read before it, while student 6's date far ahead leaves it on.
    ReadText("StdKey,StdLockerNum,StdLockerCombo,StdLockerNum,StdActive,StdLeaveDate\n5,A1,12-34,B2,Y,20010630\n"
             "6,,,,Y,20990630\n");
    std::unique_ptr<QVDBStudent> student = Student("5");
    EXPECT_EQ(Lines({"A1:12-34", "B2:"}), Lockers(student->GetRecordIdx()));
    EXPECT_FALSE(student->IsActive());
    EXPECT_TRUE(Student("6")->IsActive());
    // With StdActive after the leave date, StdActive decides.
    ReadText("StdKey,StdLeaveDate,StdActive\n5,20010630,Y\n");
    EXPECT_TRUE(Student("5")->IsActive());
}

TEST_F(ImportPersonTest, AHomeroomMadeByTheImportStaysVisibleAcrossFullImports)
{
    // With no name or teacher column the section is called HomeRoom, and its key joins name, room
    // and teacher with dashes. The empty teacher leaves the last dash, giving "HomeRoom-12-".
    std::string const text = "StdKey,StdHRRoomNum\n7,12\n8,12\n";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        FullImport(text);
        // Both students share one section, and the second run must find it again instead of adding
        // another.
        ASSERT_EQ(1u, school->m_SECT->Count());
        std::unique_ptr<QVDBSection> section = Section("HomeRoom-12-");
        ASSERT_NE(nullptr, section);
        EXPECT_TRUE(section->IsVisible());
        EXPECT_STREQ("HomeRoom", section->GetName());
        EXPECT_EQ("12", Key<QVDBRoom>(school->m_ROOM, section->GetRoomIdx()));
        EXPECT_EQ(Lines({"- - - 12"}), Meetings("HomeRoom-12-"));
        // Links are compared as "owner index>section index", so the record indexes are read afresh
        // in each run.
        std::string const sect = std::to_string(section->GetRecordIdx());
        uint32_t s7 = Student("7")->GetRecordIdx();
        uint32_t s8 = Student("8")->GetRecordIdx();
        EXPECT_EQ(Lines({std::to_string(s7) + ">" + sect, std::to_string(s8) + ">" + sect}),
                  Links(school->m_STUD_SECT));
        EXPECT_EQ(section->GetRecordIdx(), Student("7")->GetHomeRoomSecIdx());
        EXPECT_EQ(section->GetRecordIdx(), Student("8")->GetHomeRoomSecIdx());
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportPersonTest, AHomeroomWithATeacherIsFoundByNameRoomAndTeacher)
{
    // A section of the SIS named R12 in room 12 that T1 teaches is reused.
    for (XDBTable* table : {static_cast<XDBTable*>(school->m_SECT), static_cast<XDBTable*>(school->m_ROOM),
                            static_cast<XDBTable*>(school->m_STAF), static_cast<XDBTable*>(school->m_STAF_SECT)})
        table->OpenReadWrite();
    // The key X1 does not have the name-room-teacher form, so student 1 can reach this section
    // only through a match on its name, room and teacher link.
    std::unique_ptr<QVDBSection> x1(importer.GetSection(XString("X1")));
    x1->PutName("R12");
    x1->PutRoomIdx(importer.GetRoomIdx(XString("12")));
    x1->SetModified();
    school->m_SECT->Put(x1.get());
    // This link makes T1 the teacher of X1, which is what separates the two students' lines below.
    std::unique_ptr<XDBOwnedRecord> taught(
        school->m_STAF_SECT->FindOrNewByOwnerRecord(importer.GetStaffIdx(XString("T1")), x1->GetRecordIdx()));
    taught->SetModified();
    school->m_STAF_SECT->Put(taught.get());
    ReadText("StdKey,StdHRName,StdHRRoomNum,StdHRTeacherRef,StdHRPeriodRef\n1,R12,12,T1,2\n2,R12,12,T2,2\n");
    // X1 was given no meeting here, yet the line's period 2 does not prevent the match.
    EXPECT_EQ(Section("X1")->GetRecordIdx(), Student("1")->GetHomeRoomSecIdx());
    // Another teacher gets a section of its own, with the meeting and the link.
    std::unique_ptr<QVDBSection> made = Section("R12-12-T2");
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(made->GetRecordIdx(), Student("2")->GetHomeRoomSecIdx());
    EXPECT_EQ(Lines({"- - 2 12"}), Meetings("R12-12-T2"));
    std::string const link = std::to_string(Staff("T2")->GetRecordIdx()) + ">" + std::to_string(made->GetRecordIdx());
    // The table also holds T1's link to X1, so the test searches for the new link instead of
    // comparing the whole list.
    Lines links = Links(school->m_STAF_SECT);
    EXPECT_NE(links.end(), std::find(links.begin(), links.end(), link));

    // A homeroom section named by key leaves the homeroom columns without effect.
    ReadText("StdKey,StdHRSecRef,StdHRRoomNum,StdHRName\n3,X1,99,Other\n");
    EXPECT_EQ(Section("X1")->GetRecordIdx(), Student("3")->GetHomeRoomSecIdx());
    // "Other-99-" is the key the name and room columns would have produced had they been used.
    EXPECT_EQ(nullptr, Section("Other-99-"));
}

TEST_F(ImportPersonTest, ScheduleLinksUseTheCourseKeyUnderThePragma)
{
    ReadText("#pragma crskeyinseckey\nStdKey,StdSecRef,StdCrsRef\n1,01,MATH\n1,02,ART\n");
    uint32_t student = Student("1")->GetRecordIdx();
    EXPECT_EQ(Lines({std::to_string(student) + ">" + std::to_string(Section("01--MATH")->GetRecordIdx()),
                     std::to_string(student) + ">" + std::to_string(Section("02--ART")->GetRecordIdx())}),
              Links(school->m_STUD_SECT));
}

TEST_F(ImportPersonTest, AddressesGoToTheTypeTheLineNames)
{
    // The type column affects the columns after it. StdAddress1 comes first and goes to Home,
    // StdCity and StdState go to Summer, and StdMailZip goes to Mail whatever type is set.
    ReadText("StdKey,StdAddress1,StdAddressTypeRef,StdCity,StdState,StdMailZip\n1,1 MAIN ST,Summer,SPRINGFIELD,il,"
             "12345\n");
    uint32_t student = Student("1")->GetRecordIdx();
    std::unique_ptr<QVDBAddress> home(school->m_STUD_ADDR->FindByOwnerType(student, XString("Home")));
    ASSERT_NE(nullptr, home);
    EXPECT_STREQ("1 Main St", home->GetAddr1());
    // An empty city shows that the later type did not send StdCity to Home as well.
    EXPECT_STREQ("", home->GetCity());
    std::unique_ptr<QVDBAddress> summer(school->m_STUD_ADDR->FindByOwnerType(student, XString("Summer")));
    ASSERT_NE(nullptr, summer);
    EXPECT_STREQ("Springfield", summer->GetCity());
    // Street and city are recased from capitals, but the state is kept as typed.
    EXPECT_STREQ("il", summer->GetState());
    std::unique_ptr<QVDBAddress> mail(school->m_STUD_ADDR->FindByOwnerType(student, XString("Mail")));
    ASSERT_NE(nullptr, mail);
    EXPECT_STREQ("12345", mail->GetZip());
}

TEST_F(ImportPersonTest, AlertsShareOneRecordAndTheLegalAlertIsANote)
{
    ReadText("StdKey,StdMedAlert,StdMedAlertLifeThreatening,StdLegalAlert\n1,Bee stings,Y,Court order\n2,,N,\n");
    uint32_t student = Student("1")->GetRecordIdx();
    // The medical alert is the record whose field definition is kNone, and both the text column
    // and the flag column write to it.
    std::unique_ptr<XDBCustomField> alert(school->m_STUD_MEDC->FindByOwnerFieldDef(student, kNone));
    ASSERT_NE(nullptr, alert);
    EXPECT_STREQ("Bee stings", alert->GetValue());
    // The value type carries the flag: 2 for life threatening, 1 when the flag is N.
    EXPECT_EQ(2u, alert->GetValueType());
    // Student 2 has an empty text and an N, which together create no record.
    EXPECT_EQ(1u, school->m_STUD_MEDC->Count());
    std::unique_ptr<QVDBNote> note(
        school->m_STUD_NOTE->FindByOwnerAdminKey(student, XString("QUORVEL_LEGAL_ALERT_ADMINKEY")));
    ASSERT_NE(nullptr, note);
    EXPECT_STREQ("Legal Alert", note->GetTitle());
    EXPECT_STREQ("Court order", note->GetContent());
    // A legal alert with text has severity 2; emptying it further down brings the severity back to
    // 0.
    EXPECT_EQ(2u, note->GetSeverity());
    EXPECT_EQ(1u, school->m_STUD_NOTE->Count());

    // The flag alone (its sibling column absent) finds the same record.
    ReadText("StdKey,StdMedAlertLifeThreatening\n1,N\n3,Y\n");
    alert.reset(school->m_STUD_MEDC->FindByOwnerFieldDef(student, kNone));
    EXPECT_EQ(1u, alert->GetValueType());
    alert.reset(school->m_STUD_MEDC->FindByOwnerFieldDef(Student("3")->GetRecordIdx(), kNone));
    ASSERT_NE(nullptr, alert);
    // Student 3 has a flag but no text, so the record gets a standard text.
    EXPECT_STREQ("Life threatening condition", alert->GetValue());
    EXPECT_EQ(2u, alert->GetValueType());

    ReadText("StdKey,StdLegalAlert,StdNote\n1,,See the office\n");
    // An empty StdLegalAlert clears the content but keeps the note, so it is still found by its
    // admin key. StdNote writes to a separate note under another key.
    note.reset(school->m_STUD_NOTE->FindByOwnerAdminKey(student, XString("QUORVEL_LEGAL_ALERT_ADMINKEY")));
    EXPECT_STREQ("", note->GetContent());
    EXPECT_EQ(0u, note->GetSeverity());
    note.reset(school->m_STUD_NOTE->FindByOwnerAdminKey(student, XString("QUORVEL_INTERNAL_NOTE_KEY")));
    ASSERT_NE(nullptr, note);
    EXPECT_STREQ("Note", note->GetTitle());
    EXPECT_STREQ("See the office", note->GetContent());
}

TEST_F(ImportPersonTest, StaffLinesAndTheirPlatesPhotosAndKeys)
{
    // The importer holds a plain pointer to this local object, so the pointer is set back to null
    // at the end of the test.
    QVSchoolConf conf;
    conf.StudPhotoIndexType = kQVPhotoIndexType_StateID;
    // Staff photos use their own index type here, so TchSSN counts as the staff photo id and
    // StdStateID as the student one.
    conf.StaffPhotoUseStudSettings = false;
    conf.StaffPhotoIndexType = kQVPhotoIndexType_SSN;
    importer.SchoolConf = &conf;
    ReadText("TchKey,TchFullName,TchPosition,TchSSN,TchLicPlate,StdLicPlate\nT1,\"Dr John Smith\",teacher,123,ABC,X\n"
             "T2,,,,,XYZ\n");
    std::unique_ptr<QVDBStaff> staff = Staff("T1");
    ASSERT_NE(nullptr, staff);
    EXPECT_STREQ("Smith", staff->GetLastName());
    EXPECT_STREQ("teacher", staff->GetPosition());
    EXPECT_TRUE(importer.HadStaffPhotoId);
    EXPECT_FALSE(importer.HadStudPhotoId);
    // Only ABC is stored. X and XYZ stand in a student column on staff lines, which is skipped.
    EXPECT_EQ(1u, school->m_STAF_LICP->Count());
    // The mismatch is reported once, for the header, and not again for the two data lines. The
    // leading 7 is the log level of a warning.
    EXPECT_EQ(Lines({"7 t.QDE, 1: Header field StdLicPlate does not match key field TchKey"}), log.lines);

    log.lines.clear();
    ReadText("StdKey,StdStateID,StdLicPlate\n1,FL1,abc\n,FL2,xyz\n");
    EXPECT_TRUE(importer.HadStudPhotoId);
    // The line without a key stores neither a student nor its plate xyz, so one plate and one
    // student remain.
    EXPECT_EQ(1u, school->m_STUD_LICP->Count());
    EXPECT_EQ(Lines({"4 t.QDE, 3: Blank student key used, line not stored."}), log.lines);
    EXPECT_EQ(1u, school->m_STUD->Count());

    log.lines.clear();
    // A blank staff key is refused in the same way, with an informational entry at level 4.
    ReadText("TchKey,TchPosition\n,x\n");
    EXPECT_EQ(Lines({"4 t.QDE, 2: Blank staff key used, line not stored."}), log.lines);
    importer.SchoolConf = nullptr;
}

}  // namespace
