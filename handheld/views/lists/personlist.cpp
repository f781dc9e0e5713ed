/*
 * Builds a list of people in which one name column can be sorted by many fields, beside up to
 * three picture columns. Static rows describe the fields, and the constructor adds those that the
 * school's flags and tables allow. Sort keeps the name column's current field in step with the
 * order; BeginRows then picks the text function, GetRow finds the person and fills the cells, and
 * EndRows lets the records go. When a plate or locker field sets the order, the row's record is
 * that item, and the person is reached through its owner index.
 */
#include "personlist.h"

#include "qvdblocker.h"
#include "qvdbschooldatabase.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "stafflist.h"
#include "studentlist.h"
#include "viewerapp.h"
#include "xdbownedstring.h"
#include "xuitext.h"

namespace {

// Makes a getter for one named index of the table class Level. The cast is unchecked, so a row's
// getter may run only on a table of that class; the constructor's checks see to this.
#define PERSON_INDEX(Level, NAME) \
    [](XDBTable* table) -> XDBIndex* { return static_cast<Level*>(table)->Index(Level::Idx::NAME); }

// Which table a field orders by.
enum class Source { kPeople, kPlates, kLockers };

// The value shown before a person's name in the name column.
void AppendName(RecordList& list, XString& text)
{
    // The cast holds because these functions are attached only to fields that PersonList's
    // constructor makes.
    auto& people = static_cast<PersonList&>(list);
    QVDBMainPerson const* person = people.RowPerson();
    if (person == nullptr) {
        text = "";
        return;
    }
    text += " - ";
    text += people.DisplayName(*person, PersonList::kLongForm);
}

// For the fields that are names themselves: the text is the name alone, with no value in front.
// The form is a template argument so that each version fits a plain function pointer.
template <PersonList::NameForm Form>
void NameText(RecordList& list, XDBRecord&, XString& text)
{
    auto& people = static_cast<PersonList&>(list);
    QVDBMainPerson const* person = people.RowPerson();
    text = person != nullptr ? people.DisplayName(*person, Form) : XString("");
}

// String slot of the row's record (the person's own, or the owned plate's
// or locker's value), then the name.
template <int Slot>
void StringText(RecordList& list, XDBRecord& record, XString& text)
{
    // The slot belongs to the record of the table the field orders by, so a row's Source and its
    // Slot must change together: a plate's slot number means something else in a person's record.
    text = XUISafeStr(static_cast<XDBVariableRec&>(record).GetString(Slot));
    AppendName(list, text);
}

void BirthdayText(RecordList& list, XDBRecord& record, XString& text)
{
    // The birthday is always read from the person's own record, since its field row orders by the
    // people table.
    text = ListDateText(record.GetUInt32(QVDBMainPerson::kBirthDate), true);
    AppendName(list, text);
}

// A total kept in hundredths, with one decimal place.
template <int Word>
void HundredthsText(RecordList& list, XDBRecord& record, XString& text)
{
    uint32_t const value = record.GetUInt32(Word);
    text = "";
    // 0xFFFFFFFF stands for no total. The text then starts with the separator that AppendName
    // adds.
    if (value != 0xFFFFFFFF) {
        // Rounds half up to tenths: 4745 gives 474 + 1 = 475 and shows as 47.5, while 4744 gives
        // 474 and shows as 47.4. Dividing first avoids the wrap that adding 5 to a value near the
        // 32-bit limit would cause.
        uint32_t const tenths = value / 10 + (value % 10 >= 5 ? 1 : 0);
        XUIPrintF(text, 32, "%u.%u", tenths / 10, tenths % 10);
    }
    AppendName(list, text);
}

// For whole counts, which need no scaling: 12 shows as "12" before the name. The marker 0xFFFFFFFF
// shows no number.
template <int Word>
void IntegerText(RecordList& list, XDBRecord& record, XString& text)
{
    uint32_t const value = record.GetUInt32(Word);
    text = "";
    if (value != 0xFFFFFFFF)
        XUIPrintF(text, 32, "%u", value);
    AppendName(list, text);
}

// Describes one field to sort and search by. The rows below fill it by position, so a member added
// or moved here means changing every row.
struct FieldRow {
    char const* title;
    uint32_t flag;  // the imported-fields bit it needs; 0: always
    bool studentsOnly;
    Source source;
    ListIndexOf index;
    XDBCompareFunc exact;
    XDBCompareFunc prefix;
    int32_t textString;
    RecordDateSetter dateSetter;
    RecordTextFunction text;
    bool locate;
    bool visibleFirst;  // whether the index keeps the visible records first
};

using Person = QVDBPersonTable;
using Main = QVDBMainPersonTable;
using Student = QVDBStudentTable;

// The image columns' fields: each alone in its column.
FieldRow const kConductField = {"Conduct", 4, false, Source::kPeople, PERSON_INDEX(Main, CNDS),
                                QVDBMainPerson::CompareCndSeverity, QVDBMainPerson::CompareCndSeverity, -1,
                                nullptr, nullptr, true, false};
// Picture fields have no text function, so BeginRows falls back to the name column's field for the
// row text. They also have no text to search, hence the -1 and the same comparer for exact and
// prefix matches.
FieldRow const kMedicalField = {"Medical", 2, false, Source::kPeople, PERSON_INDEX(Main, MEDS),
                                QVDBMainPerson::CompareMedSeverity, QVDBMainPerson::CompareMedSeverity, -1,
                                nullptr, nullptr, true, false};
FieldRow const kNoteField = {"Note", 1, false, Source::kPeople, PERSON_INDEX(Main, NOTS),
                             QVDBMainPerson::CompareNoteSeverity, QVDBMainPerson::CompareNoteSeverity, -1,
                             nullptr, nullptr, true, false};

// The name column's fields, in order.
FieldRow const kNameFields[] = {
    {"First Name", 0, false, Source::kPeople, PERSON_INDEX(Person, FNAM), QVDBPerson::CompareFirstName,
     QVDBPerson::ComparePartialFirstName, QVDBPerson::kFirstName, nullptr, NameText<PersonList::kFirstLast>, true,
     true},
    {"Last Name", 0, false, Source::kPeople, PERSON_INDEX(Person, LNAM), QVDBPerson::CompareLastName,
     QVDBPerson::ComparePartialLastName, QVDBPerson::kLastName, nullptr, NameText<PersonList::kLastFirst>, true,
     true},
    {"Birthday", 0x8, false, Source::kPeople, PERSON_INDEX(Main, BRTH), QVDBMainPerson::CompareBirthdayNoNames,
     QVDBMainPerson::CompareBirthdayNoNames, -1, PutDateWord<QVDBMainPerson::kBirthDate>, BirthdayText, true, true},
    {"ID Number", 0, false, Source::kPeople, PERSON_INDEX(Main, IDNO), QVDBMainPerson::CompareIDNumberOnly,
     QVDBMainPerson::ComparePartialIDNumber, QVDBMainPerson::kIDNumber, nullptr,
     StringText<QVDBMainPerson::kIDNumber>, true, true},
    {"License Plate", 0x10, false, Source::kPlates,
     [](XDBTable* table) -> XDBIndex* { return static_cast<XDBOwnedStringTable*>(table)->GetValueIndex(); },
     XDBOwnedString::CompareValue, XDBOwnedString::ComparePartialValue, XDBOwnedString::kSlotValue, nullptr,
     StringText<XDBOwnedString::kSlotValue>, false, true},
    {"Parking Spot", 0x20, false, Source::kPeople, PERSON_INDEX(Main, PRKS),
     QVDBMainPerson::CompareParkingSpotNoNames, QVDBMainPerson::ComparePartialParkingSpot,
     QVDBMainPerson::kParkingSpot, nullptr, StringText<QVDBMainPerson::kParkingSpot>, false, true},
    {"Parking Permit", 0x40, false, Source::kPeople, PERSON_INDEX(Main, PRKP),
     QVDBMainPerson::CompareParkingPermitNoNames, QVDBMainPerson::ComparePartialParkingPermit,
     QVDBMainPerson::kParkingPermit, nullptr, StringText<QVDBMainPerson::kParkingPermit>, false, true},
    {"State ID", 0x100, false, Source::kPeople, PERSON_INDEX(Main, STID), QVDBMainPerson::CompareStateIDNoNames,
     QVDBMainPerson::ComparePartialStateID, QVDBMainPerson::kStateID, nullptr,
     StringText<QVDBMainPerson::kStateID>, false, true},
    {"Locker", 0x1000, true, Source::kLockers, PERSON_INDEX(QVDBLockerTable, LCKR), QVDBLocker::CompareLocker,
     QVDBLocker::ComparePartialLocker, QVDBLocker::kLockerNum, nullptr, StringText<QVDBLocker::kLockerNum>, false,
     true},
    {"Goes By Name", 0x80, true, Source::kPeople, PERSON_INDEX(Person, NICK), QVDBPerson::CompareGoesByName,
     QVDBPerson::ComparePartialGoesByName, QVDBPerson::kGoesByName, nullptr, StringText<QVDBPerson::kGoesByName>,
     false, false},
    {"Grade Level", 0x800, true, Source::kPeople, PERSON_INDEX(Student, GDLV), QVDBStudent::CompareGradeLevel,
     QVDBStudent::ComparePartialGradeLevel, QVDBStudent::kGradeLevel, nullptr, StringText<QVDBStudent::kGradeLevel>,
     false, true},
    {"Bus In", 0x200, true, Source::kPeople, PERSON_INDEX(Student, BUSI), QVDBStudent::CompareBusIn,
     QVDBStudent::ComparePartialBusIn, QVDBStudent::kBusIn, nullptr, StringText<QVDBStudent::kBusIn>, false, true},
    {"Bus Out", 0x400, true, Source::kPeople, PERSON_INDEX(Student, BUSO), QVDBStudent::CompareBusOut,
     QVDBStudent::ComparePartialBusOut, QVDBStudent::kBusOut, nullptr, StringText<QVDBStudent::kBusOut>, false,
     true},
    {"Daily Absences", 0x4000, true, Source::kPeople, PERSON_INDEX(Student, TABS),
     QVDBStudent::CompareTimeFrameAbsences, QVDBStudent::CompareTimeFrameAbsences, -1, nullptr,
     HundredthsText<QVDBStudent::kTimeFrameAbsences>, true, true},
    {"Daily Tardies", 0x4000, true, Source::kPeople, PERSON_INDEX(Student, TTRD),
     QVDBStudent::CompareTimeFrameTardies, QVDBStudent::CompareTimeFrameTardies, -1, nullptr,
     IntegerText<QVDBStudent::kTimeFrameTardies>, true, true},
    {"Period Absences", 0x2000, true, Source::kPeople, PERSON_INDEX(Student, DABS),
     QVDBStudent::CompareDateTimeAbsences, QVDBStudent::CompareDateTimeAbsences, -1, nullptr,
     HundredthsText<QVDBStudent::kDateTimeAbsences>, true, true},
    {"Period Tardies", 0x2000, true, Source::kPeople, PERSON_INDEX(Student, DTRD),
     QVDBStudent::CompareDateTimeTardies, QVDBStudent::CompareDateTimeTardies, -1, nullptr,
     IntegerText<QVDBStudent::kDateTimeTardies>, true, true},
};

#undef PERSON_INDEX

}  // namespace

PersonList::PersonList(XDBTable* table, XDBOwnedStringTable* plates, QVDBLockerTable* lockers, char const* name,
                       char const* noun, uint32_t flags, MasterListContext const& context)
    : RecordList(table, name, noun, flags), m_context(context), m_firstLast("F L"), m_lastFirst("L, F")
{
    // Adds one field to a column, or nothing when the school did not import it, its table is
    // absent or its index is not registered. Callers need not test for any of these.
    auto addField = [&](XUIColumn* column, FieldRow const& row) {
        // The index getter casts its table, so the table has to be chosen by the row's source
        // before the getter is called.
        XDBTable* source = row.source == Source::kPlates    ? static_cast<XDBTable*>(plates)
                           : row.source == Source::kLockers ? static_cast<XDBTable*>(lockers)
                                                            : table;
        // A null locker table also marks the list as one without students. This test must stay
        // ahead of row.index, because the student rows cast the table to QVDBStudentTable, which a
        // staff table is not.
        if ((row.flag != 0 && (flags & row.flag) == 0) || (row.studentsOnly && lockers == nullptr) ||
            source == nullptr)
            return;
        XDBIndex* index = row.index(source);
        if (index == nullptr)
            return;
        auto* field = new RecordColumn(column, row.title, source, index, row.exact, row.prefix, row.textString,
                                       row.dateSetter, row.text, row.locate);  // joins the column's fields
        // Taken from the row, since not every index keeps the visible records first; Goes By Name,
        // for one, does not.
        field->SetVisibleFirst(row.visibleFirst);
    };
    struct ImageColumn {
        int32_t id;
        FieldRow const& field;
    };
    // The order here is the order of the columns on display. The flag is tested before addField
    // because AddListColumn runs while the arguments are evaluated; left to addField alone, the
    // test would come too late and leave a column without fields.
    for (ImageColumn const& image :
         {ImageColumn{kConductColumn, kConductField}, ImageColumn{kMedicalColumn, kMedicalField},
          ImageColumn{kNoteColumn, kNoteField}})
        if ((flags & image.field.flag) != 0)
            addField(AddListColumn(*this, 2, XUIColumn::kAlignCentre | XUIColumn::kImage | XUIColumn::kKeepWidth,
                                   image.id),
                     image.field);
    // The name column is made whatever the flags are, and comes last. First Name, Last Name and ID
    // Number need no flag, so even a school with no imported extras can sort by them.
    XUIColumn* names = AddListColumn(*this, 3, 0, kNameColumn);
    for (FieldRow const& row : kNameFields)
        addField(names, row);
    Sorting().SetField("Last Name");
}

PersonList::~PersonList() = default;

// After sorting, matches the name column to the new order. Sorted by one of its own fields, the
// column shows that field; sorted by a picture column, it returns to Last Name.
void PersonList::Sort(IProgress* progress)
{
    // With no sort due, the name column keeps its current field.
    if (!NeedsSort())
        return;
    RecordList::Sort(progress);
    XUIColumn* names = NameColumn();
    if (names == nullptr || SortColumn() == nullptr)
        return;
    // The field index counts within the sort column, so it can be passed on only when that column
    // is the name column itself.
    if (SortColumn() == names)
        names->SetCurrentFieldIndex(SortFieldIndex());
    else
        names->SelectField("Last Name");
}

// Writes a person's name in one of three forms; a person who is not active gets it in parentheses,
// for example "(Last, First)".
XString PersonList::DisplayName(QVDBMainPerson const& person, NameForm form)
{
    // The two fixed forms use the list's own formats, so the name fields look the same for every
    // user. Only the long form follows the user's setting.
    XPersonNameParser* format = form == kFirstLast ? &m_firstLast : form == kLastFirst ? &m_lastFirst
                                                                                       : m_context.longNames;
    // Without a user format the long form falls back to last name first.
    if (format == nullptr)
        format = &m_lastFirst;
    XString name(format->Format(person.GetLastName(), person.GetFirstName(), person.GetMiddleName(),
                                person.GetSalutation()));
    if (person.IsActive())
        return name;
    XString parenthesised("(");
    parenthesised += name;
    parenthesised += ")";
    return parenthesised;
}

// Chooses the text function once for the whole batch of rows. It relies on Sort having set the
// name column's current field, so the rows must be sorted by then.
void PersonList::BeginRows(int32_t n, int32_t const* columns, XUICell* cells)
{
    RecordList::BeginRows(n, columns, cells);
    RecordColumn const* sortField = CurrentSortColumn();
    m_rowText = sortField != nullptr ? sortField->Text() : nullptr;
    // This happens when a picture column sets the order: its field has no text, and the name
    // column's current field, Last Name after such a sort, supplies it.
    if (m_rowText == nullptr && NameColumn() != nullptr) {
        auto const* current = dynamic_cast<RecordColumn const*>(NameColumn()->CurrentField());
        m_rowText = current != nullptr ? current->Text() : nullptr;
    }
}

void PersonList::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    RecordList::GetRow(row, n, columns, cells);
    // The records are kept in members and not in locals because the text functions and m_rowPerson
    // use them after they are read.
    m_rowOwner.reset();
    m_rowRecord.reset(GetSortRecordAtRow(row));
    XDBRecord* person = m_rowRecord.get();
    // Sorted by plate or locker, the record read above is the owned item, and its owner index
    // leads to the person. The item is kept too, since the text function reads its value from it.
    if (person != nullptr && SortTable() != Table()) {
        m_rowOwner.reset(GetTableRecord(person->GetOwnerIdx()));
        person = m_rowOwner.get();
    }
    // A null record passes through the cast as null, so a failed read of the row or of its owner
    // ends in the same check.
    m_rowPerson = dynamic_cast<QVDBMainPerson const*>(person);
    if (m_rowPerson == nullptr)
        return;  // a row whose record cannot be read shows empty cells
    ViewerImageLists const* images = m_context.images;
    FillCellsById(*this, n, columns, cells, [&](int32_t id, XUICell& cell) {
        switch (id) {
        case kConductColumn:
            // Conduct severity 2 shows no picture, whereas for medical and note severity that
            // value is 0. Values beyond the end of a picture list give null.
            if (images != nullptr && m_rowPerson->GetCndSeverity() != 2)
                cell.image = ListImage(images->conduct, 6, m_rowPerson->GetCndSeverity());
            break;
        case kMedicalColumn:
            if (images != nullptr && m_rowPerson->GetMedSeverity() != 0)
                cell.image = ListImage(images->medical, 3, m_rowPerson->GetMedSeverity());
            break;
        case kNoteColumn:
            if (images != nullptr && m_rowPerson->GetNoteSeverity() != 0)
                cell.image = ListImage(images->note, 3, m_rowPerson->GetNoteSeverity());
            break;
        case kNameColumn:
            // Cleared first so that a list without a text function shows an empty name and not the
            // one from the row before.
            m_text = "";
            if (m_rowText != nullptr)
                m_rowText(*this, *m_rowRecord, m_text);
            // The cell points into m_text, so its text must be used before the next row is read.
            cell.text = m_text.Get();
            break;
        default:
            break;
        }
    });
}

void PersonList::EndRows(int32_t n, int32_t const* columns, XUICell* cells)
{
    // The person pointer refers into one of the two records released next, so it is cleared before
    // them. The base class ends the batch last, the reverse of BeginRows.
    m_rowPerson = nullptr;
    m_rowOwner.reset();
    m_rowRecord.reset();
    RecordList::EndRows(n, columns, cells);
}

// --- The two person lists ---

StudentList::StudentList(MasterListContext const& context, uint32_t flags)
    : PersonList(context.school->m_STUD, context.school->m_STUD_LICP, context.school->m_STUD_LOCK, "Students",
                 "student", flags, context)
{
}

// The null locker table does two things in the base constructor: it drops the locker field and
// turns off the fields for students only.
StaffList::StaffList(MasterListContext const& context, uint32_t flags)
    : PersonList(context.school->m_STAF, context.school->m_STAF_LICP, nullptr, "Staff", "staff member", flags,
                 context)
{
}
