// The people, contact, address, conduct and attendance record kinds against
// their stored layout: fixed size, string slots, the words of a blank record
// and the fields their table's schema file lists (after the common header),
// plus the index entries of a table whose indexes are all registered.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvdbaddress.h"
#include "qvdbattcode.h"
#include "qvdbattreason.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbcontact.h"
#include "qvdblayouttestsupport.h"
#include "qvdbschooltables.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentaggr.h"
#include "qvdbstudentatt.h"
#include "qvdbtestsupport.h"

namespace {

using namespace QVDBLayout;

// Holds the expected stored layout of ten record kinds and checks the classes and their tables
// against it. Kinds() puts shared line lists together into one entry per kind; the first test runs
// each entry through ExpectLayout and then compares it with the school database's table list. The
// second test registers the student table's indexes, lets the table write its schema file and
// compares the index lines. It uses the student entry's schema length to find where the fields
// end, so both tests depend on the same data.
Lines const kPersonStrings = Many("string", {"AdminKey", "FirstName", "LastName", "MiddleName", "Salutation",
                                             "NameSuffix", "Language", "GoesByName", "Ethnicity", "PhotoID"});
// One line stands for one 4-byte word here, in storage order. After the two header words, PhotoIdx
// is word 2, Sex 3, CalendarIdx 8, MedSeverity 9, CndSeverity 10 and BellIdx 12; the keys of
// kMainPersonDefaults rely on this numbering. That makes 13 words, the 52 bytes expected of a
// staff record.
Lines const kMainPersonWords =
    Lines{F("uint32", "PhotoIdx"), F("uint32", "Sex"), F("date", "BirthDate"), F("date", "EnterDate"),
          F("date", "LeaveDate")} +
    Many("uint32", {"HomeRoomSecIdx", "CalendarIdx", "MedSeverity", "CndSeverity", "NoteSeverity", "BellIdx"});
// Built from kPersonStrings, so it must stay below it: namespace-scope objects in a file are
// initialized from top to bottom.
Lines const kMainPersonStrings =
    kPersonStrings + Many("string", {"IDNumber", "ParkingSpot", "SSN", "Track", "ParkingPermit", "StateID"});
// Main-person defaults: Sex 0, CalendarIdx 0, MedSeverity 0, CndSeverity 2.
std::map<uint32_t, uint32_t> const kMainPersonDefaults = {{3, 0}, {8, 0}, {9, 0}, {10, 2}};

// An entry gives the tag, fixed size in bytes, string slot count, words that differ from
// 0xFFFFFFFF on a blank record, and schema lines after the common header. Flags of a kind share
// one word, so lines and words differ in number: CDIN has 2 header words, 1 word for its nine
// flags and 14 further words, which is 17 words or 68 bytes. Change the size, the default word
// numbers and the lines together when a field is added.
std::vector<Kind> const& Kinds()
{
    // Built once, on the first call, and shared by both tests. The student entry must stay first
    // because the index test takes Kinds()[0]. Slot counts can exceed the listed strings: STUD has
    // 21 slots but 19 string lines. The blob of STUD_AGGR counts neither as a slot nor as a word.
    // Index lines appear just for tables that register indexes themselves.
    static std::vector<Kind> const kinds = {
        Make<QVDBStudentTable, QVDBStudent>(
            "STUD", 96, 21, kMainPersonDefaults,
            kMainPersonWords +
                Many("uint32", {"CounselorIdx", "DateTimeAbsences", "DateTimeUnexcAbsences", "DateTimeTardies",
                                "DateTimeUnexcTardies", "TimeFrameAbsences", "TimeFrameUnexcAbsences",
                                "TimeFrameTardies", "TimeFrameUnexcTardies", "FeeBalance", "LunchIdx"}) +
                kMainPersonStrings + Many("string", {"BusIn", "BusOut", "GradeLevel"})),
        Make<QVDBStaffTable, QVDBStaff>("STAF", 52, 18, kMainPersonDefaults,
                                        kMainPersonWords + kMainPersonStrings +
                                            Many("string", {"Position", "Department"})),
        Make<QVDBContactTable, QVDBContact>(
            "STUD_CONT", 24, 11, {},
            Lines{F("uint32", "PhotoIdx"), Flag("PickupKnown"), Flag("PickupAuthorized", false), Flag("LivesWith"),
                  Flag("HasCustody"), Flag("IsEmergency"), Flag("DontCall"), F("uint32", "ConTypeIdx"),
                  F("uint32", "CallOrder")} +
                kPersonStrings + Lines{F("string", "Relationship")} + PlainIndex("OKEY", {"OwnerIdx", "AdminKey"})),
        Make<QVDBAddressTable, QVDBAddress>(
            "STUD_CONT_ADDR", 8, 7, {},
            Many("string", {"Type", "Addr1", "Addr2", "City", "State", "Country", "Zip"}) +
                PlainIndex("OTYP", {"OwnerIdx", "Type"})),
        Make<QVDBCndInTable, QVDBCndIn>(
            "CDIN", 68, 26, {},
            Lines{Flag("Positive"), Flag("AlcoholRelated"), Flag("DrugRelated"), Flag("FightRelated"),
                  Flag("GangRelated"), Flag("HateCrime"), Flag("PoliceCalled"), Flag("FireCalled"),
                  Flag("AmbCalled"), F("date", "Date"), F("time", "Time"), F("uint32", "RoomIdx"),
                  F("uint32", "ReferrerIdx"), F("date", "ReferralDate"), F("time", "ReferralTime"),
                  F("uint32", "RefereeIdx"), F("uint32", "NoteSeverity"), F("date", "PoliceDate"),
                  F("time", "PoliceTime"), F("date", "FireDate"), F("time", "FireTime"), F("date", "AmbDate"),
                  F("time", "AmbTime")} +
                Many("string", {"AdminKey",     "Code",          "DisplayName",  "StateID",     "Category",
                                "Context",      "ReferrerName",  "RefereeName",  "PerpName",    "VictimName",
                                "WitnessName",  "Damages",       "ViolenceCode", "WeaponCode",  "PoliceName",
                                "PoliceID",     "PoliceStation", "PoliceReport", "FireName",    "FireID",
                                "FireStation",  "FireReport",    "AmbName",      "AmbID",       "AmbStation",
                                "AmbReport"}) +
                PlainIndex("DNAM", {"DisplayName", "PrimaryKey"}) +
                PlainIndex("DATE", {"Date", "Time", "PrimaryKey"})),
        Make<QVDBCndOutTable, QVDBCndOut>(
            "CDOU", 88, 9, {{15, 0}, {16, 0}, {17, 0}},
            Lines{Flag("Completed"), F("uint32", "TypeIdx"), F("uint32", "TargetIdx"), F("uint32", "RefereeIdx"),
                  F("date", "StartDate"), F("time", "StartTime"), F("date", "EndDate"), F("time", "EndTime"),
                  F("date", "ActualStartDate"), F("time", "ActualStartTime"), F("date", "ActualEndDate"),
                  F("time", "ActualEndTime"), F("uint32", "RoomIdx"), F("int32", "Merits"),
                  F("int32", "ImportedMerits"), F("int32", "ImportedDemerits"), F("uint32", "ReasonIdx"),
                  F("uint32", "StatusIdx"), F("uint32", "Severity"), F("uint32", "NoteSeverity")} +
                Many("string", {"AdminKey", "Code", "DisplayName", "TargetName", "TargetLastName", "TargetFirstName",
                                "RefereeName", "Duration", "ActualDuration"}) +
                PlainIndex("OTTD", {"OwnerIdx", "TargetIdx", "TypeIdx", "StartDate", "StartTime", "PrimaryKey"}) +
                PlainIndex("TOTD", {"TargetIdx", "OwnerIdx", "TypeIdx", "StartDate", "StartTime", "PrimaryKey"}) +
                PlainIndex("DNAM", {"DisplayName", "PrimaryKey"}) +
                PlainIndex("TARG", {"TargetLastName", "TargetFirstName", "PrimaryKey"}) +
                PlainIndex("STRT", {"StartDate", "PrimaryKey"}) + PlainIndex("ENDD", {"EndDate", "PrimaryKey"}) +
                PlainIndex("DURA", {"Duration", "PrimaryKey"}) + PlainIndex("SEVE", {"Severity", "PrimaryKey"})),
        Make<QVDBCndTypeTable, QVDBCndType>(
            "CDOU_STAT", 24, 7, {{3, 4}, {4, 0}, {5, 0}},
            Lines{Flag("IsPositive"), Flag("AlcoholRelated"), Flag("DrugRelated"), Flag("FightRelated"),
                  Flag("GangRelated"), Flag("HateCrime"), F("uint32", "Severity"), F("uint32", "Merits"),
                  F("uint32", "Demerits")} +
                Many("string", {"AdminKey", "Code", "Name", "Category", "StateID", "ViolenceCode", "WeaponCode"})),
        Make<QVDBAttCodeTable, QVDBAttCode>("ATTC", 24, 3, {{3, 0}, {4, 0}},
                                            Lines{Flag("Excused"), F("uint32", "Tardy"), FixedInt("Absent", 2),
                                                  F("uint32", "ReasonIdx")} +
                                                Many("string", {"AdminKey", "Code", "Name"})),
        Make<QVDBAttReasonTable, QVDBAttReason>(
            "ATTR", 12, 3, {},
            Lines{Flag("Sick"), Flag("Discipline"), Flag("Truant")} + Many("string", {"AdminKey", "Code", "Desc"})),
        Make<QVDBStudentAttTable, QVDBStudentAtt>(
            "STUD_ATFR", 44, 0, {{10, 1}},
            Lines{Flag("Excused"), F("uint32", "TimeFrameIdx"), F("date", "Date"), F("uint32", "SectionIdx"),
                  F("uint32", "AttCodeIdx"), F("uint32", "AttReasonIdx"), FixedInt("Absent", 2), F("uint32", "Tardy"),
                  F("uint32", "Duration")} +
                PlainIndex("STDT", {"OwnerIdx", "Date", "TimeFrameIdx"})),
        Make<QVDBStudentAggrTable, QVDBStudentAggr>(
            "STUD_AGGR", 20, 7, {},
            Lines{F("uint32", "SectionIdx"), F("date", "StartDate"), F("date", "EndDate")} +
                Many("string", {"SectionName", "StudentName", "StaffNames", "Room", "StudentID", "FirstGrade",
                                "SecondGrade"}) +
                Lines{F("blob", "AttAggregate")} + PlainIndex("STST", {"OwnerIdx", "SectionIdx"}) +
                PlainIndex("SEST", {"SectionIdx", "OwnerIdx"})),
    };
    return kinds;
}

// Must equal the number of lines in Header(), which ExpectLayout skips for the same schema files.
size_t const kHeaderLines = 8; // the seven record flags and OwnerIdx

// Opening and closing the table makes it write its schema file, named after its tag, such as
// STUD.XML. Indexes have to be registered before this call to appear in the result.
Lines SchemaOf(XDBTable* table, QVDBScratchFolder const& folder)
{
    table->OpenReadWrite();
    table->Close();
    Lines lines = QVDBSchemaLines(folder.Path() + "/" + table->GetTag() + ".XML", table->GetTag());
    // A shorter file has no complete header, and begin() + 8 would run past its end.
    if (lines.size() < kHeaderLines)
        return {};
    return Lines(lines.begin() + kHeaderLines, lines.end());
}

// Each kind gets its own folder and database, so no files carry over. A fatal failure inside
// ExpectLayout returns from that function alone, and the table list is still checked; a failed
// ASSERT in this body ends the test and leaves the later kinds unchecked.
TEST(QVDBKindLayouts, SizesBlankWordsAndSchemaFields)
{
    for (Kind const& kind : Kinds()) {
        SCOPED_TRACE(kind.tag);
        QVDBScratchFolder folder;
        QVDBTestDatabase database(folder.Spec());
        ExpectLayout(kind, database, folder);

        // The school database's table list agrees with the class.
        int32_t const position = QVDBSchoolTables::IndexOfTag(kind.tag);
        // Checked before the cast below, which would turn -1 into 4294967295.
        ASSERT_GE(position, 0);
        QVDBSchoolTableInfo const* row = QVDBSchoolTables::Get(static_cast<uint32_t>(position));
        ASSERT_NE(nullptr, row);
        // The table list counts unlisted slots too, so the student row must say 21, not 19.
        EXPECT_EQ(kind.slotCount, row->strings);
        EXPECT_EQ(kind.fixedSize, row->bytes);
    }
}

// Index entries: "10" descending, "01" blank-sort-low, "00" plain.
Lines NameIndex(char const* name, char const* field, char const* fieldMarks, char const* nameMarks)
{
    // The chosen field follows Visible, and the name parts settle ties before the primary key
    // does. PRKS passes "01" and "00": its blank parking spots are marked to sort low, while its
    // name fields are plain. The result is nine lines, seven of them keys.
    return Index(name, {{"Visible", "10"},
                             {field, fieldMarks},
                             {"LastName", nameMarks},
                             {"FirstName", nameMarks},
                             {"MiddleName", nameMarks},
                             {"Salutation", nameMarks},
                             {"PrimaryKey", "00"}});
}

TEST(QVDBKindLayouts, StudentSchemaListsEveryRegisteredIndexLevelByLevel)
{
    QVDBScratchFolder folder;
    QVDBTestDatabase database(folder.Spec());
    auto* table = database.Add<QVDBStudentTable>("STUD");
    // Registered out of member order: the schema still follows the members.
    using S = QVDBStudentTable::Idx;
    using M = QVDBMainPersonTable::Idx;
    using P = QVDBPersonTable::Idx;
    // Every class level has its own Idx enum, so each needs its own loop. The levels are
    // registered from the most derived to the base, and FEES goes first although the schema lists
    // it last.
    for (S i : {S::FEES, S::GDLV, S::BUSI, S::BUSO, S::DABS, S::DTRD, S::TABS, S::TTRD})
        table->RegisterIndex(i);
    for (M i : {M::PHSX, M::ADMK, M::IDNO, M::PRKS, M::PRKP, M::BRTH, M::MEDS, M::CNDS, M::NOTS, M::STID})
        table->RegisterIndex(i);
    for (P i : {P::NICK, P::FNAM, P::LNAM})
        table->RegisterIndex(i);

    Lines const fields = SchemaOf(table, folder);
    // Skips the field lines by count. The student entry has 22 word lines and 19 string lines and
    // no index lines, so the indexes start at position 41. An index line added to that entry would
    // shift this start.
    Lines const indexes(fields.begin() + static_cast<std::ptrdiff_t>(Kinds()[0].schema.size()), fields.end());
    // The person level comes first, then main person, then student. Key names need not be stored
    // fields: BRTH sorts by Birthday, while the field list has BirthDate. ADMK and PHSX are
    // spelled out because they lack the name keys that NameIndex adds.
    Lines const expected = Index("FNAM", {{"Visible", "10"},
                                   {"FirstName", "01"},
                                   {"LastName", "01"},
                                   {"MiddleName", "01"},
                                   {"Salutation", "01"},
                                   {"PrimaryKey", "00"}}) +
               Index("LNAM", {{"Visible", "10"},
                                   {"LastName", "01"},
                                   {"FirstName", "01"},
                                   {"MiddleName", "01"},
                                   {"Salutation", "01"},
                                   {"PrimaryKey", "00"}}) +
               Index("NICK", {{"Visible", "10"},
                                   {"GoesByName", "01"},
                                   {"LastName", "01"},
                                   {"FirstName", "01"},
                                   {"PrimaryKey", "00"}}) +
               Index("ADMK", {{"AdminKey", "00"}}) + NameIndex("IDNO", "IDNumber", "00", "00") +
               NameIndex("PRKS", "ParkingSpot", "01", "00") + NameIndex("PRKP", "ParkingPermit", "01", "00") +
               NameIndex("BRTH", "Birthday", "00", "00") + NameIndex("MEDS", "MedSeverity", "00", "00") +
               NameIndex("CNDS", "CndSeverity", "00", "00") + NameIndex("NOTS", "NoteSeverity", "00", "00") +
               NameIndex("STID", "StateID", "00", "00") +
               Index("PHSX", {{"Visible", "10"}, {"PhotoIdx", "00"}, {"Sex", "10"}}) +
               NameIndex("GDLV", "GradeLevel", "01", "01") + NameIndex("BUSI", "BusIn", "01", "01") +
               NameIndex("BUSO", "BusOut", "01", "01") + NameIndex("DABS", "DateTimeAbsences", "01", "01") +
               NameIndex("DTRD", "DateTimeTardies", "01", "01") + NameIndex("TABS", "TimeFrameAbsences", "01", "01") +
               NameIndex("TTRD", "TimeFrameTardies", "01", "01") + NameIndex("FEES", "FeeBalance", "01", "01");
    // Comparing the complete lists makes a missing, extra or misplaced index fail, as well as a
    // wrong mark.
    EXPECT_EQ(expected, indexes);
}

} // namespace
