#pragma once
// IncidentDetailPane: the ID page of a conduct incident: its types (with
// the flags and codes they add), the students involved by role (one line
// each, each line opening its student), place, time, the staff who
// referred and handled it, the services called and its custom fields.
// Bound to a QVDBCndIn of CDIN.

#include <cstdint>

#include "detailpane.h"

class IncidentDetailPane : public SchoolRecordPane {
public:
    using SchoolRecordPane::SchoolRecordPane;

protected:
    void BuildFields(int32_t& counter) override;
};
