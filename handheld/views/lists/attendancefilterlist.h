#pragma once
// The attendance filters offered beside the attendance page's grid, one row
// each, in the order of their indexes: "No Filter", "All Scores",
// "Absences", "Lates". One list belongs to the application; the calendar
// context re-points it to the current calendar whenever that changes.

#include <cstdint>

#include "xuidatasource.h"
#include "xvector.h"

class QVDBCalendar;

class AttendanceFilterList : public XUIDataSource {
public:
    // Filter indexes, as AttendancePane::SetFilter takes them.
    enum : int32_t { kNoFilter, kAllScores, kAbsences, kLates, kFilterCount };

    AttendanceFilterList();
    ~AttendanceFilterList() override;

    void Load(IProgress* progress) override;
    void Reset() override;
    int32_t RowCount() override;
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

    // Stores the calendar (not owned: the calendar context keeps it) and
    // marks the list for loading.
    void SetCalendar(QVDBCalendar const* calendar);
    QVDBCalendar const* Calendar() const { return m_calendar; }

    // The text of filter index, or null outside 0..kFilterCount-1.
    static char const* FilterText(int32_t index);

private:
    void DeleteRows();

    XVector m_rows;  // owned XStrings
    QVDBCalendar const* m_calendar = nullptr;
};
