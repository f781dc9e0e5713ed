#pragma once
// PersonIdPane: the ID page of a student or staff member: the photo, the
// name's parts, birth date and age, gender, language, ethnicity, SSN and
// the custom fields of group 0. The photo is field kind 0; the text fields
// count from 1.

#include <cstdint>

#include "detailpane.h"
#include "xuiimage.h"

class QVDBSchoolDatabase;
class XDBBlobTable;

class PersonIdPane : public DetailPane {
public:
    // values: the person's custom values (STUD_CUST or STAF_CUST); photos:
    // the person's photo table.
    PersonIdPane(QVDBSchoolDatabase* school, XDBTable* values, XDBBlobTable* photos, DetailSources const& sources);

    // A QVDBStudent or QVDBStaff.
    void Bind(XDBRecord* record) override;
    // Also frees the photo.
    void Reset() override;

    XUIImage const& Photo() const { return m_photo; }

protected:
    void BuildFields(int32_t& counter) override;

private:
    QVDBSchoolDatabase* m_school;
    XDBTable* m_values;
    XDBBlobTable* m_photos;
    XUIImage m_photo;
};
