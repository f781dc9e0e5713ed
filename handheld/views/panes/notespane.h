#pragma once
// NotesPane: the notes of a student, staff member, class, incident or
// outcome (STUD_NOTE, STAF_NOTE, SECT_NOTE, CDIN_NOTE, CDOU_NOTE) as a grid:
// the alert image, then title, date and author as far as the school's
// import supplied them, and the note. Each row's companion is the author.

#include "ownedrecordpane.h"

class QVDBSchoolDatabase;
class QVDBStaff;
class XDBTable;

class NotesPane : public OwnedRecordPane {
public:
    enum Kind : int32_t { kSeverity = 0, kTitle = 1, kDate = 2, kAuthor = 3, kNote = 4 };
    // Bits of the school's imported note fields.
    enum : uint32_t { kDateField = 0x1, kAuthorField = 0x2, kTitleField = 0x4 };

    NotesPane(ChapterView const* chapter, uint32_t importedNoteFields, QVDBSchoolDatabase* school, XDBTable* notes);

    void Load(IProgress* progress) override;
    // The row's author, or null.
    QVDBStaff const* RowAuthor(int32_t row) const;

protected:
    int CompareRows(int32_t kind, PaneRow const& a, PaneRow const& b) const override;
    void FillCell(int32_t kind, PaneRow const& row, XString& text, XUICell& cell) const override;
    void Detail(int32_t kind, PaneRow const& row, XString& out) const override;

private:
    QVDBSchoolDatabase* m_school;
    XDBTable* m_notes;
};
