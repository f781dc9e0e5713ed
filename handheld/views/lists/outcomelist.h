#pragma once
// OutcomeList: the master list "Outcomes" over CDOU: severity image [0],
// outcome [1], student [2], start [3], end [4] and duration [5], each
// optional column only when the school imported it.

#include <cstdint>

#include "masterlist.h"
#include "schoollist.h"

class OutcomeList : public SchoolList {
public:
    enum ColumnId : int32_t {
        kSeverityColumn = 0,
        kOutcomeColumn = 1,
        kStudentColumn = 2,
        kStartColumn = 3,
        kEndColumn = 4,
        kDurationColumn = 5
    };

    // flags: the school's imported outcome fields.
    OutcomeList(MasterListContext const& context, uint32_t flags);

    void CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer) override;
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;
    // Severity: its conduct kind; dates in the long format; the duration.
    bool CellPopupText(int32_t row, int32_t columnId, XString& text) override;

    // The TargetIdx of the outcome at the row (0xFFFFFFFF outside the list).
    uint32_t GetStudentOfRow(int32_t row);

private:
    MasterListContext m_context;
    XString m_cells[6];
};
