/*
 * Turns one student or staff record into the fields of an ID page, reading it through the
 * QVDBMainPerson base that both kinds share. Bind hands the record to DetailPane, and BuildFields
 * appends the fields in display order. The photo image is a member of the pane because its field
 * points at it, so it has to last until Reset.
 */
#include "personidpane.h"

#include <cstring>

#include "qvdbmainperson.h"
#include "qvdbschooldatabase.h"
#include "xdate.h"
#include "xdbblob.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"

PersonIdPane::PersonIdPane(QVDBSchoolDatabase* school, XDBTable* values, XDBBlobTable* photos,
                           DetailSources const& sources)
    : DetailPane("ID", sources), m_school(school), m_values(values), m_photos(photos)
{
}

void PersonIdPane::Bind(XDBRecord* record)
{
    BindRecord(record, true);
}

void PersonIdPane::Reset()
{
    // The fields go before the image, since the photo field holds a pointer to m_photo.
    DetailPane::Reset();
    m_photo.Free();
}

void PersonIdPane::BuildFields(int32_t& counter)
{
    auto const& person = static_cast<QVDBMainPerson const&>(*Record());
    if (m_photos != nullptr)
        AddPhotoField(counter, m_photo, m_photos, person.GetPhotoIdx());
    counter = 1;  // the photo is kind 0 whether or not it shows
    AddField(counter, "Salutation", kFieldFlags, person.GetSalutation());
    AddField(counter, "First Name", kFieldFlags, person.GetFirstName());
    // Compared byte for byte: a name that differs just in case still gets its own field, an
    // identical one would only repeat the first name.
    if (std::strcmp(person.GetGoesByName(), person.GetFirstName()) != 0)
        AddField(counter, "Goes By Name", kFieldFlags, person.GetGoesByName());
    AddField(counter, "Middle Name", kFieldFlags, person.GetMiddleName());
    AddField(counter, "Last Name", kFieldFlags, person.GetLastName());
    AddField(counter, "Name Suffix", kFieldFlags, person.GetNameSuffix());
    XDate const birth = person.GetBirthDate();
    if (!birth.IsNull()) {
        AddField(counter, "Birth Date", kFieldFlags, birth.ToString(XDate::SystemFormat(false)).Get());
        // The month difference ignores which date comes first: a birth date
        // after today would show an age.
        XDate const today = XDate::Today();
        int32_t months = 0;
        // 143 months show as 143 / 12 = 11 years and 143 % 12 = 11 months. A failed difference
        // leaves the age out.
        if (birth <= today && birth.DiffInMonths(today, months))
            AddField(counter, "Age", kFieldFlags,
                     XString().PrintF(64, "%d years, %d months", months / 12, months % 12).Get());
    }
    uint32_t const sex = person.GetSex();
    if (sex == 1 || sex == 2)
        AddField(counter, "Gender", kFieldFlags, sex == 1 ? "Male" : "Female");
    AddField(counter, "Language", kFieldFlags, person.GetLanguage());
    AddField(counter, "Ethnciity", kFieldFlags, person.GetEthnicity());
    AddField(counter, "SSN", kFieldFlags, person.GetSSN());
    // The counter runs on from the fixed fields, so the custom fields take the kinds after them.
    BuildFieldList(counter, m_values, m_school->m_CDEF, person.GetRecordIdx(), 0);
}
