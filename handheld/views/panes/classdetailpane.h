#pragma once
// ClassDetailPane: the ID page of a class: its section's name, subject,
// teachers (one line each, each line opening its staff member), numbers
// and custom fields. The staff of a section are the visible STAF_SECT links
// that name it, resolved through the staff list.
// Bound to a QVDBClass of CLAS.

#include <cstdint>

#include "detailpane.h"

class ClassDetailPane : public SchoolRecordPane {
public:
    using SchoolRecordPane::SchoolRecordPane;

protected:
    void BuildFields(int32_t& counter) override;
};
