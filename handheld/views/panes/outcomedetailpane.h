#pragma once
// OutcomeDetailPane: the ID page of a conduct outcome: what was decided,
// for which student and incident, why, its state, its planned and actual
// times, who handled it, where, its merits and its custom fields.
// Bound to a QVDBCndOut of CDOU.

#include <cstdint>

#include "detailpane.h"

class OutcomeDetailPane : public SchoolRecordPane {
public:
    using SchoolRecordPane::SchoolRecordPane;

protected:
    void BuildFields(int32_t& counter) override;
};
