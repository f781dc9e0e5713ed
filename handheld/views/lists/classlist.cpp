/*
 * Shows class records in up to four columns and answers questions about single rows. kColumns ties
 * each column to the index that orders it and the comparers that search it, and AddListColumns
 * builds the columns from it. GetRow, CellPopupText and GetStaffOfRow work from the record cached
 * for a row, while FindClassOfSection searches the table through another index. The constructor
 * needs an open school in the context, as it takes its table from there.
 */
#include "classlist.h"

#include <memory>

#include "ownedrecordpane.h"
#include "qvdbclass.h"
#include "qvdbperiod.h"
#include "qvdbschooldatabase.h"
#include "xdbindex.h"
#include "xuitext.h"

namespace {

// The index is fetched when the lambda is called, from the table passed in, because kColumns is
// shared by all lists of this class and holds no table itself. The cast requires that table to be
// a QVDBClassTable.
#define CLASS_INDEX(NAME) \
    [](XDBTable* table) -> XDBIndex* { return static_cast<QVDBClassTable*>(table)->Index(QVDBClassTable::Idx::NAME); }

// The ids 0 to 3 also serve as subscripts into m_cells. AddListColumns leaves out a row whose
// index is missing, so a column's position can differ from its id.
ListColumnRow const kColumns[] = {
    {ClassList::kPeriodColumn, 0, XUIColumn::kKeepWidth, 0, "Per", CLASS_INDEX(PERD), QVDBClass::ComparePeriodCode,
     QVDBClass::ComparePartialPeriodCode, QVDBClass::kPeriodCode, nullptr, true},
    {ClassList::kCourseColumn, 3, 0, 0, "Course", CLASS_INDEX(SECT), QVDBClass::CompareSectionName,
     QVDBClass::ComparePartialSectionName, QVDBClass::kSectionName, nullptr, true},
    {ClassList::kTeacherColumn, 3, 0, 0, "Teacher", CLASS_INDEX(STAF), QVDBClass::CompareStaffName,
     QVDBClass::ComparePartialStaffName, QVDBClass::kStaffLastName, nullptr, true},
    {ClassList::kRoomColumn, 0, XUIColumn::kKeepWidth, 0, "Room", CLASS_INDEX(ROOM), QVDBClass::CompareRoomName,
     QVDBClass::ComparePartialRoomName, QVDBClass::kRoomName, nullptr, true},
};

#undef CLASS_INDEX

}  // namespace

ClassList::ClassList(MasterListContext const& context)
    : SchoolList(context.school->m_CLAS, "Classes", "class", 0), m_context(context)
{
    // Passing 0 for the flags loses no column, since each row's own flag is 0 and is therefore not
    // tested.
    AddListColumns(*this, Table(), 0, kColumns, sizeof kColumns / sizeof kColumns[0]);
    Sorting().SetField("Last Name");
}

void ClassList::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    RecordList::GetRow(row, n, columns, cells);
    auto const* record = dynamic_cast<QVDBClass const*>(CachedRecord(row));
    if (record == nullptr)
        return;
    FillCellsById(*this, n, columns, cells, [&](int32_t id, XUICell& cell) {
        // Keeps the subscript below within the four entries of m_cells.
        if (id < kPeriodColumn || id > kRoomColumn)
            return;
        // The text is built in a member, one per column, so that what Get returns still exists
        // after GetRow ends. The next row overwrites it.
        XString& text = m_cells[id];
        switch (id) {
        case kPeriodColumn: text = XUISafeStr(record->GetPeriodCode()); break;
        case kCourseColumn: text = XUISafeStr(record->GetSectionName()); break;
        case kTeacherColumn:
            text = ListShortName(m_context, record->GetStaffLastName(), record->GetStaffFirstName());
            break;
        default: text = XUISafeStr(record->GetRoomName()); break;
        }
        cell.text = text.Get();
    });
}

bool ClassList::CellPopupText(int32_t row, int32_t columnId, XString& text)
{
    text = "";
    auto const* record = dynamic_cast<QVDBClass const*>(CachedRecord(row));
    if (record == nullptr)
        return false;
    if (columnId == kPeriodColumn) {
        // The period record the class names, whatever calendar is current.
        std::unique_ptr<XDBRecord> read;
        {
            // The inner block ends the table read as soon as the record is fetched; the record
            // itself lives on in read.
            PaneTableReader periods(m_context.school->m_PERD);
            read.reset(PaneGetRecord(m_context.school->m_PERD, record->GetPeriodIdx()));
        }
        if (auto const* period = dynamic_cast<QVDBPeriod const*>(read.get())) {
            text = XUITimeRangeText(period->GetStartTime().Raw(), period->GetEndTime().Raw());
            if (text.Length() == 0)
                text = XUISafeStr(period->GetName());
        }
        // Also reached when no period record was found, so the popup can still show the class's
        // own code.
        if (text.Length() == 0)
            text = XUISafeStr(record->GetPeriodCode());
    } else if (columnId == kRoomColumn) {
        text = XUISafeStr(record->GetRoomName());
        char const* description = record->GetRoomDesc();
        if (description != nullptr && *description != '\0') {
            text += ": ";
            text += description;
        }
    }
    return text.Length() != 0;
}

int32_t ClassList::FindClassOfSection(uint32_t section)
{
    XDBTable* table = Table();
    XDBIndex* index = static_cast<QVDBClassTable*>(table)->Index(QVDBClassTable::Idx::SSRP);
    if (index == nullptr)
        return -1;
    // A table open for reading keeps one index open: the owner index for
    // the search, then the list's own again.
    PaneTableReader read(table, index);
    // The key needs nothing but its owner, the field that CompareOwner goes by.
    QVDBClass key(nullptr);
    key.PutOwnerIdx(section);
    XDBIndexSearch search(index);
    // first only tells whether there was a match; the walk below reads the records again, starting
    // from the position the search stopped at.
    std::unique_ptr<XDBRecord> first(search.FindFirstCustom(&key, XDBRecord::CompareOwner));
    int32_t found = -1;
    // The section's classes stand together; the first shown one answers.
    for (uint32_t position = search.GetCurrent(); first && found < 0 && position < table->Count(); ++position) {
        // position counts places in the index, not record numbers, so GetIdxAtPos has to translate
        // it before the record can be read.
        std::unique_ptr<XDBRecord> record(table->Get(index->GetIdxAtPos(position)));
        // Another owner marks the end of the section's run; going on could return a class of a
        // different section. If positions 5 to 7 belong to the section and 5 is hidden, the walk
        // passes 5, takes the record at 6 and stops there.
        if (!record || record->GetOwnerIdx() != section)
            break;
        if (record->IsVisible())
            found = int32_t(record->GetRecordIdx());
    }
    return found;
}

uint32_t ClassList::GetStaffOfRow(int32_t row)
{
    auto const* record = dynamic_cast<QVDBClass const*>(CachedRecord(row));
    return record != nullptr ? record->GetStaffIdx() : uint32_t(0xFFFFFFFF);
}
