/*
 * Builds the rows of a person's contacts list: the person first, then the contacts in call order.
 * Bind stores the person and clears the old entries; Load reads the contacts by owner, sorts them
 * and passes each through MakeContactEntry, which composes its text and compares it with the
 * entries made so far. Lookups and GetRow then work on the finished entries alone. The bound
 * person is not owned and must outlive the entries, since the Self entry points to it.
 */
#include "contactslistpane.h"

#include <algorithm>

#include "iprogress.h"
#include "ownedrecordpane.h"
#include "qvdbcontact.h"
#include "xstrutil.h"
#include "xuicolumn.h"

std::unique_ptr<ContactEntry> MakeContactEntry(XDBRecord const* person, XDBRecord* contact,
                                               std::vector<std::unique_ptr<ContactEntry>> const& made)
{
    auto entry = std::make_unique<ContactEntry>();
    // Ownership is taken first, so the contact is freed if a later step throws.
    entry->owned.reset(contact);
    entry->isContact = contact != nullptr;
    entry->record = contact != nullptr ? contact : person;
    bool emergencySuffix = false;
    if (auto const* link = static_cast<QVDBContact const*>(contact)) {
        entry->label = link->GetRelationship();
        // The suffix is decided while the label is still the relationship. A contact without one
        // gets "Emergency" as its label instead, so the mark does not appear twice.
        emergencySuffix = link->GetIsEmergency() && entry->label.Length() != 0;
        if (entry->label.Length() == 0 && link->GetIsEmergency())
            entry->label = "Emergency";
        // The last resort is the admin key, used for a contact with neither a relationship nor the
        // emergency flag.
        if (entry->label.Length() == 0)
            entry->label = link->GetAdminKey();
        entry->callOrder = link->GetCallOrder();
    } else {
        entry->label = "Self";
    }
    XString name = PaneLongName(static_cast<QVDBPerson const*>(entry->record));
    if (name.Length() == 0)
        name = "[No Name]";
    XString text = entry->label;
    text += ": ";
    text += name;
    if (emergencySuffix)
        text += " (Emergency)";
    entry->displayText = text;
    uint32_t matches = 0;
    // One pass is enough because equal texts were numbered in this same order. For a third
    // "Mother: Lee, Ann", the first entry matches and the text becomes "Mother: Lee, Ann (2)";
    // that matches the second entry and gives "(3)".
    for (auto const& earlier : made) {
        if (earlier->displayText.Compare(entry->displayText) != 0)
            continue;
        ++matches;
        // Formatted from the unnumbered text, so that numbers replace each other and do not pile
        // up.
        entry->displayText.PrintF(1024, "%s (%u)", text.Get(), matches + 1);
    }
    return entry;
}

ContactsListPane::ContactsListPane(XDBTable* contacts) : XUIDataSource("Contacts"), m_contacts(contacts)
{
    new XUIColumn(this, 0, 0);  // the display texts; the pane owns it
}

ContactsListPane::~ContactsListPane() = default;

void ContactsListPane::Bind(XDBRecord const* person)
{
    m_person = person;
    Reset();
}

// Record and entry pointers handed out earlier for contacts are invalid after this.
void ContactsListPane::Reset()
{
    XUIDataSource::Reset();
    m_entries.clear();
}

void ContactsListPane::Load(IProgress* progress)
{
    if (!NeedsLoad())
        return;
    XUIDataSource::Load(progress);
    std::vector<std::unique_ptr<XDBRecord>> contacts;
    auto* table = dynamic_cast<QVDBContactTable*>(m_contacts);
    if (m_person != nullptr && table != nullptr) {
        XDBIndex* const index = table->Index(QVDBContactTable::Idx::OKEY);
        PaneTableReader reader(table, index);
        // Just the owner is filled in, as CompareOwner is the comparison used for the search.
        QVDBContact probe(table->GetDatabase());
        probe.PutOwnerIdx(m_person->GetRecordIdx());
        PaneForEachMatch(index, probe, XDBRecord::CompareOwner,
                         [&contacts](std::unique_ptr<XDBRecord>&& record) { contacts.push_back(std::move(record)); });
    }
    // The sort is stable, so contacts with the same call order stay in the order in which they
    // were read.
    std::stable_sort(contacts.begin(), contacts.end(), [](auto const& a, auto const& b) {
        return static_cast<QVDBContact const&>(*a).GetCallOrder() < static_cast<QVDBContact const&>(*b).GetCallOrder();
    });
    // Self is added even without a person or contacts, so a loaded list has at least one row and
    // row 0 is Self.
    m_entries.push_back(MakeContactEntry(m_person, nullptr, m_entries));
    for (auto& contact : contacts)
        m_entries.push_back(MakeContactEntry(m_person, contact.release(), m_entries));
    if (progress != nullptr)
        progress->Inc(1);
}

void ContactsListPane::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    XUIDataSource::GetRow(row, n, columns, cells);
    ContactEntry const* entry = EntryAt(row);
    if (entry == nullptr)
        return;
    for (int32_t k = 0; k < n; ++k)
        if (columns[k] == 0)
            cells[k].text = entry->displayText.Get();
}

ContactEntry const* ContactsListPane::EntryAt(int32_t row) const
{
    // The sign is tested before the cast, which would turn a negative row into a huge index.
    return row >= 0 && size_t(row) < m_entries.size() ? m_entries[size_t(row)].get() : nullptr;
}

XDBRecord const* ContactsListPane::RecordAt(int32_t row) const
{
    ContactEntry const* entry = EntryAt(row);
    return entry != nullptr ? entry->record : nullptr;
}

// The two passes give display text priority over the whole list: a text match in the last row
// beats a label match in the first. The result 0 also stands for no match, so a caller cannot tell
// that from finding Self.
int32_t ContactsListPane::FindEntry(char const* text, char const* label) const
{
    for (size_t n = 0; n < m_entries.size(); ++n)
        if (text != nullptr && m_entries[n]->displayText.CompareCI(text) == 0)
            return int32_t(n);
    for (size_t n = 0; n < m_entries.size(); ++n)
        if (label != nullptr && m_entries[n]->label.CompareCI(label) == 0)
            return int32_t(n);
    return 0;
}
