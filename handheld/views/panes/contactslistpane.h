#pragma once
// ContactsListPane: the entries of a person's Contacts page: "Self" (the
// person), then the person's contacts (STUD_CONT or STAF_CONT) by call
// order, each shown as "label: name" with its emergency mark and a number
// that tells equal texts apart. The contact detail pane shows the selected
// entry's record. The pane owns the contact records it read and frees them
// on Reset. UI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "xdbrecord.h"
#include "xstring.h"
#include "xuidatasource.h"

class XDBTable;

struct ContactEntry {
    bool isContact = false;
    XDBRecord const* record = nullptr;  // the person (Self) or the owned contact
    std::unique_ptr<XDBRecord> owned;   // the contact record, none for Self
    XString displayText;
    XString label;
    uint32_t callOrder = 0;
};

// A new entry for the person (contact null: Self) or for one of its
// contacts (taken over by the entry), its display text numbered against
// the entries made before it.
std::unique_ptr<ContactEntry> MakeContactEntry(XDBRecord const* person, XDBRecord* contact,
                                               std::vector<std::unique_ptr<ContactEntry>> const& made);

class ContactsListPane : public XUIDataSource {
public:
    explicit ContactsListPane(XDBTable* contacts);
    ~ContactsListPane() override;

    // Stores the person (not owned; null binds nothing) and marks a load.
    void Bind(XDBRecord const* person);
    XDBRecord const* Person() const { return m_person; }

    // The Self entry, then one entry per visible contact of the person (a
    // pane bound to nothing reads no table).
    void Load(IProgress* progress) override;
    void Reset() override;
    int32_t RowCount() override { return int32_t(m_entries.size()); }
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

    // The entry's record (the person for Self), null outside the entries.
    XDBRecord const* RecordAt(int32_t row) const;
    ContactEntry const* EntryAt(int32_t row) const;
    // The first entry whose display text equals text, else the first whose
    // label equals label, both without regard to case; 0 when neither.
    int32_t FindEntry(char const* text, char const* label) const;

private:
    XDBTable* m_contacts;
    XDBRecord const* m_person = nullptr;
    std::vector<std::unique_ptr<ContactEntry>> m_entries;
};
