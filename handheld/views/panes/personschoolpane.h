#pragma once
// PersonSchoolPane: the School page of a student or staff member: numbers,
// grade level or position and department, track, counselor, lockers, buses,
// fee balance, parking, licence plates and the custom fields of groups 2
// and 3. Several lockers or plates are one field, one per line.

#include <cstdint>

#include "detailpane.h"

class QVDBSchoolDatabase;

class PersonSchoolPane : public DetailPane {
public:
    // students: the pane shows students (else staff members).
    PersonSchoolPane(QVDBSchoolDatabase* school, bool students, DetailSources const& sources);

    // A QVDBStudent or, without students, a QVDBStaff.
    void Bind(XDBRecord* record) override;

protected:
    void BuildFields(int32_t& counter) override;

private:
    void BuildStudentFields(int32_t& counter);

    QVDBSchoolDatabase* m_school;
    bool m_students;
};
