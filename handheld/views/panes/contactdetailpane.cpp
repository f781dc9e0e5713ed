/*
 * Turns the record of a person or contact into display fields, one of which can switch between
 * address types. Bind stores the record and resets the pane; the next load runs BuildFields, which
 * adds a contact's notes, then addresses, then custom fields, in the order they are shown.
 * AddAddresses and AddNotes remember the positions of the address and pickup fields, and GetRow
 * uses these to replace the text or colours that the base class gave those cells. SelectAddress
 * changes the column's current type without rebuilding fields, since the address text is worked
 * out each time row 0 is read.
 */
#include "contactdetailpane.h"

#include <memory>

#include "panecompare.h"
#include "qvdbaddress.h"
#include "qvdbcontact.h"
#include "qvdbperson.h"
#include "qvdbschooldatabase.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xstrutil.h"
#include "xuicolumn.h"

namespace {

// The address vector's order: owner, then type without regard to case.
int CompareOwnerType(void const* a, void const* b)
{
    auto const* x = static_cast<QVDBAddress const*>(a);
    auto const* y = static_cast<QVDBAddress const*>(b);
    // Owners are compared, not subtracted, because the difference of two large record numbers need
    // not fit the int result.
    if (x->GetOwnerIdx() != y->GetOwnerIdx())
        return x->GetOwnerIdx() < y->GetOwnerIdx() ? -1 : 1;
    return XStrCmpCI(x->GetType(), y->GetType());
}

// A contact's custom groups 0, 2 and 3: values with a link first, by the
// linked record's number; those without (0xFFFFFFFF) last, in index order.
int CompareLinkedIdx(void const* a, void const* b)
{
    // 0xFFFFFFFF is the largest uint32_t, so a plain ascending comparison puts the values without
    // a link last with no special case.
    uint32_t const x = static_cast<XDBCustomField const*>(a)->GetLinkedIdx();
    uint32_t const y = static_cast<XDBCustomField const*>(b)->GetLinkedIdx();
    return PaneCompareValues(x, y);
}

// The type does not count: an address that has a type but no other text is blank, and AddAddresses
// then does not offer its type.
bool IsBlank(QVDBAddress const& address)
{
    return address.GetAddr1()[0] == '\0' && address.GetAddr2()[0] == '\0' && address.GetCity()[0] == '\0' &&
           address.GetState()[0] == '\0' && address.GetCountry()[0] == '\0' && address.GetZip()[0] == '\0';
}

// "a, b" of the two parts that are present.
XString JoinPair(char const* a, char const* b)
{
    XString text(a);
    if (a[0] != '\0' && b[0] != '\0')
        text += ", ";
    text += b;
    return text;
}

// Empty lines are dropped, so no gaps appear. With "91 Oak Street", no second line, "Riverbend",
// "OR", no country and "97279", the result is "91 Oak Street\nRiverbend, OR\n97279".
XString FormatAddress(QVDBAddress const& address)
{
    XString const lines[] = {XString(address.GetAddr1()), XString(address.GetAddr2()),
                             JoinPair(address.GetCity(), address.GetState()),
                             JoinPair(address.GetCountry(), address.GetZip())};
    XString text;
    for (XString const& line : lines)
        if (line.Length() != 0)
            DetailAppendLine(text, "\n", line.Get());
    return text;
}

}  // namespace

ContactDetailPane::ContactDetailPane(QVDBSchoolDatabase* school, char const* noun, XDBTable* personValues,
                                     XDBTable* contactValues, XDBTable* personAddresses, XDBTable* contactAddresses,
                                     DetailSources const& sources)
    : DetailPane("Contacts", sources), m_school(school), m_noun(noun != nullptr ? noun : ""),
      m_personValues(personValues), m_contactValues(contactValues), m_personAddresses(personAddresses),
      m_contactAddresses(contactAddresses), m_addresses(2, CompareOwnerType)
{
}

// The vector holds plain pointers, so its records are freed here; the base destructor frees the
// fields and columns.
ContactDetailPane::~ContactDetailPane()
{
    XDBRecord::DeleteRecordArray(m_addresses);
}

// The flag must match the record's real type, because AddNotes casts to QVDBContact on the
// strength of it without a check. It is set before BindRecord so that the next BuildFields picks
// the right tables.
void ContactDetailPane::Bind(XDBRecord* record, bool contact)
{
    m_contact = contact;
    BindRecord(record, true);
}

// BindRecord also comes through here, so one person's addresses are gone before the next one's are
// added. The positions return to -1 because the columns they referred to have been deleted.
void ContactDetailPane::Reset()
{
    DetailPane::Reset();
    XDBRecord::DeleteRecordArray(m_addresses);
    m_addressField = -1;
    m_pickupField = -1;
    m_pickupColors = nullptr;
}

void ContactDetailPane::BuildFields(int32_t& counter)
{
    uint32_t const owner = Record()->GetRecordIdx();
    XDBTable* const values = m_contact ? m_contactValues : m_personValues;
    if (m_contact)
        AddNotes(counter);
    AddAddresses(counter);
    // Stays in scope to the end of the method, so it spans the BuildFieldList call for group 1
    // and, for a contact, the three further calls.
    CustomTablesHeld held(values, m_school->m_CDEF);
    BuildFieldList(counter, values, m_school->m_CDEF, owner, 1);
    if (m_contact) {
        auto const& contact = static_cast<QVDBPerson const&>(*Record());
        AddField(counter, "Language", kFieldFlags, contact.GetLanguage());
        AddField(counter, "Ethnciity", kFieldFlags, contact.GetEthnicity());
        for (uint32_t group : {0u, 2u, 3u})
            BuildFieldList(counter, values, m_school->m_CDEF, owner, group, CompareLinkedIdx);
    }
    if (FieldCount() == 0) {
        XString text;
        text.PrintF(256, "No contact information is available for this %s.", m_contact ? "contact" : m_noun.Get());
        SetMessage(text.Get());
    } else {
        // Clears the message that an earlier record without fields may have left.
        SetMessage("");
    }
}

// Pickup has three outcomes: unknown adds no note and leaves m_pickupField at -1, while known adds
// one of two texts and picks the matching colours. The other notes appear just when their flag is
// set.
void ContactDetailPane::AddNotes(int32_t& counter)
{
    auto const& contact = static_cast<QVDBContact const&>(*Record());
    if (contact.GetPickupKnown()) {
        bool const authorized = contact.GetPickupAuthorized();
        m_pickupField = AddField(counter, "", kNoteFlags,
                                 authorized ? "Authorized to pick up student." : "NOT authorized for pick up.");
        m_pickupColors = authorized ? &XUIColors::Default : &XUIColors::Alert;
    }
    if (contact.GetHasCustody())
        AddField(counter, "", kNoteFlags, "Has custody of this student.");
    if (contact.GetLivesWith())
        AddField(counter, "", kNoteFlags, "Lives with this contact.");
    if (contact.GetDontCall())
        AddField(counter, "", kNoteFlags, "Do not contact.");
}

void ContactDetailPane::AddAddresses(int32_t& counter)
{
    XDBTable* const table = m_contact ? m_contactAddresses : m_personAddresses;
    ForEachOwned(table, Record()->GetRecordIdx(), [&](std::unique_ptr<XDBRecord>& record) {
        // Releasing the record hands it to m_addresses; a blank one stays with the unique_ptr.
        if (!IsBlank(static_cast<QVDBAddress const&>(*record)))
            m_addresses.Add(record.release());
    });
    if (m_addresses.Count() == 0)
        return;
    // AddChoiceField refuses an empty value, so some text is needed to get a column at all. GetRow
    // puts the chosen address over it.
    m_addressField = AddChoiceField(counter, kFieldFlags, "Dummy");
    XUIColumn* column = FieldColumn(m_addressField);
    for (uint32_t i = 0; i < m_addresses.Count(); ++i)
        new XUIColumnField(column, static_cast<QVDBAddress const*>(m_addresses.Get(i))->GetType());
    // The first type in the vector's order is the one shown until SelectAddress picks another.
    column->SetCurrentFieldIndex(0);
}

XString ContactDetailPane::AddressText() const
{
    if (m_addresses.Count() == 0)
        return XString();
    XUIColumn const* column = FieldColumn(m_addressField);
    XUIColumnField const* current = column != nullptr ? column->CurrentField() : nullptr;
    // The first address is the fallback when the column has no current field or no type matches
    // it.
    QVDBAddress const* shown = static_cast<QVDBAddress const*>(m_addresses.Get(0));
    for (uint32_t i = 0; current != nullptr && i < m_addresses.Count(); ++i) {
        auto const* address = static_cast<QVDBAddress const*>(m_addresses.Get(i));
        if (XStrCmpCI(address->GetType(), current->Name().Get()) == 0) {
            shown = address;
            break;
        }
    }
    return FormatAddress(*shown);
}

void ContactDetailPane::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    DetailPane::GetRow(row, n, columns, cells);
    if (row != 0)
        return;
    for (int32_t k = 0; k < n; ++k) {
        // The test for >= 0 keeps a requested column of -1 from matching a field that does not
        // exist.
        if (columns[k] == m_addressField && m_addressField >= 0) {
            // Kept in a member so that the string outlives this call.
            m_addressText = AddressText();
            cells[k].text = m_addressText.Get();
        } else if (columns[k] == m_pickupField && m_pickupField >= 0) {
            cells[k].colors = m_pickupColors;
        }
    }
}

void ContactDetailPane::SelectAddress(char const* type)
{
    if (m_addressField < 0 || type == nullptr)
        return;
    XUIColumn* column = FieldColumn(m_addressField);
    if (column->FindField(type) == nullptr)
        return;
    column->SelectField(type);
    // No field is rebuilt; the raised counter is what marks the change.
    ++m_loadCount;
}
