// The privacy filters of the card exchange, seen on the card: what each
// switch blanks, hides or withholds, and what it keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvcardexchangetestsupport.h"
#include "qvdbfee.h"
#include "qvdblocker.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentaggr.h"
#include "qvdbstudentbinscore.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"

namespace {

// The tests put known records into the desktop school's tables, set the card switches, run an
// exchange and read the card's tables back to compare them. Two row types pair each field's
// desktop value with its expected card value, so one table both fills a person and checks it. The
// fixture keeps one desktop database open for the whole test, and the switches live in the shared
// cardPrefs, which keeps its state between exchanges. A test that exchanges more than once
// therefore resets the switches before each Rerun.
uint32_t const kNone = 0xFFFFFFFFu;

// One fixed word of a person: its value on the desktop and on the card.
struct WordCase {
    // The field's name, printed when a comparison fails, since the loops would otherwise not show
    // which row was wrong.
    char const* name;
    // The record's word number, as PutUInt32 and GetUInt32 take it. Going by number lets one loop
    // handle dates, indexes, severities and counts alike.
    uint32_t word;
    uint32_t desktop;
    uint32_t card;
};

// One string slot of a person: its text on the desktop and on the card.
struct TextCase {
    char const* name;
    uint32_t slot;
    char const* desktop;
    // An empty text here means the slot must come back blank; a text equal to the desktop's means
    // the filter must leave it alone.
    char const* card;
};

// The arrays are taken by reference, so their lengths W and T are deduced and a row added to a
// table is picked up without a count to change. The card column is not used here.
template <size_t W, size_t T>
void FillPerson(XDBVariableRec& person, WordCase const (&words)[W], TextCase const (&texts)[T])
{
    for (auto const& c : words)
        person.PutUInt32(c.word, c.desktop);
    for (auto const& c : texts)
        person.PutString(c.slot, c.desktop);
}

// Checks the same rows FillPerson wrote, this time against the card column. EXPECT rather than
// ASSERT lets the loop go on after a mismatch, so one run reports all the wrong fields.
template <size_t W, size_t T>
void ExpectPerson(XDBVariableRec const& person, WordCase const (&words)[W], TextCase const (&texts)[T])
{
    for (auto const& c : words)
        EXPECT_EQ(c.card, person.GetUInt32(c.word)) << c.name;
    for (auto const& c : texts)
        EXPECT_STREQ(c.card, QVDBString(&person, static_cast<int>(c.slot))) << c.name;
}

// One token gives both the printed name and the constant: QV_W(CndSeverity, 5, 2) becomes
// {"CndSeverity", QVDBStudent::kCndSeverity, 5, 2}, so the two cannot drift apart.
#define QV_W(field, desktop, card) {#field, QVDBStudent::k##field, desktop, card}
#define QV_T(field, desktop, card) {#field, QVDBStudent::k##field, desktop, card}

// A student with every filtered field set, and what reaches the card with
// every student switch off (fees stay on in every exchange).
WordCase const kStudentWordsAllOff[] = {
    QV_W(BirthDate, 140000, kNone),         QV_W(EnterDate, 150000, kNone),
    QV_W(LeaveDate, 150200, kNone),         QV_W(CndSeverity, 5, 2),
    QV_W(MedSeverity, 3, 0),                QV_W(NoteSeverity, 4, 0),
    QV_W(PhotoIdx, 7, kNone),               QV_W(LunchIdx, 3, kNone),
    QV_W(DateTimeAbsences, 11, 0),          QV_W(DateTimeTardies, 12, 0),
    QV_W(TimeFrameAbsences, 13, 0),         QV_W(TimeFrameTardies, 14, 0),
    QV_W(DateTimeUnexcAbsences, 21, 21),    QV_W(DateTimeUnexcTardies, 22, 22),
    QV_W(TimeFrameUnexcAbsences, 23, 23),   QV_W(TimeFrameUnexcTardies, 24, 24),
    QV_W(FeeBalance, 500, 500),             QV_W(Sex, 2, 2),
};
// The names and IDNumber are expected unchanged: with all the student switches off a student can
// still be identified on the card, while StateID and SSN are blanked.
TextCase const kStudentTextsAllOff[] = {
    QV_T(GradeLevel, "10", ""),      QV_T(StateID, "ST-1", ""),     QV_T(BusIn, "B7", ""),
    QV_T(BusOut, "B8", ""),          QV_T(ParkingSpot, "P3", ""),   QV_T(ParkingPermit, "PP9", ""),
    QV_T(SSN, "123-45-6789", ""),    QV_T(FirstName, "Ann", "Ann"), QV_T(LastName, "Lane", "Lane"),
    QV_T(MiddleName, "Jo", "Jo"),    QV_T(IDNumber, "S100", "S100"),
};

#undef QV_W
#undef QV_T
// Defined again for the staff constants. The student versions must be undefined first, because a
// macro may not be redefined with a different body.
#define QV_W(field, desktop, card) {#field, QVDBStaff::k##field, desktop, card}
#define QV_T(field, desktop, card) {#field, QVDBStaff::k##field, desktop, card}

// A staff member with every filtered field set, and what reaches the card
// with staff demographics off.
WordCase const kStaffWordsDemogsOff[] = {
    QV_W(Sex, 1, 0),        QV_W(BirthDate, 140000, kNone), QV_W(EnterDate, 150000, 150000),
    QV_W(CndSeverity, 5, 2), QV_W(MedSeverity, 3, 3),       QV_W(PhotoIdx, 7, 7),
};
// Position, Department, ParkingSpot and SSN stay, which shows that the demographics switch does
// not reach into fields that other staff switches govern.
TextCase const kStaffTextsDemogsOff[] = {
    QV_T(IDNumber, "E1", ""),        QV_T(StateID, "ST-2", ""),      QV_T(Salutation, "Dr", ""),
    QV_T(MiddleName, "Q", ""),       QV_T(GoesByName, "Bea", ""),    QV_T(Language, "fr", ""),
    QV_T(Position, "Teacher", "Teacher"), QV_T(Department, "Maths", "Maths"),
    QV_T(ParkingSpot, "P1", "P1"),   QV_T(SSN, "987", "987"),          QV_T(LastName, "Reed", "Reed"),
};

// The same staff member with every staff switch off.
WordCase const kStaffWordsAllOff[] = {
    QV_W(Sex, 1, 0),          QV_W(BirthDate, 140000, kNone), QV_W(EnterDate, 150000, kNone),
    QV_W(LeaveDate, 150200, kNone), QV_W(CndSeverity, 5, 2), QV_W(MedSeverity, 3, 0),
    QV_W(NoteSeverity, 4, 0), QV_W(PhotoIdx, 7, kNone),      QV_W(HomeRoomSecIdx, 9, 9),
};
// Compared with the table above, Position, Department, ParkingSpot and SSN are now blank too.
// LastName is the one text still expected on the card.
TextCase const kStaffTextsAllOff[] = {
    QV_T(IDNumber, "E1", ""),      QV_T(StateID, "ST-2", ""),   QV_T(Salutation, "Dr", ""),
    QV_T(MiddleName, "Q", ""),     QV_T(GoesByName, "Bea", ""), QV_T(Language, "fr", ""),
    QV_T(Position, "Teacher", ""), QV_T(Department, "Maths", ""), QV_T(ParkingSpot, "P1", ""),
    QV_T(ParkingPermit, "PP", ""), QV_T(SSN, "987", ""),         QV_T(LastName, "Reed", "Reed"),
};

#undef QV_W
#undef QV_T

class QVCardFiltersTest : public QVCardExchangeFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because Configure and Desktop below are its helpers.
        QVCardExchangeFixture::SetUp();
        Configure("S1", "North High");
        db = Desktop("S1", "North High");
    }
    void TearDown() override
    {
        // Releases the desktop database before the base fixture tears down. Left to the
        // destructor, the member would outlive TearDown, since the test object is destroyed after
        // it.
        db.reset();
        QVCardExchangeFixture::TearDown();
    }

    // Whether each record of a card table is visible.
    std::vector<bool> CardVisibility(char const* tag) const
    {
        std::vector<bool> visible;
        // One entry per record in record order, so comparing the vector checks the record count as
        // well as the flags. A record that could not be read counts as not visible, and a card
        // table without records gives an empty vector.
        for (auto const& record : CardRecords<XDBRecord>("S1", tag))
            visible.push_back(record && record->IsVisible());
        return visible;
    }

    // Opened in SetUp and used by the tests to add desktop records before they run the exchange.
    std::unique_ptr<QVDBSchoolDatabase> db;
};

TEST_F(QVCardFiltersTest, DefaultsHideInactiveStudentsAndBlankSSNAndLunch)
{
    // Student 0 is active and student 1 is not. LunchIdx is set to 0, a real index, so the kNone
    // expected later must come from the filter and not from a field that was never set.
    PutRecords<QVDBStudent>(*db, "STUD", 2, [](QVDBStudent& s, uint32_t i) {
        s.PutSSN("123-45-6789");
        s.PutLunchIdx(0);
        s.PutFeeBalance(500 + i);
        s.PutActive(i == 0);
    });
    // The second staff member is inactive like the second student, but is expected to stay
    // visible: the inactive rule tested here applies to students.
    PutRecords<QVDBStaff>(*db, "STAF", 2, [](QVDBStaff& s, uint32_t i) {
        s.PutSSN("987");
        s.PutCndSeverity(5);
        s.PutActive(i == 0);
    });
    // The callbacks are empty because these three tables are judged by their record counts alone.
    PutRecords<XDBLookupRec>(*db, "LUNC", 2, [](XDBLookupRec&, uint32_t) {});
    PutRecords<QVDBFeeAccount>(*db, "FEAC", 2, [](QVDBFeeAccount&, uint32_t) {});
    PutRecords<QVDBFee>(*db, "STUD_FEES", 2, [](QVDBFee&, uint32_t) {});
    Run();

    // LUNC is withheld as a whole, which agrees with the students' LunchIdx coming back as none:
    // an index kept there would point into an empty table.
    EXPECT_EQ(0u, CardCount("S1", "LUNC"));
    EXPECT_EQ(2u, CardCount("S1", "FEAC"));
    EXPECT_EQ(2u, CardCount("S1", "STUD_FEES"));
    auto const students = CardRecords<QVDBStudent>("S1", "STUD");
    ASSERT_EQ(2u, students.size());
    for (uint32_t i = 0; i < 2; i++) {
        EXPECT_EQ(i == 0, students[i]->IsVisible()) << i;
        EXPECT_STREQ("", students[i]->GetSSN());
        EXPECT_EQ(kNone, students[i]->GetLunchIdx());
        // The balances differ, 500 and 501, so this also shows that the records kept their order
        // on the card.
        EXPECT_EQ(500 + i, students[i]->GetFeeBalance());
    }
    auto const staff = CardRecords<QVDBStaff>("S1", "STAF");
    ASSERT_EQ(2u, staff.size());
    for (auto const& member : staff) {
        EXPECT_TRUE(member->IsVisible());
        EXPECT_STREQ("", member->GetSSN());
        EXPECT_EQ(2u, member->GetCndSeverity());
    }
}

TEST_F(QVCardFiltersTest, EveryStudentSwitchOffBlanksTheStudentFields)
{
    PutRecords<QVDBStudent>(*db, "STUD", 2, [](QVDBStudent& s, uint32_t i) {
        // Both students get identical fields and differ in the active flag, so a hidden student
        // can be held to the same expected table as a visible one.
        FillPerson(s, kStudentWordsAllOff, kStudentTextsAllOff);
        s.PutActive(i == 0);
    });
    AllSwitchesOn();
// Expanded once for each switch in the list. The first 11 characters of the name are compared with
// "IncludeStud", so IncludeStudBus is turned off while IncludeStaffCom, which begins
// "IncludeStaf", stays on. A new student switch added to the list is covered without a change
// here.
#define QV_TEST_STUDENT_OFF_(name, initial)                                                        \
    if (std::string(#name).compare(0, 11, "IncludeStud") == 0)                                     \
        cardPrefs.name = false;
    QV_CARD_UPDATE_SWITCHES(QV_TEST_STUDENT_OFF_)
#undef QV_TEST_STUDENT_OFF_
    ASSERT_FALSE(cardPrefs.IncludeStudFees);
    // The fees switch has just been checked to be off, yet the table expects FeeBalance to arrive
    // as 500: the exchange keeps fees on whatever this switch says.
    Run();

    auto const students = CardRecords<QVDBStudent>("S1", "STUD");
    ASSERT_EQ(2u, students.size());
    ExpectPerson(*students[0], kStudentWordsAllOff, kStudentTextsAllOff);
    EXPECT_TRUE(students[0]->IsVisible());
    EXPECT_FALSE(students[1]->IsVisible());
    // Hiding does not replace blanking: the inactive student's record is still on the card, so its
    // fields must be filtered as well.
    ExpectPerson(*students[1], kStudentWordsAllOff, kStudentTextsAllOff);
}

TEST_F(QVCardFiltersTest, StaffSwitchesBlankTheStaffFields)
{
    struct {
        char const* what;
        bool allOff;
    } const cases[] = {{"demographics off", false}, {"every staff switch off", true}};
    // This becomes staff record 0, filled from the all-off rows; the next call adds record 1 from
    // the demographics rows. Each case below checks the record whose rows belong to it.
    PutRecords<QVDBStaff>(*db, "STAF", 1,
                          [](QVDBStaff& s, uint32_t) { FillPerson(s, kStaffWordsAllOff, kStaffTextsAllOff); });
    PutRecords<QVDBStaff>(*db, "STAF", 1,
                          [](QVDBStaff& s, uint32_t) { FillPerson(s, kStaffWordsDemogsOff, kStaffTextsDemogsOff); });
    PutRecords<XDBCustomField>(*db, "STAF_CUST", 2, [](XDBCustomField& f, uint32_t i) { f.PutOwnerIdx(i); });
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from all switches on, so that nothing turned off by the case before
        // carries over.
        AllSwitchesOn();
        cardPrefs.IncludeStaffDemogs = false;
        if (c.allOff) {
// The same sweep as for students with a 12-character prefix, "IncludeStaff". Student switches do
// not match it and stay on.
#define QV_TEST_STAFF_OFF_(name, initial)                                                          \
    if (std::string(#name).compare(0, 12, "IncludeStaff") == 0)                                    \
        cardPrefs.name = false;
            QV_CARD_UPDATE_SWITCHES(QV_TEST_STAFF_OFF_)
#undef QV_TEST_STAFF_OFF_
        }
        Rerun();

        // Both cases turn demographics off, and that closes the gate of STAF_CUST, so neither of
        // its two records may arrive.
        EXPECT_EQ(0u, CardCount("S1", "STAF_CUST"));
        auto const staff = CardRecords<QVDBStaff>("S1", "STAF");
        ASSERT_EQ(2u, staff.size());
        if (c.allOff)
            ExpectPerson(*staff[0], kStaffWordsAllOff, kStaffTextsAllOff);
        else
            ExpectPerson(*staff[1], kStaffWordsDemogsOff, kStaffTextsDemogsOff);
        for (auto const& member : staff)
            EXPECT_TRUE(member->IsVisible()); // blank records are active
    }
}

TEST_F(QVCardFiltersTest, GradesLockersAndAggregatesFollowTheirSwitches)
{
    // The four scores name grade definitions 0 to 3 in record order, so position n in the
    // visibility vector speaks for definition n.
    PutRecords<QVDBStudentBinScore>(*db, "STUD_BSCR", 4, [](QVDBStudentBinScore& g, uint32_t i) {
        g.PutGradeDefIdx(i);
        g.PutScore(0x80000000u + 90000);
    });
    PutRecords<QVDBStudentAggr>(*db, "STUD_AGGR", 1, [](QVDBStudentAggr& a, uint32_t) {
        a.PutFirstGrade("A-");
        a.PutSecondGrade("B+");
        a.SetAggregateMeetingCount(5);
        a.SetAggregateMeeting(1, 3);
    });
    PutRecords<QVDBLocker>(*db, "STUD_LOCK", 1, [](QVDBLocker& l, uint32_t) {
        l.PutLockerNum("L-12");
        l.PutCombo("10-20-30");
    });

    struct {
        char const* off;
        // A pointer to the switch this case turns off, or null for the case that leaves them all
        // on. The text beside it serves the trace message.
        bool QVCardUpdatePrefs::*include;
        std::vector<bool> grades; // visibility of grade definitions 0..3; empty: no grades
        char const* first;
        // The expected aggregate meeting count: 5 as put on the desktop, or 0 once attendance is
        // withheld. The grades of the same record are unaffected by that switch.
        uint32_t meetings;
        uint32_t lockers;
        char const* combo;
    } const cases[] = {
        {"nothing", nullptr, {true, true, true, true}, "A-", 5, 1, "10-20-30"},
        {"IncludeStudAttendance", &QVCardUpdatePrefs::IncludeStudAttendance, {false, false, false, true}, "A-", 0,
         1, "10-20-30"},
        {"IncludeStudGrades", &QVCardUpdatePrefs::IncludeStudGrades, {}, "", 5, 1, "10-20-30"},
        {"IncludeStudLockerCombo", &QVCardUpdatePrefs::IncludeStudLockerCombo, {true, true, true, true}, "A-", 5,
         1, ""},
        {"IncludeStudLockerNum", &QVCardUpdatePrefs::IncludeStudLockerNum, {true, true, true, true}, "A-", 5, 0,
         nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.off) + " off");
        AllSwitchesOn();
        if (c.include != nullptr)
            cardPrefs.*c.include = false;
        // Exchanges again from the same desktop records. The exact counts below also show that a
        // repeated exchange does not add to what the previous one left on the card.
        Rerun();

        // With attendance off the scores of definitions 0 to 2 are hidden but still present. With
        // grades off the table's gate is closed, so the vector is empty rather than full of false.
        EXPECT_EQ(c.grades, CardVisibility("STUD_BSCR"));
        auto const aggregates = CardRecords<QVDBStudentAggr>("S1", "STUD_AGGR");
        ASSERT_EQ(1u, aggregates.size());
        EXPECT_STREQ(c.first, aggregates[0]->GetFirstGrade());
        // Both grades are withheld together, so the second is derived from the first: "A-" goes
        // with "B+", and an empty first grade with an empty second.
        EXPECT_STREQ(c.first[0] ? "B+" : "", aggregates[0]->GetSecondGrade());
        EXPECT_EQ(c.meetings, aggregates[0]->GetAggregateMeetingCount());
        auto const lockers = CardRecords<QVDBLocker>("S1", "STUD_LOCK");
        ASSERT_EQ(c.lockers, lockers.size());
        // With IncludeStudLockerNum off there is no locker record, so indexing is skipped and the
        // null combo of that case is never compared. With just the combination off, the locker
        // stays and keeps its number.
        if (c.lockers != 0) {
            EXPECT_STREQ("L-12", lockers[0]->GetLockerNum());
            EXPECT_STREQ(c.combo, lockers[0]->GetCombo());
        }
    }
}

// Definitions 0-4 of the categories 0, 1, 2, 3 and 7; in each custom-field
// table one field of each, then one naming no definition and one naming a
// number past the table.
TEST_F(QVCardFiltersTest, CustomFieldsAreHiddenByTheirCategorySwitch)
{
    uint32_t const types[] = {0, 1, 2, 3, 7};
    PutRecords<XDBCustomFieldDef>(*db, "CDEF", 5, [&](XDBCustomFieldDef& d, uint32_t i) { d.PutFieldType(types[i]); });
    // The last two have no definition to take a category from: kNone names none, and 99 lies past
    // the five that exist.
    uint32_t const definitions[] = {0, 1, 2, 3, 4, kNone, 99};
    for (char const* tag : {"STUD_CUST", "STAF_CUST"})
        PutRecords<XDBCustomField>(*db, tag, 7, [&](XDBCustomField& f, uint32_t i) {
            f.PutOwnerIdx(0);
            f.PutFieldDefIdx(definitions[i]);
        });

    using P = QVCardUpdatePrefs;
    std::vector<bool> const all(7, true);
    // Read by definition: categories 0 and 7 (positions 0 and 4) stay visible, categories 1 to 3
    // are hidden, and so are both fields without a valid definition. The medical case further down
    // shows that one category switch off is enough to hide those two.
    std::vector<bool> const categoriesOff = {true, false, false, false, true, false, false};
    struct {
        char const* what;
        // The switches to turn off for this case. The lists for students and staff are separate,
        // so the cases also prove that one side's switches leave the other side's fields visible.
        std::vector<bool P::*> off;
        std::vector<bool> students;
        std::vector<bool> staff; // empty: the table is withheld
    } const cases[] = {
        {"all on", {}, all, all},
        {"student categories off",
         {&P::IncludeStudCom, &P::IncludeStudSchoolInfo, &P::IncludeStudMedical, &P::IncludeStudDemogs},
         categoriesOff,
         all},
        {"staff categories off",
         {&P::IncludeStaffCom, &P::IncludeStaffSchoolInfo, &P::IncludeStaffMedical},
         all,
         categoriesOff},
        {"student medical off", {&P::IncludeStudMedical}, {true, true, true, false, true, false, false}, all},
        {"staff demographics off", {&P::IncludeStaffDemogs}, all, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        AllSwitchesOn();
        for (auto include : c.off)
            cardPrefs.*include = false;
        Rerun();

        EXPECT_EQ(c.students, CardVisibility("STUD_CUST"));
        // With staff demographics off the table is withheld by its gate, which gives an empty
        // vector; with a category off its seven records are there, some of them hidden.
        EXPECT_EQ(c.staff, CardVisibility("STAF_CUST"));
        auto const fields = CardRecords<XDBCustomField>("S1", "STUD_CUST");
        ASSERT_EQ(7u, fields.size());
        // Hiding changes visibility and leaves the definition number as it was, even for kNone and
        // 99. All seven records are expected in each case, so record numbers do not shift.
        for (uint32_t i = 0; i < 7; i++)
            EXPECT_EQ(definitions[i], fields[i]->GetFieldDefIdx()) << i;
    }
}

} // namespace
