#pragma once
// PersonList: the base of the student and staff master lists. Its columns
// (ids in brackets): conduct image [1], medical image [0] and note image
// [2], each only when the school imported that data, and the name column
// [3], whose fields are the orders the user may choose; the name column
// shows the text of its current field: the field's value, " - " and the
// person's display name (the two name orders show the name alone). Sorting
// by a name-column field makes it the current field; sorting by an image
// column shows "Last Name". Names of inactive people are parenthesised.

#include <cstdint>
#include <memory>

#include "masterlist.h"
#include "recordlist.h"
#include "xpersonnameparser.h"

class QVDBLockerTable;
class QVDBMainPerson;
class XDBOwnedStringTable;

class PersonList : public RecordList {
public:
    enum ColumnId : int32_t { kMedicalColumn = 0, kConductColumn = 1, kNoteColumn = 2, kNameColumn = 3 };
    // Which format a display name takes.
    enum NameForm : int32_t { kFirstLast, kLastFirst, kLongForm };

    ~PersonList() override;

    void Sort(IProgress* progress) override;
    void BeginRows(int32_t n, int32_t const* columns, XUICell* cells) override;
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;
    void EndRows(int32_t n, int32_t const* columns, XUICell* cells) override;

    // The column with the id, or null when the list has none.
    XUIColumn* ColumnById(int32_t id) const { return ListColumnById(*this, id); }
    XUIColumn* NameColumn() const { return ColumnById(kNameColumn); }
    // The person's name in the form, in parentheses when not active.
    XString DisplayName(QVDBMainPerson const& person, NameForm form);
    // During a run of rows: the person of the row being fetched (null when
    // its record cannot be read).
    QVDBMainPerson const* RowPerson() const { return m_rowPerson; }
    MasterListContext const& Context() const { return m_context; }

protected:
    // plates: the licence plates of the list's people; lockers (students
    // only, null for staff) their lockers, which also brings the fields of
    // the student record.
    PersonList(XDBTable* table, XDBOwnedStringTable* plates, QVDBLockerTable* lockers, char const* name,
               char const* noun, uint32_t flags, MasterListContext const& context);

private:
    MasterListContext m_context;
    XPersonNameParser m_firstLast;
    XPersonNameParser m_lastFirst;
    RecordTextFunction m_rowText = nullptr;
    // The row's record in the sort order, its owner when that is another
    // record, and the person of the two.
    std::unique_ptr<XDBRecord> m_rowRecord;
    std::unique_ptr<XDBRecord> m_rowOwner;
    QVDBMainPerson const* m_rowPerson = nullptr;
    XString m_text;
};
