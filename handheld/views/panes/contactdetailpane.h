#pragma once
// ContactDetailPane: the detail of the Contacts page: a person's own
// contact details (the "Self" entry) or one of their contacts': the
// contact's notes (pickup, custody, living with, not to be contacted), the
// addresses as one field whose label chooses the address type shown, and
// the custom fields; a contact also shows language, ethnicity and its
// other custom groups. Without any field the pane's message says that no
// contact information is available.
//
// The address column has one column field per address type (in the order
// of the pane's address vector: by owner, then type without regard to
// case); its cell shows the address of the current field's type. The pane
// owns its address records and frees them on Reset.

#include <cstdint>

#include "detailpane.h"
#include "xvector.h"

class QVDBSchoolDatabase;

class ContactDetailPane : public DetailPane {
public:
    // noun: the chapter's noun ("student" or "staff member"); the tables are
    // the chapter's person and contact custom values and addresses.
    ContactDetailPane(QVDBSchoolDatabase* school, char const* noun, XDBTable* personValues, XDBTable* contactValues,
                      XDBTable* personAddresses, XDBTable* contactAddresses, DetailSources const& sources);
    ~ContactDetailPane() override;

    // The person itself (a QVDBStudent or QVDBStaff).
    void Bind(XDBRecord* record) override { Bind(record, false); }
    // contact: record is a QVDBContact of the person.
    void Bind(XDBRecord* record, bool contact);
    void Reset() override;
    // The address column's cell is the address of its current type; the
    // pickup note takes its own colours.
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

    // Makes the address type named (exactly) current in the address column
    // and raises the load counter so bound windows redraw; an unknown name
    // or no address column changes nothing.
    void SelectAddress(char const* type);

    bool IsContact() const { return m_contact; }
    // The address column's position, or -1.
    int32_t AddressField() const { return m_addressField; }

protected:
    void BuildFields(int32_t& counter) override;

private:
    void AddNotes(int32_t& counter);
    void AddAddresses(int32_t& counter);
    // The address text of the address column's current type.
    XString AddressText() const;

    QVDBSchoolDatabase* m_school;
    XString m_noun;
    XDBTable* m_personValues;
    XDBTable* m_contactValues;
    XDBTable* m_personAddresses;
    XDBTable* m_contactAddresses;
    bool m_contact = false;
    XVector m_addresses;  // owned QVDBAddresses
    int32_t m_addressField = -1;
    int32_t m_pickupField = -1;
    XUIColors const* m_pickupColors = nullptr;
    XString m_addressText;  // the address cell's text during a run of rows
};
