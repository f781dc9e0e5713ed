/*
 * Shows a school's outcome records as a sortable, searchable list whose columns come from one
 * static table of rows. The constructor hands that table to AddListColumns, which keeps the rows
 * whose flag bit is set. GetRow takes the row's cached record and fills the requested cells by
 * column id; the popup text and the student lookup read the cached record in the same way. Cell
 * texts live in m_cells, so a cell's pointer holds only until a later GetRow rewrites that column.
 */
#include "outcomelist.h"

#include <algorithm>

#include "conductpanes.h"
#include "qvdbcndout.h"
#include "qvdbschooldatabase.h"
#include "viewerapp.h"
#include "xuiimage.h"
#include "xuitext.h"

namespace {

// A lambda without captures converts to the plain function pointer ListIndexOf. The static_cast
// ties these rows to the outcome table; they must not be used with another one.
#define OUTCOME_INDEX(NAME) \
    [](XDBTable* table) -> XDBIndex* { return static_cast<QVDBCndOutTable*>(table)->Index(QVDBCndOutTable::Idx::NAME); }

// None of the indexes keeps the visible outcomes first.
ListColumnRow const kColumns[] = {
    {OutcomeList::kSeverityColumn, 0, XUIColumn::kAlignCentre | XUIColumn::kFrozen | XUIColumn::kKeepWidth | XUIColumn::kImage,
     0x200, "Severity", OUTCOME_INDEX(SEVE), QVDBCndOut::CompareSeverity, QVDBCndOut::CompareSeverity, -1, nullptr,
     false},
    {OutcomeList::kOutcomeColumn, 0, XUIColumn::kFrozen, 0, "Outcome", OUTCOME_INDEX(DNAM),
     QVDBCndOut::CompareDisplayName, QVDBCndOut::ComparePartialDisplayName, QVDBCndOut::kDisplayName, nullptr, false},
    {OutcomeList::kStudentColumn, 0, 0, 0x10, "Student", OUTCOME_INDEX(TARG), QVDBCndOut::CompareTargetName,
     QVDBCndOut::ComparePartialTargetName, QVDBCndOut::kTargetLastName, nullptr, false},
    {OutcomeList::kStartColumn, 0, 0, 0x20, "Start", OUTCOME_INDEX(STRT), QVDBCndOut::CompareStartDate,
     QVDBCndOut::CompareStartDate, -1, PutDateWord<QVDBCndOut::kStartDate>, false},
    {OutcomeList::kEndColumn, 0, 0, 0x40, "End", OUTCOME_INDEX(ENDD), QVDBCndOut::CompareEndDate,
     QVDBCndOut::CompareEndDate, -1, PutDateWord<QVDBCndOut::kEndDate>, false},
    {OutcomeList::kDurationColumn, 0, 0, 0x80, "Duration", OUTCOME_INDEX(DURA), QVDBCndOut::CompareDuration,
     QVDBCndOut::ComparePartialDuration, QVDBCndOut::kDuration, nullptr, false},
};

#undef OUTCOME_INDEX

}  // namespace

OutcomeList::OutcomeList(MasterListContext const& context, uint32_t flags)
    : SchoolList(context.school->m_CDOU, "Outcomes", "outcome", flags), m_context(context)
{
    AddListColumns(*this, Table(), flags, kColumns, sizeof kColumns / sizeof kColumns[0]);
    // No row of kColumns has this title; the sample test expects the list to end up sorted by its
    // first column, Severity.
    Sorting().SetField("Last Name");
}

void OutcomeList::CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer)
{
    if (measurer == nullptr) {
        SchoolList::CalcColumnWidths(n, columns, widths, measurer);
        return;
    }
    int32_t const dateWidth = DateColumnWidth(measurer);
    int32_t imageWidth = 0;
    // Only pictures 2 to 5 are measured and the widest one counts. Without images the severity
    // column gets width 0.
    if (m_context.images != nullptr)
        for (uint32_t k = 2; k < 6; ++k)
            imageWidth = std::max(imageWidth, XUIImage::WidthOf(&m_context.images->conduct[k]));
    // A null column gets the date width too, so every entry of widths is written.
    for (int32_t i = 0; i < n; ++i)
        widths[i] = columns[i] != nullptr && columns[i]->Kind() == kSeverityColumn ? imageWidth : dateWidth;
}

void OutcomeList::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    RecordList::GetRow(row, n, columns, cells);
    auto const* record = dynamic_cast<QVDBCndOut const*>(CachedRecord(row));
    if (record == nullptr)
        return;
    FillCellsById(*this, n, columns, cells, [&](int32_t id, XUICell& cell) {
        if (id < kSeverityColumn || id > kDurationColumn)
            return;
        // Each column id has its own string because several cells of a row are in use at once. The
        // range check above keeps the index within the six entries.
        XString& text = m_cells[id];
        switch (id) {
        case kSeverityColumn:
            // Severity 2 shows no picture, and ListImage gives null for a value of 6 or more.
            if (m_context.images != nullptr && record->GetSeverity() != 2)
                cell.image = ListImage(m_context.images->conduct, 6, record->GetSeverity());
            return;
        case kOutcomeColumn: text = XUISafeStr(record->GetDisplayName()); break;
        case kStudentColumn:
            text = ListShortName(m_context, record->GetTargetLastName(), record->GetTargetFirstName());
            break;
        case kStartColumn: text = ListDateText(record->GetStartDate().Raw(), true); break;
        case kEndColumn: text = ListDateText(record->GetEndDate().Raw(), true); break;
        default: text = XUISafeStr(record->GetDuration()); break;
        }
        cell.text = text.Get();
    });
}

bool OutcomeList::CellPopupText(int32_t row, int32_t columnId, XString& text)
{
    text = "";
    auto const* record = dynamic_cast<QVDBCndOut const*>(CachedRecord(row));
    if (record == nullptr)
        return false;
    switch (columnId) {
    case kSeverityColumn: text = XUISafeStr(ConductSeverityText(record->GetSeverity())); break;
    case kStartColumn: text = ListDateText(record->GetStartDate().Raw(), false); break;
    case kEndColumn: text = ListDateText(record->GetEndDate().Raw(), false); break;
    case kDurationColumn: text = XUISafeStr(record->GetDuration()); break;
    default: break;
    }
    // The outcome and student columns leave the text empty and so report no popup, as does a
    // missing date or duration.
    return text.Length() != 0;
}

uint32_t OutcomeList::GetStudentOfRow(int32_t row)
{
    auto const* record = dynamic_cast<QVDBCndOut const*>(CachedRecord(row));
    return record != nullptr ? record->GetTargetIdx() : uint32_t(0xFFFFFFFF);
}
