// The detail panes over a small card written from the school below: the
// cases the sample school lacks (a class with two teachers, incidents
// without types or with several, custom values linking to records, a
// student and a contact with nothing to show).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "classdetailpane.h"
#include "contactdetailpane.h"
#include "detailpanetestsupport.h"
#include "incidentdetailpane.h"
#include "personidpane.h"
#include "qvdbpersonsection.h"
#include "qvdbsection.h"
#include "tarselcardtest.h"
#include "xdbownedrecord.h"
#include "wcedriver.h"
#include "xjpegtestsupport.h"
#include "xuimetrics.h"
#include "xuiscrollingdrawarea.h"
#include "xuiview.h"
#include "xuiwindowclasses.h"

namespace {

namespace fs = std::filesystem;

// The source text the card is written from; each table is a header line, its rows and a closing
// asterisk. A repeated SecTchRef column gives one section several teachers: BAND-01 has T2, T4 and
// T3, of whom T4 is inactive. Incident IN2 appears only in the table of type references, so it has
// two types but no date, category or police data. Student S3's buddy S1 exists, while S4's buddy
// S9 names nobody. Contact S1-1 comes from a block without a pickup column, so its pickup right is
// unknown and not refused.
char const kSchool[] = R"(// A small school for the detail pane tests.
#pragma exportsource "Test SIS"
#pragma exportdate 20250905
#pragma schoolname "Small School"
#pragma timeformat "HH:NN"
#custombasicfield Buddy Buddy STUDENT
#custombasicfield Club Club SECTION
#custombasicfield Extra Extra
#include calendar_weekly.inc
RoomKey,RoomName,RoomDesc
101,Room 101,North
*
SchlKey,TchKey,TchFirstName,TchLastName,TchSex,TchCalRef,TchActive
0042,T1,Olga,Other,F,REG,Y
0042,T2,Ann,Smith,F,REG,Y
0042,T3,Kim,Jones,M,REG,Y
0042,T4,Ina,Active,F,REG,N
*
StdKey,StdNum,StdFirstName,StdLastName,StdSex,StdCalRef,StdPhotoID,StdBuddy,StdClub,StdExtra,StdBirthdate
S1,0001,John,Smith,M,REG,,,,,20130911
S2,0002,,,,REG,P2,,,,
S3,0003,Amy,Brown,F,REG,,S1,BAND-01,,
S4,0004,Flo,Future,F,REG,,S9,,,20300101
*
ConStdRef,ConKey,ConFirstName,ConLastName,ConLivesWith,ConHasCustody
S1,S1-1,Pat,Smith,N,N
*
ConStdRef,ConKey,ConFirstName,ConLastName,ConLivesWith,ConHasCustody,ConPickup,ConDontCall,ConLanguage
S3,S3-1,Nora,Banned,N,N,N,Y,Spanish
S3,S3-2,Paul,Allowed,N,N,Y,N,
*
CrsKey,CrsCode,CrsName,CrsSubject
BAND,BAND,Band,Music
*
SecKey,SecName,SecCrsRef,SecTchRef,SecTchRef,SecTchRef,SecRoomRef,SecTermRef,SecPerRef,SecDayGroup,SecCalRef,SecType
BAND-01,Band 01,BAND,T2,T4,T3,101,YR,1,AB,REG,ACTIVITY
TEAM-01,Team 01,BAND,T1,,,101,YR,2,AB,REG,SPORT
*
CndInTypeKey,CndInTypeCode,CndInTypeName,CndInTypePositive,CndInTypeCategory
TA,TA,Type A,N,A
TB,TB,Type B,N,B
*
CndInKey,CndInDate,CndInTime,CndInPerpName,CndInCategory,CndInPoliceCalled,CndInPoliceName
IN1,20260116,14:15,J. Doe,,N,
IN3,20260116,14:15,,C,Y,Dee
*
CndInKey,CndInTypeRef
IN2,TA
IN2,TB
IN3,TA
*
)";

// A fixture whose card is written once and then shared by the tests of the suite. The static flag
// written carries the outcome from the suite setup to each test's SetUp.
class SmallCardTest : public DetailPaneCardTest {
protected:
    // CTest runs each test in a process of its own, in parallel: one folder
    // per process.
    static std::string Base() { return testing::TempDir() + "detailpane-small-" + std::to_string(getpid()); }
    static std::string CardRoot() { return Base() + "/card"; }

    // Writes the school and its card once for the suite.
    static void SetUpTestSuite()
    {
        std::string const base = Base();
        // A process id can be used again, so a folder left by an earlier run is cleared first.
        fs::remove_all(base);
        fs::create_directories(base + "/school");
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the card writer reads it.
        std::ofstream(base + "/school/main.QDE") << kSchool;
        // Inactive staff stay off the card (hidden), as their links' targets.
        std::ofstream(base + "/school/QVCardPrefs.xml")
            << "<QVCardUpdatePrefsFile>\r\n<QVCardUpdatePrefs IncludeStaffInactive=\"0\"/>\r\n"
               "</QVCardUpdatePrefsFile>\r\n";
        // The school text includes this calendar by its bare name, so it must lie beside main.QDE.
        fs::copy_file(SAMPLE_SCHOOL_DIR "/calendar_weekly.inc", base + "/school/calendar_weekly.inc");
        // The file name P2 matches the StdPhotoID of student S2, the only student with a picture.
        JPEGBytes const photo = MakeGreyRGBJPEG(222, 304);
        std::ofstream(base + "/school/P2.JPG", std::ios::binary)
            .write(reinterpret_cast<char const*>(photo.data()), std::streamsize(photo.size()));
        written = WriteTarselCard(base + "/school", CardRoot(), base + "/writer.log");
    }
    static void TearDownTestSuite()
    {
        // After a failed write the folder stays, because the failure message in SetUp points to
        // the log inside it.
        if (written)
            fs::remove_all(Base());
    }

    void SetUp() override
    {
        // A failed assertion returns here, before the base fixture sets up on a card that was not
        // written.
        ASSERT_TRUE(written) << "card_writer failed: see " << Base() << "/writer.log";
        DetailPaneCardTest::SetUp();
    }
    // Points the base fixture at the card written for this suite.
    std::string CardDir() const override { return CardRoot(); }

    // The record of table whose string slot holds text; -1 when none.
    int64_t Find(XDBTable* table, uint32_t slot, char const* text)
    {
        // Keeps the table open for the loop and closes it again on both returns. The caller must
        // pass a table whose records are XDBVariableRec, with a slot number belonging to that
        // record type. The first match in record order wins, and the int64_t result keeps -1 apart
        // from every 32-bit record number.
        DetailTableRead read(table);
        for (uint32_t i = 0; i < table->Count(); ++i) {
            std::unique_ptr<XDBRecord> record(table->Get(i));
            if (std::string(static_cast<XDBVariableRec const&>(*record).GetString(slot)) == text)
                return i;
        }
        return -1;
    }

    // A class of the section whose ID number is key; -1 when none.
    int64_t ClassOf(char const* key)
    {
        int64_t const section = Find(school->m_SECT, QVDBSection::kIDNumber, key);
        DetailTableRead read(school->m_CLAS);
        // The test for section >= 0 is part of the loop condition because an unfound section, cast
        // to uint32_t, would become 0xFFFFFFFF and be compared with the owners as if it were a
        // record number.
        for (uint32_t i = 0; section >= 0 && i < school->m_CLAS->Count(); ++i)
            if (std::unique_ptr<XDBRecord>(school->m_CLAS->Get(i))->GetOwnerIdx() == uint32_t(section))
                return i;
        return -1;
    }

    // Stays false until the writer succeeds, so a setup that stops early also fails the tests.
    static inline bool written = false;
};

}  // namespace

namespace {

// The inactive teacher T4 is hidden on the card: the class shows the two
// others only, though its link to the section is still there.
TEST_F(SmallCardTest, AClassWithTwoTeachersShowsOneLineEachAndEachLineOpensItsTeacher)
{
    ASSERT_GE(ClassOf("BAND-01"), 0);
    int64_t const smith = Find(school->m_STAF, QVDBStaff::kLastName, "Smith");
    int64_t const jones = Find(school->m_STAF, QVDBStaff::kLastName, "Jones");
    ASSERT_GE(smith, 0);
    ASSERT_GE(jones, 0);
    // ClassOf succeeded above, so this section is known to exist and needs no check of its own.
    int64_t const band = Find(school->m_SECT, QVDBSection::kIDNumber, "BAND-01");
    // Counts the staff links to this section. All three must be on the card, T4's included;
    // otherwise the two lines shown would prove only that a link was missing, not that the pane
    // passes over a hidden teacher.
    uint32_t links = 0;
    {
        DetailTableRead read(school->m_STAF_SECT);
        for (uint32_t i = 0; i < school->m_STAF_SECT->Count(); ++i) {
            std::unique_ptr<XDBOwnedRecord> link(school->m_STAF_SECT->Get(i));
            links += link->GetLinkedRecordIdx() == uint32_t(band) ? 1 : 0;
        }
    }
    EXPECT_EQ(links, 3u);
    ClassDetailPane pane(school.get(), sources);
    std::vector<ShownField> const fields = Show(pane, school->m_CLAS, uint32_t(ClassOf("BAND-01")));
    // The lines are expected in order of staff record number. The numbers are given when the card
    // is written, so the expected text is derived from them instead of assuming that Smith comes
    // first.
    bool const smithFirst = smith < jones;
    ASSERT_GE(fields.size(), 3u);
    EXPECT_EQ(fields[2], Field("Leader", smithFirst ? "Smith, A\nJones, K" : "Jones, K\nSmith, A", kLinkStaff,
                               uint32_t(smithFirst ? smith : jones)));
    EXPECT_EQ(pane.LinkIndexOf(0, 2, kLinkStaff), uint32_t(smithFirst ? smith : jones));
    EXPECT_EQ(pane.LinkIndexOf(1, 2, kLinkStaff), uint32_t(smithFirst ? jones : smith));
    EXPECT_EQ(pane.LinkIndexOf(2, 2, kLinkStaff), 0xFFFFFFFFu);  // past the field's teachers
    EXPECT_EQ(pane.LinkIndexOf(0, 0, kLinkStaff), 0xFFFFFFFFu);  // the name links nowhere
}

TEST_F(SmallCardTest, ASportsSectionsStaffAreItsCoach)
{
    int64_t const cls = ClassOf("TEAM-01");
    ASSERT_GE(cls, 0);
    // The section type decides the label: this SPORT section says Coach where the ACTIVITY section
    // above says Leader.
    ClassDetailPane pane(school.get(), sources);
    EXPECT_EQ(FieldLabelled(Show(pane, school->m_CLAS, uint32_t(cls)), "Coach").text, "Other, O");
}

TEST_F(SmallCardTest, InADrawAreaEachTeacherIsOneLineWhoseTextLineOpensThatTeacher)
{
    HINSTANCE const instance = reinterpret_cast<HINSTANCE>(uintptr_t(0x10000));
    // Colours, metrics and window classes are set up before the windows that depend on them are
    // created.
    XUIColors::InitColors();
    XUIInitHiRes();
    XUIRegisterWindowClasses(instance);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"PaneHost";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND host = CreateWindow(u"PaneHost", u"", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr, instance, nullptr);
    XUIView top(nullptr, 0, XUIWindow::kTopLevel);
    top.Attach(host);
    // The child window carries the id 1096, the same that the draw area is constructed with just
    // below, so the window has to exist first.
    CreateWindow(u"XUISCROLLINGDRAWAREA_CLASS", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 300, host,
                 reinterpret_cast<HMENU>(intptr_t(1096)), instance, nullptr);
    auto* area = new XUIScrollingDrawArea(&top, 1096, 0, 0);  // the view deletes it
    area->SetBounds(XUIRect(0, 0, 240, 300));

    ClassDetailPane pane(school.get(), sources);
    pane.Bind(Record(school->m_CLAS, uint32_t(ClassOf("BAND-01"))));
    pane.Update(nullptr);
    area->SetDataSource(&pane);
    // Lets the pending window messages run, so the area has its lines before they are read.
    WCEDriver::RunUntilIdle();

    std::vector<uint32_t> opened;  // per text line of the teacher field
    for (int32_t i = 0; i < area->LineCount(); ++i) {
        XUIDrawLine const* line = area->Line(i);
        if (line->column->Kind() == 2 && size_t(line->textLine) == opened.size())
            opened.push_back(pane.LinkIndexOf(line->textLine, line->column->Index(),
                                              LinkKind(line->column->Style())));
    }
    int64_t const smith = Find(school->m_STAF, QVDBStaff::kLastName, "Smith");
    int64_t const jones = Find(school->m_STAF, QVDBStaff::kLastName, "Jones");
    std::vector<uint32_t> expected{uint32_t(smith), uint32_t(jones)};
    // As in the test above, the lower record number is expected first.
    if (smith > jones)
        std::swap(expected[0], expected[1]);
    EXPECT_EQ(opened, expected);
    // The pane is destroyed before the view that deletes the area, so it is detached here to leave
    // the area no pointer to a dead source.
    area->SetDataSource(nullptr);
}

TEST_F(SmallCardTest, IncidentsWithoutTypesWithSeveralAndWithTheirOwnCategory)
{
    IncidentDetailPane pane(school.get(), sources);
    // IN1 has no type and shows the text for a missing name. IN2 has no category of its own, so
    // those of its two types are joined to "A, B". IN3 has type TA of category A, but its own
    // category C wins. Only IN3 has the police flag set, and the officer's name follows it.
    struct Case {
        char const* key;
        std::vector<ShownField> expected;
    } const cases[] = {
        {"IN1", {Field("Action", "[No Name]"), Field("Perpetrator", "J. Doe")}},
        {"IN2", {Field("Action", "Type A\nType B"), Field("Category", "A, B")}},
        {"IN3", {Field("Action", "Type A"), Field("Category", "C"), Field("", "Police Called"),
                 Field("Officer Name", "Dee")}},
    };
    for (Case const& c : cases) {
        int64_t const n = Find(school->m_CDIN, QVDBCndIn::kAdminKey, c.key);
        ASSERT_GE(n, 0) << c.key;
        std::vector<ShownField> fields = Show(pane, school->m_CDIN, uint32_t(n));
        std::vector<ShownField> shown;
        // The When field is left out of the comparison; the expected lists above do not name it.
        for (ShownField const& field : fields)
            if (field.label != "When")
                shown.push_back(field);
        EXPECT_EQ(shown, c.expected) << c.key;
    }
}

TEST_F(SmallCardTest, CustomValuesNamingAStudentOrASectionShowTheirNamesAsLinks)
{
    int64_t const amy = Find(school->m_STUD, QVDBStudent::kLastName, "Brown");
    int64_t const john = Find(school->m_STUD, QVDBStudent::kLastName, "Smith");
    int64_t const band = Find(school->m_SECT, QVDBSection::kIDNumber, "BAND-01");
    ASSERT_GE(amy, 0);
    PersonIdPane pane(school.get(), school->m_STUD_CUST, school->m_STUD_PHOT, sources);
    std::vector<ShownField> const fields = Show(pane, school->m_STUD, uint32_t(amy));
    // The linked student is written last name first, and the link is the student's record number,
    // not the key S1 stored in the school text.
    EXPECT_EQ(FieldLabelled(fields, "Buddy"), Field("Buddy", "Smith, John", kLinkStudent, uint32_t(john)));
    // The link kind is a class, yet the index is that of the section record, which is what the
    // custom value names.
    EXPECT_EQ(FieldLabelled(fields, "Club"), Field("Club", "Band 01", kLinkClass, uint32_t(band)));
    EXPECT_EQ(FieldLabelled(fields, "Extra").label, "<none>");  // an empty value makes no field
}

TEST_F(SmallCardTest, APickupNoteShowsOnlyWhenKnownAndARefusalInTheAlertColours)
{
    ContactDetailPane pane(school.get(), "student", school->m_STUD_CUST, school->m_STUD_CONT_CUST,
                           school->m_STUD_ADDR, school->m_STUD_CONT_ADDR, sources);
    int64_t const banned = Find(school->m_STUD_CONT, QVDBContact::kLastName, "Banned");
    int64_t const allowed = Find(school->m_STUD_CONT, QVDBContact::kLastName, "Allowed");
    ASSERT_GE(banned, 0);
    ASSERT_GE(allowed, 0);
    XUIColors::InitColors();
    // Nora's row refuses pickup and forbids contact. Paul's allows pickup, and his N for not
    // calling and his empty language make no field, so his list has a single entry.
    struct Case {
        int64_t contact;
        std::vector<ShownField> fields;
        XUIColors const* pickupColors;
    } const cases[] = {
        {banned,
         {Field("", "NOT authorized for pick up."), Field("", "Do not contact."), Field("Language", "Spanish")},
         &XUIColors::Alert},
        {allowed, {Field("", "Authorized to pick up student.")}, &XUIColors::Default},
    };
    for (Case const& c : cases) {
        // The same pane is bound again for the second contact, so the comparison also shows that
        // the first contact's fields are gone after the load.
        pane.Bind(Record(school->m_STUD_CONT, uint32_t(c.contact)), true);
        pane.Update(nullptr);
        EXPECT_EQ(ShownFields(pane), c.fields);
        // The pickup note is the first field in both cases, so column 0 is the cell whose colours
        // matter.
        int32_t column = 0;
        XUICell cell;
        // The cell starts from its reset state, so the colours checked below are those that
        // reading the row gave it.
        cell.Reset();
        pane.BeginRows(1, &column, &cell);
        pane.GetRow(0, 1, &column, &cell);
        EXPECT_EQ(cell.colors, c.pickupColors);
        pane.EndRows(1, &column, &cell);
    }
    EXPECT_EQ(XUIColors::Alert.text, XUIRGB(180, 0, 0));
    // The alert set differs in its text colour only and keeps the default background.
    EXPECT_EQ(XUIColors::Alert.background, XUIColors::Default.background);
}

TEST_F(SmallCardTest, ABirthDateAfterTodayShowsNoAgeAndALinkToNobodyKeepsItsText)
{
    int64_t const john = Find(school->m_STUD, QVDBStudent::kLastName, "Smith");
    int64_t const flo = Find(school->m_STUD, QVDBStudent::kLastName, "Future");
    ASSERT_GE(john, 0);
    ASSERT_GE(flo, 0);
    PersonIdPane pane(school.get(), school->m_STUD_CUST, school->m_STUD_PHOT, sources);
    // John's twelfth birthday falls six days after the export date in the school text, so on that
    // day he is 11 years and 11 full months old. The result holds only while the day the pane
    // counts from lies in that last month before the birthday.
    EXPECT_EQ(FieldLabelled(Show(pane, school->m_STUD, uint32_t(john)), "Age"), Field("Age", "11 years, 11 months"));
    std::vector<ShownField> const fields = Show(pane, school->m_STUD, uint32_t(flo));
    EXPECT_EQ(FieldLabelled(fields, "Birth Date").text, "Tuesday, January 01, 2030");
    // A birth date still to come is shown as a date, but the Age field is left out altogether and
    // not shown as zero or negative.
    EXPECT_EQ(FieldLabelled(fields, "Age").label, "<none>");
    ShownField const buddy = FieldLabelled(fields, "Buddy");
    // S9 matches no student, so the stored key is shown as text; the field still has the student
    // link kind that its definition gives it.
    EXPECT_EQ(buddy.linkKind, kLinkStudent) << buddy;
    EXPECT_EQ(buddy.text, "S9") << buddy;
}

TEST_F(SmallCardTest, AStudentWithNothingButAPhotoShowsOnlyThePhotoAndNoContactInformation)
{
    // This student has no last name to search for, so the ID number finds the record.
    int64_t const n = Find(school->m_STUD, QVDBStudent::kIDNumber, "0002");
    ASSERT_GE(n, 0);
    PersonIdPane id(school.get(), school->m_STUD_CUST, school->m_STUD_PHOT, sources);
    std::vector<ShownField> const fields = Show(id, school->m_STUD, uint32_t(n));
    ASSERT_EQ(fields.size(), 1u) << testing::PrintToString(fields);
    // 0x5 is the two photo flags 0x1 and 0x4 together. The kind is 0 because a picture takes the
    // counter's value without moving it on.
    EXPECT_EQ(fields[0].flags, 0x5u);
    EXPECT_EQ(fields[0].kind, 0);
    // The picture was written 222 wide and 304 high; the loaded image is 220 wide and keeps its
    // height.
    EXPECT_EQ(id.Photo().Size().x, 220);
    EXPECT_EQ(id.Photo().Size().y, 304);

    ContactDetailPane contacts(school.get(), "student", school->m_STUD_CUST, school->m_STUD_CONT_CUST,
                               school->m_STUD_ADDR, school->m_STUD_CONT_ADDR, sources);
    EXPECT_TRUE(Show(contacts, school->m_STUD, uint32_t(n)).empty());
    // The last word of the message follows the bound record: student here, contact after the
    // second binding below.
    EXPECT_STREQ(contacts.Message().Get(), "No contact information is available for this student.");
    // Pat has only a name, with N for living with the student and for custody, and none of these
    // makes a field.
    int64_t const pat = Find(school->m_STUD_CONT, QVDBContact::kLastName, "Smith");
    ASSERT_GE(pat, 0);
    contacts.Bind(Record(school->m_STUD_CONT, uint32_t(pat)), true);
    contacts.Update(nullptr);
    EXPECT_EQ(contacts.FieldCount(), 0);
    EXPECT_STREQ(contacts.Message().Get(), "No contact information is available for this contact.");
}

}  // namespace
