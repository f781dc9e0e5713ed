#pragma once
// ClassList: the master list "Classes" over CLAS, one row per section,
// teacher, room and period. Columns (ids 0-3): "Per", "Course", "Teacher",
// "Room", each its own order with a text search.

#include <cstdint>

#include "masterlist.h"
#include "schoollist.h"

class ClassList : public SchoolList {
public:
    enum ColumnId : int32_t { kPeriodColumn = 0, kCourseColumn = 1, kTeacherColumn = 2, kRoomColumn = 3 };

    explicit ClassList(MasterListContext const& context);

    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;
    // "Per": the period's time range (else its name, else the code);
    // "Room": the room name and ": " with its description when it has one.
    bool CellPopupText(int32_t row, int32_t columnId, XString& text) override;

    // The record number of a class of the section, or -1.
    int32_t FindClassOfSection(uint32_t section);
    // The StaffIdx of the class at the row (0xFFFFFFFF outside the list).
    uint32_t GetStaffOfRow(int32_t row);

private:
    MasterListContext m_context;
    XString m_cells[4];
};
