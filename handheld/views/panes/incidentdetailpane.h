#pragma once
// IncidentDetailPane: the ID page of a conduct incident: its types (with
// the flags and codes they add), the students involved by role (one line
// each, each line opening its student), place, time, the staff who
// referred and handled it, the services called and its custom fields.

#include <cstdint>

#include "detailpane.h"

class QVDBSchoolDatabase;

class IncidentDetailPane : public DetailPane {
public:
    IncidentDetailPane(QVDBSchoolDatabase* school, DetailSources const& sources);

    // A QVDBCndIn of CDIN.
    void Bind(XDBRecord* record) override;

protected:
    void BuildFields(int32_t& counter) override;

private:
    QVDBSchoolDatabase* m_school;
};
