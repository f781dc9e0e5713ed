// The notes pane over the sample card: the alert image and popups, the
// author's short name, the empty message and the columns the school's
// imported note fields leave out.

#include "notespane.h"

#include "ownedrecordpanetest.h"

using NotesPaneTest = PaneCardTest;

// The mask 0x7 is 0x1, 0x2 and 0x4 together, so date, author and title are all present.
TEST_F(NotesPaneTest, ShowsANotesAlertDateAuthorAndText)
{
    NotesPane pane(&students, 0x7, school, school->m_STUD_NOTE);
    EXPECT_EQ(Titles(pane), (std::vector<std::string>{"Severity", "Title", "Date", "Author", "Note"}));
    EXPECT_EQ(pane.Column(0)->HeaderImage(), &app->Images().note[2]);
    Show(pane, StudentByKey("100271"));
    ASSERT_EQ(pane.RowCount(), 1);
    EXPECT_EQ(Row(pane, 0),
              (std::vector<std::string>{"", "Progress", "9/30/2025", "Castellan, G", "Met with family, plan agreed"}));
    EXPECT_EQ(Image(pane, 0, 0), &app->Images().note[2]);
    EXPECT_EQ(Detail(pane, 0, NotesPane::kSeverity), "Alert");
    EXPECT_EQ(Detail(pane, 0, NotesPane::kDate), "Tuesday, September 30, 2025");
    // The author cell has a name, but Detail has no author case and its popup stays empty.
    EXPECT_EQ(Detail(pane, 0, NotesPane::kAuthor), "");
    ASSERT_NE(pane.RowAuthor(0), nullptr);
    // Row 1 is just past the single row and must give null instead of reading beyond the end.
    EXPECT_EQ(pane.RowAuthor(1), nullptr);

    Show(pane, StudentByKey("100001"));
    EXPECT_EQ(pane.RowCount(), 0);
    EXPECT_EQ(std::string(pane.Message().Get()), "No notes have been entered for this student.");
}

// With no bits set, Note moves to position 1 but keeps its kind 4, so its text must still arrive
// there.
TEST_F(NotesPaneTest, ASchoolWithoutTitlesDatesOrAuthorsShowsSeverityAndNote)
{
    NotesPane pane(&students, 0, school, school->m_STUD_NOTE);
    EXPECT_EQ(Titles(pane), (std::vector<std::string>{"Severity", "Note"}));
    Show(pane, StudentByKey("100271"), "Note");
    ASSERT_EQ(pane.RowCount(), 1);
    EXPECT_EQ(Row(pane, 0)[1], "Met with family, plan agreed");
}

// Uses hand-made rows to compare an alert with a plain note and an author with none.
TEST_F(NotesPaneTest, OnlyAlertsShowTheImageAndNotesWithoutAuthorSortFirst)
{
    RowsPane<NotesPane> pane(&students, 0x7, school, school->m_STUD_NOTE);
    auto note = [this](uint32_t severity, char const* content) {
        auto* record = new QVDBNote(school);
        record->PutUInt32(QVDBNote::kSeverity, severity);
        record->PutString(QVDBNote::kContent, content);
        return record;
    };
    auto* author = new QVDBStaff(school);
    author->PutString(QVDBStaff::kLastName, "Zed");
    // The row with an author is added first, so the ascending order below has to reverse the order
    // of adding.
    pane.Add(note(2, "with author"), author);
    pane.Add(note(1, "plain"));
    pane.SortBy("Author");
    // A missing companion compares as 0 - 1 = -1 against a present one, which puts "plain" first.
    EXPECT_EQ(ColumnTexts(pane, 4), (std::vector<std::string>{"plain", "with author"}));
    EXPECT_EQ(Image(pane, 0, 0), nullptr);
    EXPECT_EQ(Detail(pane, 0, NotesPane::kSeverity), "");
    EXPECT_EQ(Detail(pane, 1, NotesPane::kSeverity), "Alert");
    EXPECT_EQ(Row(pane, 1)[3], "Zed");
    // Descending swaps the compared rows, so the note without an author moves to the end.
    pane.SortBy("Author", true);
    EXPECT_EQ(ColumnTexts(pane, 4), (std::vector<std::string>{"with author", "plain"}));
}
