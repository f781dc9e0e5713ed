/*
 * Feeds short import texts to a QVUniversalImport and checks what their header lines lead to: the
 * record kind, the columns, the messages, the field group masks and the tables opened. The first
 * fixture reads each text with ReadText and captures log lines and stored rows, so a result is
 * compared as plain strings. Its importer lives for a whole test, so masks, open tables and
 * captured lines carry over from one text to the next unless the test resets them. The second
 * fixture runs a full import from a file on disk and reads the result back from the local
 * database.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ilog.h"
#include "qvcardupdateprefs.h"
#include "qvconnectappinfo.h"
#include "qvconnectcontroller.h"
#include "qvdbschool.h"
#include "qvimportfielddef.h"
#include "qvimportlinetestsupport.h"
#include "qvschoolconf.h"
#include "qvtesthome.h"
#include "xdbtable.h"

namespace {

class ImportHeaderTest : public QVImportLineTest {
protected:
    // The job texts shown so far.
    Lines JobTexts() const
    {
        // A progress line has a word before its text, which is cut at the first blank. Later
        // blanks stay, so a job text with two blanks in a row must match exactly. A line without a
        // blank is kept whole, because npos + 1 wraps to 0.
        Lines texts;
        for (auto const& line : progressLog.lines) {
            std::string text = line.substr(line.find(' ') + 1);
            if (text.rfind("Importing", 0) == 0 || text.rfind("Updating", 0) == 0)
                texts.push_back(text);
        }
        return texts;
    }
};

// The key column decides which record kind gets the rows, and the job text follows from it. The
// other columns can refine the text: StdKey with StdSecRef# gives schedules instead of students,
// under the same key 24.
TEST_F(ImportHeaderTest, KeyColumnChoosesTheKindItsJobTextAndTheDelimiter)
{
    // The key is the field ID under which the rows are captured. "stored" is the last row, so the
    // RoomKey case with two rows expects "102". A header of one column has no separator and takes
    // the first character of its line end as the delimiter: '\r' for "\r\n", '\n' for "\n".
    struct Case {
        char const* text;
        bool update;
        int32_t key;
        char const* jobText;
        char delimiter;
        char const* stored;
    } const cases[] = {
        {"StdKey,StdLastName,StdFirstName\n1,Smith,Ann\n", false, 24, "Importing Students", ',', "1|Smith|Ann"},
        {"StdKey\tStdLastName\r\n1\tSmith\r\n", false, 24, "Importing Students", '\t', "1|Smith"},
        {"StdKey;StdLastName\n1;Smith\n", true, 24, "Updating Students", ';', "1|Smith"},
        {"StdKey,StdSecRef#\n1,S\n", false, 24, "Importing Student Schedules", ',', "1|S"},
        {"NoteCndOutRef,NoteKey\n1,N\n", false, 502, "Importing  Conduct Outcome Notes", ',', "1|N"},
        {"S01,S03,S04\n1,Smith,Ann\n", false, 24, "Importing Students", ',', "1|Smith|Ann"},
        {"RepKey,RepName,TermName\n1,Q1,Q\n", false, 0, "Importing Terms", ',', "1|Q1|Q"},
        {"RoomKey\r\n101\r\n102\r\n", false, 21, "Importing Rooms", '\r', "102"},
        {"LunchKey\n1\n", false, 550, "Importing Lunch", '\n', "1"},
    };
    // The importer is shared by the cases, so captured lines, rows and HadStudentSections are
    // reset on each pass; a leftover row would satisfy the check on stored.back(). The
    // QVRecordKindLines object is local to the pass, so each case captures one kind.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        log.lines.clear();
        progressLog.lines.clear();
        importer.stored.clear();
        importer.HadStudentSections = false;
        importer.Progress = &progress;
        importer.IsUpdateFile = c.update;
        QVRecordKindLines record(c.key);
        ReadText(c.text);
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        EXPECT_EQ(Lines({c.jobText}), JobTexts());
        ASSERT_FALSE(importer.stored.empty());
        EXPECT_EQ(c.stored, importer.stored.back());
        EXPECT_EQ(c.delimiter, importer.delimiter);
        // The flag is expected for the schedule case alone. The plain student cases share key 24,
        // so the job text has to tell them apart.
        EXPECT_EQ(c.key == 24 && std::string(c.jobText).find("Sched") != std::string::npos,
                  importer.HadStudentSections);
    }
}

// The first key field fixes the table's kind. A later column of another kind is warned about and
// loses its definition, but the table is still read.
TEST_F(ImportHeaderTest, ColumnsOfOtherKindsAreVoidedWithAWarning)
{
    // An entry "-" gives no warning, unlike "Ignore": it is a modifier character with no text, so
    // AddField finds no name part and leaves the column void from the start. "Concat" is accepted
    // beside ConStdRef but warned about beside StdKey. SchlKey and SchoolKey are accepted in a
    // staff table.
    struct Case {
        char const* header;
        Lines messages;
    } const cases[] = {
        {"TermKey,StdKey,StdLastName",
         {"4 t.QDE, 1: Found key field StdKey but already had key field TermKey",
          "7 t.QDE, 1: Header field StdKey does not match key field TermKey",
          "7 t.QDE, 1: Header field StdLastName does not match key field TermKey"}},
        {"StdKey,Ignore,StdLastName", {"7 t.QDE, 1: Header field Ignore does not match key field StdKey"}},
        {"StdKey,-,StdLastName", {}},
        {"StdKey,Concat,StdLastName", {"7 t.QDE, 1: Header field Concat does not match key field StdKey"}},
        {"ConStdRef,Concat,ConFirstName", {}},
        {"TchKey,SchlKey,TchLastName", {}},
        {"TchKey,SchoolKey,StdLastName", {"7 t.QDE, 1: Header field StdLastName does not match key field TchKey"}},
    };
    // The second value of the data row is this same key, so the SchlKey and SchoolKey cases carry
    // a row of the importer's own school.
    importer.SchoolKey = "0042";
    for (char const* end : {"\n", "\r\n"}) {
        for (auto const& c : cases) {
            SCOPED_TRACE(c.header);
            log.lines.clear();
            importer.stored.clear();
            // One capture for each key field the cases use: TermKey, StdKey, TchKey and ConStdRef.
            QVRecordKindLines terms(0), students(24), staff(104), contacts(172);
            ReadText(std::string(c.header) + end + "a,0042,c" + end);
            EXPECT_EQ(c.messages, log.lines);
            // A voided column keeps its place and its value.
            EXPECT_EQ(Lines({"a|0042|c"}), importer.stored);
            EXPECT_EQ(3u, importer.Fields->Count());
        }
    }
    // The voided columns carry the void definition.
    ReadText("TermKey,StdKey\n");
    // StdKey is a known name, so AddField gives the column its own definition first. The void
    // definition found here is put in its place later, when the column is compared with TermKey.
    EXPECT_EQ(importer.VoidFieldDef, importer.Fields->Last()->FieldDef);
}

// Two outcomes have to be told apart. A header with at least one known name starts a table even
// when it has no key, so its data lines are consumed; a line of unknown names starts none, and the
// importer goes on waiting for a header.
TEST_F(ImportHeaderTest, HeaderWithoutKeyOrOfBlankColumnsStoresNothing)
{
    QVRecordKindLines students(24);
    // No key column: the table's lines are read and dropped.
    ReadText("Foo,StdLastName\n1,2\n3,4\n");
    // One warning for the header and none for the data lines, although both are read: HadData is
    // set and no new header is expected.
    EXPECT_EQ(Lines({"7 t.QDE, 1: Header does not contain a key field."}), log.lines);
    EXPECT_TRUE(importer.stored.empty());
    EXPECT_TRUE(importer.HadData);
    EXPECT_FALSE(importer.ExpectHeader);

    // A header of one column ends at its line end, which latches; its
    // messages still name its own line.
    for (char const* end : {"\n", "\r\n"}) {
        log.lines.clear();
        ReadText(std::string("StdLastName") + end + "Smith" + end + "*" + end + "NoteStdRef" + end + "1" + end);
        EXPECT_EQ(Lines({"7 t.QDE, 1: Header does not contain a key field.",
                         "8 t.QDE, 4: Must include a note key field when importing notes."}),
                  log.lines);
    }
    EXPECT_TRUE(importer.stored.empty());

    // Only unknown names: no table, the next line is a header again.
    log.lines.clear();
    ReadText("Foo,Bar\nStdKey,StdLastName\n1,Smith\n");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(Lines({"1|Smith"}), importer.stored);

    // A leading blank latches the blank: one blank entry, one unknown entry.
    log.lines.clear();
    // With the blank as delimiter the header splits into "" and "StdKey,StdLastName". AddField
    // logs the first as blank, and the second is no field name, so ExpectHeader stays true and "1
    // 2" is not taken as data.
    importer.stored.clear();
    ReadText(" StdKey,StdLastName\n1 2\n");
    EXPECT_EQ(Lines({"4 t.QDE, 1: Tried to add blank header value."}), log.lines);
    EXPECT_TRUE(importer.stored.empty());
    EXPECT_TRUE(importer.ExpectHeader);
}

// A header can have a valid key and still lack a column its kind needs. The error is logged once,
// at the header's line, and the data line after it is dropped without another message.
TEST_F(ImportHeaderTest, FailedChecksKeepTheTableFromBeingStored)
{
    struct Case {
        char const* header;
        int32_t key;
        Lines messages;
    } const cases[] = {
        {"FeeStdRef,FeeKey,FeeAccountRef", 515,
         {"8 t.QDE, 1: Fee records must include a FeeCredit or FeeDebit field."}},
        {"FeeStdRef,FeeCredit", 515, {"8 t.QDE, 1: Fee records must include a FeeKey field."}},
        {"NoteStdRef,NoteContent", 498, {"8 t.QDE, 1: Must include a note key field when importing notes."}},
        {"AttStdRef,AttDate,AttStartPerRef", 325, {"8 t.QDE, 1: Must include AttEndPerRef when using AttStartPerRef."}},
        {"AttStdRef,AttPerRef", 325, {"8 t.QDE, 1: Attendance records must include an AttDate field."}},
        {"GrdStdRef,GrdBinRef", 273, {"8 t.QDE, 1: Grade records must include a GrdSecRef (Section) field."}},
    };
    for (char const* end : {"\n", "\r\n"}) {
        for (auto const& c : cases) {
            SCOPED_TRACE(c.header);
            log.lines.clear();
            importer.stored.clear();
            // Masks only gain bits, so the mask is cleared to show that a rejected fee header does
            // not set 0x8000.
            importer.ImportedStudFields = 0;
            QVRecordKindLines record(c.key);
            ReadText(std::string(c.header) + end + "1" + end);
            EXPECT_EQ(c.messages, log.lines);
            EXPECT_TRUE(importer.stored.empty());
            EXPECT_EQ(0u, importer.ImportedStudFields & 0x8000);
        }
    }
    // A fee header that passes its checks sets its field group.
    QVRecordKindLines fees(515);
    // The counterpart to the failing fee cases: with both FeeKey and FeeDebit present the row is
    // stored and 0x8000 is set.
    ReadText("FeeStdRef,FeeKey,FeeDebit\n1,2,3\n");
    EXPECT_EQ(0x8000u, importer.ImportedStudFields & 0x8000);
    EXPECT_EQ(1u, importer.stored.size());
}

TEST_F(ImportHeaderTest, AttendanceHeaderChoosesItsSlotColumn)
{
    // AttPerRef and AttTimeSlot both name a slot. The first is used, so the start field is column
    // 327 and the time slot flag stays off. AttAbs fills entry 7 of the value fields and counts as
    // a value.
    ReadText("AttStdRef,AttDate,AttPerRef,AttTimeSlot,AttAbs\n");
    EXPECT_EQ(Lines({"7 t.QDE, 1: Attendance header specified AttPerRef and AttTimeSlot, results will use the first, "
                     "ignore the second."}),
              log.lines);
    EXPECT_TRUE(importer.AttByPeriod);
    EXPECT_FALSE(importer.AttByTimeSlot);
    EXPECT_EQ(importer.Fields->FindByID(327), importer.AttStartField);
    EXPECT_TRUE(importer.AttHasValues);
    EXPECT_EQ(importer.Fields->FindByID(340), importer.AttValueFields[7]);

    // Reading another header resets the slot choice: AttByPeriod was true after the previous text
    // and must be false now. AttExcused fills entry 6 of the value fields, yet AttHasValues stays
    // false, so a filled entry alone does not mean that the header has values.
    log.lines.clear();
    ReadText("AttStdRef,AttDate,AttSecRef,AttTimeFrameRef,AttExcused\n");
    EXPECT_EQ(Lines({"7 t.QDE, 1: Attendance header specified AttSecRef and AttTimeFrameRef, results will use "
                     "AttSecRef and ignore AttTimeFrameRef.",
                     "7 t.QDE, 1: Attendance header specified AttSecRef and AttTimeFrameRef, results will use the "
                     "first, ignore the second."}),
              log.lines);
    EXPECT_TRUE(importer.AttBySection);
    EXPECT_FALSE(importer.AttByPeriod);
    EXPECT_FALSE(importer.AttHasValues);
    EXPECT_NE(nullptr, importer.AttValueFields[6]);

    // A start and an end column of the same slot type do not compete, so nothing is logged.
    log.lines.clear();
    ReadText("AttStdRef,AttDate,AttStartTimeSlot,AttEndTimeSlot,AttDuration\n");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(importer.AttByTimeSlot);
    EXPECT_EQ(importer.Fields->FindByID(347), importer.AttEndField);
    EXPECT_EQ(importer.Fields->FindByID(348), importer.AttDurationField);
}

// An outcome needs an incident. Without CndOutInRef the outcome's key column serves as both, so
// CndInField and CndOutField are the same column; with it, the incident comes from that column.
TEST_F(ImportHeaderTest, ConductHeadersLocateIncidentAndOutcome)
{
    ReadText("CndOutKey,CndOutTypeRef\n");
    EXPECT_EQ(Lines({"4 t.QDE, 1: No CndOutInRef specified for Outcome, using CndOutKey to generate an Incident."}),
              log.lines);
    EXPECT_EQ(importer.KeyField, importer.CndOutField);
    EXPECT_EQ(importer.KeyField, importer.CndInField);
    EXPECT_TRUE(importer.HadCndIn && importer.HadCndOut);
    EXPECT_FALSE(importer.HadCndInPerp || importer.HadCndOutTarget);
    EXPECT_EQ(0x8u, importer.ImportedCndOutFields);

    log.lines.clear();
    ReadText("CndOutKey,CndOutInRef,CndOutTargetStdRef,CndOutTargetStaffRef\n");
    EXPECT_EQ(Lines({"4 t.QDE, 1: This version does not support staff Targets in Conduct."}), log.lines);
    EXPECT_EQ(importer.Fields->FindByID(457), importer.CndInField);
    EXPECT_TRUE(importer.HadCndOutTarget);
    EXPECT_FALSE(importer.HadCndInPerp);  // the outcome names its incident
    // The masks are not cleared between these headers, so the 0x8 from the first one is still part
    // of the expected value.
    EXPECT_EQ(0x8u | 0x10u, importer.ImportedCndOutFields);
    EXPECT_EQ(0x4u, importer.ImportedStudFields);

    log.lines.clear();
    // An incident header has no outcome column, so CndOutField must be null again after the
    // outcome headers before it.
    ReadText("CndInKey,CndInPerpStdRef,CndInVictimStaffRef\n");
    EXPECT_EQ(Lines({"4 t.QDE, 1: This version does not support staff Victims in Conduct."}), log.lines);
    EXPECT_EQ(importer.KeyField, importer.CndInField);
    EXPECT_EQ(nullptr, importer.CndOutField);
    EXPECT_TRUE(importer.HadCndInPerp);
}

TEST_F(ImportHeaderTest, FieldGroupsFollowTheHeadersColumns)
{
    // A pointer to member selects the mask to compare, so one header can be listed twice with
    // different masks: StdMedAlert adds to the student mask and to the medical mask. A case checks
    // its own mask and says nothing about the others.
    struct Case {
        char const* header;
        uint32_t QVUniversalImport::*mask;
        uint32_t bits;
    } const cases[] = {
        {"StdKey,StdBirthdate,StdLicPlateN,StdGradeLevel,StdLockerNum", &QVUniversalImport::ImportedStudFields,
         0x1818},
        {"StdKey,StdNote,StdMedAlert", &QVUniversalImport::ImportedStudFields, 0x3},
        {"StdKey,StdMedAlert,StdLegalAlert", &QVUniversalImport::ImportedMedFields, 0x1},
        {"StdKey,StdLegalAlert", &QVUniversalImport::ImportedNoteFields, 0x4},
        {"TchKey,StaffNote,TchLicPlate#,StaffStateID", &QVUniversalImport::ImportedStaffFields, 0x111},
        {"NoteStaffRef,NoteKey,NoteDate,NoteAuthorStaffRef,NoteTitle", &QVUniversalImport::ImportedNoteFields, 0x7},
        {"NoteStaffRef,NoteKey", &QVUniversalImport::ImportedStaffFields, 0x1},
        {"MedHistStdRef,MedHistKey,MedHistNote,MedHistTypeCategory", &QVUniversalImport::ImportedMedFields, 0x6},
        {"MedConditStdRef,MedConditNote", &QVUniversalImport::ImportedStudFields, 0x2},
        {"SecKey,SecNote", &QVUniversalImport::ImportedSectionFields, 0x1},
        {"CndOutTypeKey,CndOutTypeSeverity,CndOutTypeMerits", &QVUniversalImport::ImportedCndOutFields, 0x600},
        {"CndInKey,CndInDate,CndInNote", &QVUniversalImport::ImportedCndInFields, 0x9},
        // The student's medical alert on a section header is no person's.
        {"SecKey,StdMedAlert", &QVUniversalImport::ImportedMedFields, 0x0},
    };
    // The cases have no data lines, so the bits come from the header alone. All masks are cleared
    // first, because the exact comparison would fail on bits left by an earlier case.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.header);
        importer.ImportedStudFields = importer.ImportedStaffFields = importer.ImportedSectionFields = 0;
        importer.ImportedCndInFields = importer.ImportedCndOutFields = importer.ImportedMedFields = 0;
        importer.ImportedNoteFields = 0;
        ReadText(std::string(c.header) + "\n");
        EXPECT_EQ(c.bits, importer.*c.mask);
    }
    // Bits are only ever added.
    importer.ImportedStudFields = 0x4000;
    // StdBusIn adds 0x200 to the 0x4000 already there, giving 0x4200.
    ReadText("StdKey,StdBusIn\n");
    EXPECT_EQ(0x4200u, importer.ImportedStudFields);
}

// AddField appends the column before it parses the entry, so a width above 255 throws with the
// column already in Fields. The checks at the end of the header are then not reached, which leaves
// KeyField null although StdKey was read.
TEST_F(ImportHeaderTest, EntryErrorEndsTheHeaderAndItsLine)
{
    QVRecordKindLines students(24);
    ReadText("StdKey,StdLastName:300,StdFirstName\n1,Smith,Ann\n");
    // The rest of the header's line is dropped; the next line is the
    // table's data, read against the two columns made before the error.
    EXPECT_EQ(Lines({"8 t.QDE, 1: Fixed fields cannot exceed 255 characters in width.",
                     "4 t.QDE, 2: Data field present past end of header: Ann"}),
              log.lines);
    EXPECT_EQ(2u, importer.Fields->Count());  // StdKey and the failing column
    EXPECT_EQ(nullptr, importer.KeyField);
    EXPECT_TRUE(importer.stored.empty());
    EXPECT_FALSE(importer.HadStudentSections);
}

// Guards the table of key fields against the two it depends on: each ID must have a record kind
// and a dictionary entry. A new key field therefore needs all three, and the count here has to
// change with it.
TEST_F(ImportHeaderTest, EveryKindHasItsKeyFieldAndEveryKeyFieldAKind)
{
    EXPECT_EQ(42u, kKeyFieldCount);
    for (uint32_t i = 0; i < kKeyFieldCount; ++i) {
        int32_t id = kKeyFields[i].FieldID;
        ASSERT_NE(nullptr, QVFindRecordKind(id)) << id;
        // The key field's own dictionary name has its kind's prefix.
        XString name = importer.FieldDefs->FindFirstByID(id)->Name;
        EXPECT_TRUE(kKeyFields[i].has_prefix(name)) << name.Get();
    }
    // Row 4 holds the student prefixes. Matching ignores case, and "s44" is accepted as a student
    // name while "S100" is not.
    QVUniversalImport::QVKeyFieldPrefixes const& students = kKeyFields[4];
    EXPECT_TRUE(students.has_prefix(XString("s44")));
    EXPECT_FALSE(students.has_prefix(XString("S100")));
    EXPECT_FALSE(students.has_prefix(XString("TchKey")));
    EXPECT_TRUE(students.has_prefix(XString("stdlastname")));
}

}  // namespace

namespace {

// The tags of the school's open tables, sorted.
std::vector<std::string> OpenTags(QVLDBSchoolDatabase& school)
{
    // The tags are copied and sorted, so a comparison does not depend on the order in which the
    // tables were opened.
    std::vector<std::string> tags;
    XVector& open = school.GetOpenTables();
    for (uint32_t i = 0; i < open.Count(); ++i)
        tags.push_back(static_cast<XDBTable*>(open.Get(i))->GetTag());
    std::sort(tags.begin(), tags.end());
    return tags;
}

// Tables expected to be open besides those a header's columns need. The list is not in sorted
// order, so a test must sort it after adding its own tags.
std::vector<std::string> const kBasicTags = {"BELL", "BELT", "BINS", "CALE", "CIDF", "CODF", "CDEF", "GDEF",
                                             "IFIL", "PERD", "ROTD", "TERM", "TIMF", "TUMB", "TUMP", "UFIL"};

TEST_F(ImportHeaderTest, HeaderOpensTheTablesItsColumnsWriteAndClosesOthers)
{
    // The cases run in order against one school, and the order matters: the last expects exactly
    // the tables the SecKey header left open. In the others the exact comparison also proves that
    // the previous header's extra tables were closed. AttPerRef replaces STUD_ATFR by STUD_APER,
    // and naming the incident with CndOutInRef drops CDIN_PERP.
    struct Case {
        char const* header;
        std::vector<std::string> extra;
    } const cases[] = {
        {"StdKey,StdBirthdate,StdLicPlateN,StdGradeLevel,StdLockerNum", {"STUD", "STUD_LICP", "STUD_LOCK"}},
        {"ConStdRef,ConKey,ConAddress1,ConComValue", {"SECT", "STAF", "STUD", "STUD_CONT", "STUD_CONT_ADDR",
                                                     "STUD_CONT_CUST"}},
        {"ConTchRef,ConKey,ConAddress1", {"STAF", "STAF_CONT", "STAF_CONT_ADDR"}},
        {"AttStdRef,AttDate", {"ATTC", "ATTR", "CDAT", "STUD", "STUD_ATFR"}},
        {"AttStdRef,AttDate,AttPerRef", {"ATTC", "ATTR", "CDAT", "STUD", "STUD_APER"}},
        {"CndOutKey,CndOutTargetStdRef", {"CDIN", "CDIN_PERP", "CDIN_TYLK", "CDIN_TYPE", "CDOU", "CDOU_TYPE", "STAF",
                                          "STUD"}},
        {"CndOutKey,CndOutInRef,CndOutTargetStdRef", {"CDIN", "CDIN_TYLK", "CDIN_TYPE", "CDOU", "CDOU_TYPE", "STAF",
                                                      "STUD"}},
        {"SecKey,SecTermRef", {"CORS", "IMP_MEET", "SECT"}},
        // A header without a key opens nothing and closes nothing.
        {"Foo,StdLastName", {"CORS", "IMP_MEET", "SECT"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.header);
        ReadText(std::string(c.header) + "\n");
        std::vector<std::string> expected = kBasicTags;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, OpenTags(*school));
    }
    // The same SecKey header did not open SECT_BINS in the loop above, so the table depends on
    // this setting. The count of 1 also rules out a second entry for it.
    importer.TermsAreBins = true;
    ReadText("SecKey,SecTermRef\n");
    std::vector<std::string> tags = OpenTags(*school);
    EXPECT_EQ(1, std::count(tags.begin(), tags.end(), "SECT_BINS"));
}

// Every table that any column of any kind can need exists.
TEST_F(ImportHeaderTest, EveryColumnOfEveryKindOpensExistingTables)
{
    for (uint32_t i = 0; i < kKeyFieldCount; ++i) {
        QVUniversalImport::QVKeyFieldPrefixes const& row = kKeyFields[i];
        std::string header = importer.FieldDefs->FindFirstByID(row.FieldID)->Name.Get();
        // Joins every dictionary name with the kind's prefix into one header. Negative IDs are
        // skipped, and so are names with a comma, which would split into two entries. The key's
        // own name matches too and so appears twice.
        for (uint32_t d = 0; d < importer.FieldDefs->Count(); ++d) {
            QVUniversalImport::QVImportFieldDef* def = importer.FieldDefs->Get(d);
            if (def->ID >= 0 && row.has_prefix(def->Name) && def->Name.StrChr(',') == nullptr)
                header += "," + std::string(def->Name.Get());
        }
        SCOPED_TRACE(header);
        ReadText(header + "\n");
        // The extra tables differ from kind to kind, so the check is just a lower bound; the exact
        // sets are compared in the test before.
        EXPECT_GE(OpenTags(*school).size(), kBasicTags.size());
    }
}

}  // namespace

namespace {

// A school's full import through the run, with the connector's folders in a
// scratch home.
class ImportHeaderRunTest : public ::testing::Test {
protected:
    // The program folder is set before the controller is created, so the controller starts with
    // the scratch folder in place. The schools vector receives a plain pointer; the fixture keeps
    // ownership of conf.
    void SetUp() override
    {
        std::filesystem::create_directories(root.File("prog"));
        std::filesystem::create_directories(root.File("school"));
        QVConnectAppInfo::ProgramFolder(XFileSpec((root.File("prog") + "/").c_str()));
        controller.reset(new QVConnectController);
        conf = new QVSchoolConf;
        conf->SetSerial(XString("S1"));
        conf->SetSiteName(XString("S1"));
        conf->Import = true;
        conf->SchoolNumber = "0042";
        conf->SISImportFolder = XFileSpec((root.File("school") + "/").c_str());
        schools.Append(conf);
    }
    // Undoes SetUp: the fixture deletes conf itself and then empties the vector that pointed to
    // it. The controller goes before the program folder is cleared.
    void TearDown() override
    {
        delete conf;
        schools.RemoveAll();
        controller.reset();
        QVConnectAppInfo::ProgramFolder(XFileSpec());
    }

    void Run(std::string const& bytes)
    {
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the importer looks for it. Binary mode keeps "\r\n" as given. Each run
        // has a new importer, so what one run passes to the next goes through the database.
        std::ofstream(root.File("school/t.QDE"), std::ios::binary) << bytes;
        QVUniversalImport importer(&prefs, &schools, QVConnectController::LocalDB, &log);
        if (importer.GetImportUpdateCount(nullptr) != 0)
            importer.ImportUpdateSchools(nullptr, 1);
    }

    // Returns 0xFFFFFFFF when the school has no record, so a missing record is not mistaken for an
    // empty mask of 0. The record is owned here and is read after the table is closed.
    uint32_t StoredStudFields()
    {
        QVDBSchoolTable* table = QVConnectController::LocalDB->GetSchoolTable();
        table->OpenRead(table->Index(QVDBSchoolTable::Idx::SCID));
        std::unique_ptr<QVDBSchool> school(table->FindByID(XString("S1")));
        table->Close();
        return school ? school->GetImportedStudFields() : 0xFFFFFFFF;
    }

    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> out;
        // stoi reads the level at the start of the line and stops at the blank, so "7 Had ..."
        // gives 7. A line without a leading number would throw.
        for (auto const& line : log.lines)
            if (std::stoi(line) == ILog::kWarning)
                out.push_back(line);
        return out;
    }

    // Declared first, so it is set up before the other members and destroyed after them.
    QVTestHome home;
    XTestFolder root{"qvimportheaderrun"};
    std::unique_ptr<QVConnectController> controller;
    QVCardUpdatePrefs prefs;
    QVSchoolConf* conf = nullptr;
    XVector schools;
    XCaptureLog log;
};

TEST_F(ImportHeaderRunTest, FieldGroupsReachTheSchoolRecordAndConductFlagsItsWarnings)
{
    Run("StdKey,StdBirthdate,StdLicPlateN,StdGradeLevel,StdLockerNum\r\n1,20100101,X,5,12\r\n");
    EXPECT_EQ(0x1818u, StoredStudFields());
    EXPECT_TRUE(Warnings().empty());

    // A new full import starts the masks afresh.
    QVConnectController::PutForceRebuild(*conf, true);
    // Warnings reads the whole log, so the lines of the first run are removed before the second.
    log.lines.clear();
    Run("CndOutKey,CndOutTypeRef\r\n1,DET\r\n");
    EXPECT_EQ(std::vector<std::string>({"7 Had conduct incidents with no perpetrator.",
                                        "7 Had conduct outcomes with no target."}),
              Warnings());
    // The conduct header has no student columns, so the 0x1818 of the first run must be gone. A
    // value of 0 also shows that the record still exists.
    EXPECT_EQ(0u, StoredStudFields());
}

}  // namespace
