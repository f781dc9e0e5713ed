#pragma once
// ClassDetailPane: the ID page of a class: its section's name, subject,
// teachers (one line each, each line opening its staff member), numbers
// and custom fields. The staff of a section are the visible STAF_SECT links
// that name it, resolved through the staff list.

#include <cstdint>

#include "detailpane.h"

class QVDBSchoolDatabase;

class ClassDetailPane : public DetailPane {
public:
    ClassDetailPane(QVDBSchoolDatabase* school, DetailSources const& sources);

    // A QVDBClass of CLAS.
    void Bind(XDBRecord* record) override;

protected:
    void BuildFields(int32_t& counter) override;

private:
    QVDBSchoolDatabase* m_school;
};
