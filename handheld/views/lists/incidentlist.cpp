/*
 * Lists incident records with a name column and an optional date column. The flags given to the
 * constructor decide whether the date column exists, so GetRow and CellPopupText go by column id
 * and not by position. Both read the record cached for the row; the cell shows its date in the
 * short form and the popup in the long one.
 */
#include "incidentlist.h"

#include "qvdbcndin.h"
#include "qvdbschooldatabase.h"
#include "xuitext.h"

namespace {

#define INCIDENT_INDEX(NAME) \
    [](XDBTable* table) -> XDBIndex* { return static_cast<QVDBCndInTable*>(table)->Index(QVDBCndInTable::Idx::NAME); }

// Neither index keeps the visible incidents first.
ListColumnRow const kColumns[] = {
    {IncidentList::kIncidentColumn, 0, XUIColumn::kFrozen, 0, "Incident", INCIDENT_INDEX(DNAM),
     QVDBCndIn::CompareDisplayName, QVDBCndIn::ComparePartialDisplayName, QVDBCndIn::kDisplayName, nullptr, false},
    {IncidentList::kDateColumn, 0, XUIColumn::kKeepWidth, 0x8, "Date", INCIDENT_INDEX(DATE), QVDBCndIn::CompareDate,
     QVDBCndIn::CompareDate, -1, PutDateWord<QVDBCndIn::kDate>, false},
};

#undef INCIDENT_INDEX

}  // namespace

IncidentList::IncidentList(MasterListContext const& context, uint32_t flags)
    : SchoolList(context.school->m_CDIN, "Incidents", "incident", flags), m_context(context)
{
    // The date row carries flag 0x8: flags of 0x8 or 0xC add the column, while 0x4 leaves only the
    // name. The name row's flag is 0, so it does not depend on flags.
    AddListColumns(*this, Table(), flags, kColumns, sizeof kColumns / sizeof kColumns[0]);
    Sorting().SetField("Last Name");
}

void IncidentList::CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer)
{
    // Without a window there is nothing to measure a date with, so the base class sets the widths.
    if (measurer == nullptr) {
        SchoolList::CalcColumnWidths(n, columns, widths, measurer);
        return;
    }
    int32_t const width = DateColumnWidth(measurer);
    for (int32_t i = 0; i < n; ++i)
        widths[i] = width;
}

void IncidentList::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    RecordList::GetRow(row, n, columns, cells);
    auto const* record = dynamic_cast<QVDBCndIn const*>(CachedRecord(row));
    if (record == nullptr)
        return;
    FillCellsById(*this, n, columns, cells, [&](int32_t id, XUICell& cell) {
        // Only ids 0 and 1 may reach the two entries of m_cells; for another id the cell stays as
        // the base call left it.
        if (id == kIncidentColumn)
            m_cells[id] = XUISafeStr(record->GetDisplayName());
        else if (id == kDateColumn)
            m_cells[id] = ListDateText(record->GetDate().Raw(), true);
        else
            return;
        cell.text = m_cells[id].Get();
    });
}

bool IncidentList::CellPopupText(int32_t row, int32_t columnId, XString& text)
{
    text = "";
    auto const* record = dynamic_cast<QVDBCndIn const*>(CachedRecord(row));
    // A null date gives an empty text here, so the method then returns false, as it does for the
    // name column.
    if (record != nullptr && columnId == kDateColumn)
        text = ListDateText(record->GetDate().Raw(), false);
    return text.Length() != 0;
}
