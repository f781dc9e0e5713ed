#pragma once
// IncidentList: the master list "Incidents" over CDIN: the incident's name
// [0] and, when the school imported it, its date [1]; both columns are as
// wide as the widest date.

#include <cstdint>

#include "masterlist.h"
#include "schoollist.h"

class IncidentList : public SchoolList {
public:
    enum ColumnId : int32_t { kIncidentColumn = 0, kDateColumn = 1 };

    // flags: the school's imported incident fields.
    IncidentList(MasterListContext const& context, uint32_t flags);

    void CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer) override;
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;
    // The date in the long format.
    bool CellPopupText(int32_t row, int32_t columnId, XString& text) override;

private:
    MasterListContext m_context;
    XString m_cells[2];
};
