#pragma once
// OutcomeDetailPane: the ID page of a conduct outcome: what was decided,
// for which student and incident, why, its state, its planned and actual
// times, who handled it, where, its merits and its custom fields.

#include <cstdint>

#include "detailpane.h"

class QVDBSchoolDatabase;

class OutcomeDetailPane : public DetailPane {
public:
    OutcomeDetailPane(QVDBSchoolDatabase* school, DetailSources const& sources);

    // A QVDBCndOut of CDOU.
    void Bind(XDBRecord* record) override;

protected:
    void BuildFields(int32_t& counter) override;

private:
    QVDBSchoolDatabase* m_school;
};
