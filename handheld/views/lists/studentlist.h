#pragma once
// StudentList: the master list "Students" over STUD, a person list whose
// name column also orders by locker (STUD_LOCK), goes-by name, grade
// level, buses and the attendance totals.

#include "personlist.h"

class StudentList : public PersonList {
public:
    // flags: the school's imported student fields.
    StudentList(MasterListContext const& context, uint32_t flags);
};
