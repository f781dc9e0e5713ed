#pragma once
// StaffList: the master list "Staff" over STAF, a person list with the
// common fields only.

#include "personlist.h"

class StaffList : public PersonList {
public:
    // flags: the school's imported staff fields.
    StaffList(MasterListContext const& context, uint32_t flags);
};
