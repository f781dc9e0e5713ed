#pragma once
// ClassDetailPane: the ID page of a class: its section's name, subject,
// teachers (one line each, each line opening its staff member), numbers
// and custom fields. The staff of a section are the visible STAF_SECT links
// that name it, resolved through the staff list.

#include <cstdint>
#include <vector>

#include "detailpane.h"

class QVDBSchoolDatabase;

class ClassDetailPane : public DetailPane {
public:
    ClassDetailPane(QVDBSchoolDatabase* school, DetailSources const& sources);

    // A QVDBClass of CLAS.
    void Bind(XDBRecord* record) override;
    void Reset() override;
    // Line n of the teacher field opens the n-th teacher; none past them.
    uint32_t LinkIndexOf(int32_t line, int32_t field, LinkKind kind) override;

protected:
    void BuildFields(int32_t& counter) override;

private:
    QVDBSchoolDatabase* m_school;
    std::vector<uint32_t> m_teachers;  // staff record numbers, one per line
    int32_t m_teacherField = -1;
};
