#pragma once
// IncidentDetailPane: the ID page of a conduct incident: its types (with
// the flags and codes they add), the students involved by role (one line
// each, each line opening its student), place, time, the staff who
// referred and handled it, the services called and its custom fields.

#include <cstdint>
#include <vector>

#include "detailpane.h"

class QVDBSchoolDatabase;

class IncidentDetailPane : public DetailPane {
public:
    IncidentDetailPane(QVDBSchoolDatabase* school, DetailSources const& sources);

    // A QVDBCndIn of CDIN.
    void Bind(XDBRecord* record) override;
    void Reset() override;
    // Line n of the Perpetrator, Victim or Witness field opens the n-th
    // student of that role; none past them.
    uint32_t LinkIndexOf(int32_t line, int32_t field, LinkKind kind) override;

protected:
    void BuildFields(int32_t& counter) override;

private:
    enum { kPerpetrator, kVictim, kWitness, kRoleCount };
    // The role's students' names, one per line, or the stored text.
    void AddRoleField(int32_t& counter, int32_t role, XString const& names, char const* stored);

    QVDBSchoolDatabase* m_school;
    std::vector<uint32_t> m_students[kRoleCount];  // student record numbers, one per line
    int32_t m_roleFields[kRoleCount] = {-1, -1, -1};
};
