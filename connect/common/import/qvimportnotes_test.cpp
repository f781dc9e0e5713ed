/*
 * Feeds short comma-separated texts to the importer and checks the notes, people and log lines
 * that come out. ReadText takes the text in, and the results are read back from the note tables of
 * students, staff and outcomes by owner index and note key. In these texts a line holding only *
 * ends a block, and the line after it is a new header. The last test also calls StoreNote
 * directly, the routine that student and staff lines use for their internal note.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbnote.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvimportlinetestsupport.h"

namespace {

class ImportNotesTest : public QVImportLineTest {
protected:
    // Runs before the base fixture is destroyed, so the importer lets go of its retained records
    // while the fixture's members still exist.
    ~ImportNotesTest() override { importer.ResetRetainedRecords(); }

    // The owner is a record index, not a person's key. The caller owns the returned copy, which
    // shows the note as it was at the lookup, so look it up again after a later store.
    std::unique_ptr<QVDBNote> Note(QVDBNoteTable* table, uint32_t owner, char const* key)
    {
        return std::unique_ptr<QVDBNote>(table->FindByOwnerAdminKey(owner, XString(key)));
    }
};

TEST_F(ImportNotesTest, NotesOfOneOwnerAndKeyMergeWithoutRegardToCase)
{
    ReadText("NoteStdRef,NoteKey,NoteSeverity,NoteTitle,NoteContent\n"
             "1001,abc,,Call,first\n"
             "1001,ABC,alert,,second\n"
             "1001,other,Normal,,\n");
    ASSERT_EQ(2u, school->m_STUD_NOTE->Count());
    uint32_t student = StudentIdx("1001");
    auto note = Note(school->m_STUD_NOTE, student, "Abc");
    ASSERT_NE(nullptr, note);
    EXPECT_EQ(2u, note->GetSeverity());
    // The second line's empty title replaced "Call": a column that is present but blank clears the
    // field.
    EXPECT_STREQ("", note->GetTitle());
    EXPECT_STREQ("second", note->GetContent());
    EXPECT_TRUE(note->IsDefinedExplicit());
    EXPECT_TRUE(note->IsImportedNow());
    EXPECT_EQ(kNone, note->GetAuthorStaffIdx());
    EXPECT_EQ(1u, Note(school->m_STUD_NOTE, student, "other")->GetSeverity());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportNotesTest, AnUnknownSeverityIsAnAlertWithOneWarningPerHeader)
{
    ReadText("NoteStdRef,NoteKey,NoteSeverity\n"
             "1001,a,weird\n"
             "1001,b,weird\n"
             "*\n"
             "NoteStdRef,NoteKey,NoteSeverity\n"
             "1001,c,2\n");
    EXPECT_EQ(Lines({"7 t.QDE, 2: Unrecognized NoteSeverity: weird, assuming ALERT.",
                     "7 t.QDE, 6: Unrecognized NoteSeverity: 2, assuming ALERT."}),
              log.lines);
    EXPECT_EQ(2u, Note(school->m_STUD_NOTE, StudentIdx("1001"), "b")->GetSeverity());
}

TEST_F(ImportNotesTest, ANoteDateKeyMergesADaysNotesAndDatesAreKeptWhenUnreadable)
{
    importer.DateTimeFormat = "YYYYMMDD HH:NN";
    // The first block has no NoteKey, so both lines get the key 20240902 and share one note. In
    // the second block "junk" comes after a readable NoteDateTime and must not wipe out its date.
    ReadText("NoteStaffRef,NoteDate,NoteContent,NoteAuthorStaffRef\n"
             "T1,20240902,morning,T2\n"
             "T1,20240902,afternoon,\n"
             "*\n"
             "NoteStaffRef,NoteKey,NoteDateTime,NoteDate\n"
             "T1,k,20240903 10:15,junk\n");
    std::unique_ptr<QVDBStaff> staff(school->m_STAF->FindByAdminKey(XString("T1")));
    ASSERT_NE(nullptr, staff);
    ASSERT_EQ(2u, school->m_STAF_NOTE->Count());
    auto note = Note(school->m_STAF_NOTE, staff->GetRecordIdx(), "20240902");
    ASSERT_NE(nullptr, note);
    EXPECT_STREQ("afternoon", note->GetContent());
    EXPECT_EQ(XDate().FromYMD(2024, 9, 2).Raw(), note->GetDate().Raw());
    EXPECT_EQ(kNone, note->GetAuthorStaffIdx());  // an empty reference names nobody
    EXPECT_EQ(2u, school->m_STAF->Count());       // T1 and the author T2

    auto timed = Note(school->m_STAF_NOTE, staff->GetRecordIdx(), "k");
    EXPECT_EQ(XDate().FromYMD(2024, 9, 3).Raw(), timed->GetDate().Raw());
    EXPECT_EQ(XTime().FromHMSMS(10, 15, 0, 0).Raw(), timed->GetTime().Raw());
}

TEST_F(ImportNotesTest, OutcomeNotesFindTheirOutcomeUnderTheIncident)
{
    // Without an incident column the outcome's own key, O1, also names the incident. The two
    // blocks therefore make two outcomes with the key O1, under the incidents O1 and I1.
    ReadText("NoteCndOutRef,NoteKey,NoteContent\n"
             "O1,k,by key\n"
             "*\n"
             "NoteCndOutRef,NoteCndOutInRef,NoteKey,NoteContent\n"
             "O1,I1,k,by incident\n");
    std::unique_ptr<QVDBCndIn> byKey(school->m_CDIN->FindByAdminKey(XString("O1")));
    std::unique_ptr<QVDBCndIn> named(school->m_CDIN->FindByAdminKey(XString("I1")));
    ASSERT_NE(nullptr, byKey);
    ASSERT_NE(nullptr, named);
    // Each pair holds an incident's index and the content expected there; a mix-up of the two O1
    // outcomes would swap the texts.
    for (auto const& c : {std::make_pair(byKey->GetRecordIdx(), "by key"),
                          std::make_pair(named->GetRecordIdx(), "by incident")}) {
        std::unique_ptr<QVDBCndOut> outcome(school->m_CDOU->FindByOwnerAdminKey(c.first, XString("O1")));
        ASSERT_NE(nullptr, outcome);
        auto note = Note(school->m_CDOU_NOTE, outcome->GetRecordIdx(), "K");
        ASSERT_NE(nullptr, note);
        EXPECT_STREQ(c.second, note->GetContent());
    }
}

TEST_F(ImportNotesTest, AnEmptyPersonReferenceStoresNothing)
{
    ReadText("NoteStdRef,NoteKey\n,a\n*\nNoteStaffRef,NoteKey\n,a\n");
    EXPECT_EQ(Lines({"4 t.QDE, 2: Blank student key used, line not stored.",
                     "4 t.QDE, 5: Blank staff key used, line not stored."}),
              log.lines);
    // The line is dropped before a person is made, so no record with an empty key is left behind.
    EXPECT_EQ(0u, school->m_STUD->Count());
    EXPECT_EQ(0u, school->m_STAF->Count());
    EXPECT_EQ(0u, school->m_STUD_NOTE->Count());
    EXPECT_EQ(0u, school->m_STAF_NOTE->Count());
}

TEST_F(ImportNotesTest, StoreNoteKeepsTheInternalNoteOfAnOwner)
{
    ReadText("NoteStdRef,NoteKey,NoteTitle,NoteContent\n"
             "1001,QUORVEL_INTERNAL_NOTE_KEY,Other,old\n");
    uint32_t student = StudentIdx("1001");
    XString const key(QVUniversalImport::kInternalNoteKey);
    QVDBNoteTable* table = school->m_STUD_NOTE;
    uint32_t other = importer.GetStudentIdx(XString("1002"));

    // Empty content without a note writes nothing.
    importer.StoreNote(other, key, XString(""), table);
    EXPECT_EQ(1u, table->Count());

    // Finds the note the text import made, so its title "Other" becomes "Note" and no second note
    // appears.
    importer.StoreNote(student, key, XString("new text"), table);
    auto note = Note(table, student, "quorvel_internal_note_key");
    EXPECT_STREQ("Note", note->GetTitle());
    EXPECT_STREQ("new text", note->GetContent());
    // Empty content clears an existing note but leaves the record in place, so the count stays 1.
    importer.StoreNote(student, key, XString(""), table);
    EXPECT_STREQ("", Note(table, student, key.Get())->GetContent());
    EXPECT_EQ(1u, table->Count());

    // A new note is marked read like any imported record.
    importer.IsUpdateFile = true;
    importer.StoreNote(other, key, XString("x"), table);
    note = Note(table, other, key.Get());
    ASSERT_NE(nullptr, note);
    EXPECT_TRUE(note->IsUpdated());
    EXPECT_EQ(other, note->GetOwnerIdx());
}

}  // namespace
