/*
 * Keeps the vendor catalogue, with one table, kFields, driving the work on single fields.
 * ToXMLFile walks it to write attributes, FromXMLFile searches it by attribute name, and
 * AppendVendor pairs it by index with a row of texts to build a vendor. FieldValue and SetField
 * hide which of the three member types a field has. Reading, writing and freeing whole lists is
 * left to QVCatalogueList. The list owns its vendors, so pointers from FindByID or
 * GetDefaultVendor end when the list is emptied or loaded again.
 */
#include "qvvendor.h"
#include "qvcataloguelist.h"

#include "xfilespec.h"
#include "xxmlfile.h"

namespace {

char const kFileElement[] = "QVVendorFile";
char const kElement[] = "QVVendor";
char const kDefaultID[] = "HSL";

// The 22 fields in file order: each is a plain text, an address or an
// e-mail address (exactly one member pointer is set).
struct Field {
    char const* name;
    XString QVVendor::*text;
    XURL QVVendor::*url;
    XEmailAddress QVVendor::*email;
};

// Attributes are matched by name when read, but the built-in rows and LoadDefault rely on
// position. Moving or inserting a line here means changing kDefaultRows and the texts array in
// LoadDefault the same way; Code, for example, is index 1 in all three.
Field const kFields[] = {
    {"ID", &QVVendor::ID, nullptr, nullptr},
    {"Code", &QVVendor::Code, nullptr, nullptr},
    {"Name", &QVVendor::Name, nullptr, nullptr},
    {"Addr1", &QVVendor::Addr1, nullptr, nullptr},
    {"Addr2", &QVVendor::Addr2, nullptr, nullptr},
    {"City", &QVVendor::City, nullptr, nullptr},
    {"Prov", &QVVendor::Prov, nullptr, nullptr},
    {"Country", &QVVendor::Country, nullptr, nullptr},
    {"Zip", &QVVendor::Zip, nullptr, nullptr},
    {"Website", nullptr, &QVVendor::Website, nullptr},
    {"SupportNames", &QVVendor::SupportNames, nullptr, nullptr},
    {"SupportWebsite", nullptr, &QVVendor::SupportWebsite, nullptr},
    {"SupportEmail", nullptr, nullptr, &QVVendor::SupportEmail},
    {"SupportPhone", &QVVendor::SupportPhone, nullptr, nullptr},
    {"SupportPhoneTollFree", &QVVendor::SupportPhoneTollFree, nullptr, nullptr},
    {"SupportFax", &QVVendor::SupportFax, nullptr, nullptr},
    {"SalesNames", &QVVendor::SalesNames, nullptr, nullptr},
    {"SalesWebsite", nullptr, &QVVendor::SalesWebsite, nullptr},
    {"SalesEmail", nullptr, nullptr, &QVVendor::SalesEmail},
    {"SalesPhone", &QVVendor::SalesPhone, nullptr, nullptr},
    {"SalesPhoneTollFree", &QVVendor::SalesPhoneTollFree, nullptr, nullptr},
    {"SalesFax", &QVVendor::SalesFax, nullptr, nullptr},
};
uint32_t const kFieldCount = sizeof kFields / sizeof kFields[0];
// The 22 is also written out as the row size of kDefaultRows and the array size in LoadDefault. A
// row with fewer texts would still compile and end in null pointers, so a new field needs a text
// in each row.
static_assert(sizeof kFields / sizeof kFields[0] == 22, "a vendor has 22 fields");

// Text is the fallback: an entry with no member pointer set would end up using a null one here,
// hence the rule that exactly one is set.
XString const& FieldValue(QVVendor const& vendor, Field const& field) {
    if (field.url != nullptr) return vendor.*field.url;
    if (field.email != nullptr) return vendor.*field.email;
    return vendor.*field.text;
}

// Addresses and e-mail addresses go through their own types' constructors, so the field holds what
// XURL or XEmailAddress makes of the text.
void SetField(QVVendor& vendor, Field const& field, XString const& value) {
    if (field.url != nullptr)
        vendor.*field.url = XURL(value);
    else if (field.email != nullptr)
        vendor.*field.email = XEmailAddress(value);
    else
        vendor.*field.text = value;
}

// The built-in vendors, the maker's first, in field order.
char const* const kDefaultRows[][22] = {
    {kDefaultID, "halvern.example", "Halvern Software", "1200 Harbour Road, Suite 400", "", "Vancouver", "BC", "Canada",
     "V6B 1A1", "https://www.halvern.example", "Halvern Support Team", "https://www.halvern.example/support",
     "support@halvern.example", "604-555-0140", "1-800-555-0140", "604-555-0141", "Halvern Sales",
     "https://www.halvern.example/sales", "sales@halvern.example", "604-555-0150", "1-800-555-0150", "604-555-0151"},
    {"EDULINK", "edulinkpartners.example", "EduLink Partners", "55 Commerce Street", "", "Austin", "TX", "USA", "78701",
     "https://www.edulinkpartners.example", "EduLink Help Desk", "https://www.edulinkpartners.example/help",
     "help@edulinkpartners.example", "512-555-0170", "1-888-555-0170", "512-555-0171", "EduLink Sales",
     "https://www.edulinkpartners.example/buy", "sales@edulinkpartners.example", "512-555-0180", "1-888-555-0180",
     "512-555-0181"},
    {"SCHOOLTECH", "schooltechsolutions.example", "SchoolTech Solutions", "9 Market Square", "Unit 12", "Columbus", "OH",
     "USA", "43215", "https://www.schooltechsolutions.example", "SchoolTech Support",
     "https://www.schooltechsolutions.example/support", "support@schooltechsolutions.example", "614-555-0190",
     "1-877-555-0190", "614-555-0191", "SchoolTech Sales", "https://www.schooltechsolutions.example/sales",
     "sales@schooltechsolutions.example", "614-555-0195", "1-877-555-0195", "614-555-0196"},
};

// texts must hold kFieldCount strings in the order of kFields. The vendor belongs to the list once
// appended, before its fields are set, so the returned pointer is not the caller's to delete.
QVVendor* AppendVendor(XVector& list, char const* const* texts) {
    QVVendor* vendor = new QVVendor;
    list.Append(vendor);
    for (uint32_t i = 0; i < kFieldCount; ++i) SetField(*vendor, kFields[i], XString(texts[i]));
    return vendor;
}

}  // namespace

// Looks at the two address lines alone: a vendor with just a city and a country has no address
// info.
bool QVVendor::HasAddressInfo() const { return Addr1.Length() != 0 || Addr2.Length() != 0; }

bool QVVendor::HasWebsite() const { return Website.Length() != 0; }

bool QVVendor::HasSupportInfo() const {
    return SupportNames.Length() != 0 || SupportWebsite.Length() != 0 || SupportEmail.Length() != 0 ||
           SupportPhone.Length() != 0 || SupportPhoneTollFree.Length() != 0 || SupportFax.Length() != 0;
}

bool QVVendor::HasSalesInfo() const {
    return SalesNames.Length() != 0 || SalesWebsite.Length() != 0 || SalesEmail.Length() != 0 ||
           SalesPhone.Length() != 0 || SalesPhoneTollFree.Length() != 0 || SalesFax.Length() != 0;
}

// Both pointers must be vendors and not null; unlike FindByID, the compare functions do not check.
int QVVendor::CompareID(void const* a, void const* b) {
    return static_cast<QVVendor const*>(a)->ID.Compare(static_cast<QVVendor const*>(b)->ID);
}

int QVVendor::CompareName(void const* a, void const* b) {
    return static_cast<QVVendor const*>(a)->Name.Compare(static_cast<QVVendor const*>(b)->Name);
}

int QVVendor::CompareCode(void const* a, void const* b) {
    return static_cast<QVVendor const*>(a)->Code.Compare(static_cast<QVVendor const*>(b)->Code);
}

// Empty fields are written too, so a vendor has its 22 attributes in any case. It has no child
// elements, so the element is closed at once.
void QVVendor::ToXMLFile(XXMLFile& file) {
    file.WriteElementStart(XString(kElement));
    for (Field const& field : kFields)
        file.WriteElementAttribute(XString(field.name), XXMLFile::EncodeChars(FieldValue(*this, field)));
    file.WriteElementDeclarationEnd(true);
}

// Fields without an attribute keep the value they had, so reading into a used vendor would mix old
// and new. A name not in kFields matches nothing and is skipped.
void QVVendor::FromXMLFile(XXMLFile& file) {
    XString name;
    XString value;
    while (file.ReadElementAttribute(name, value)) {
        for (Field const& field : kFields) {
            if (name == field.name) {
                SetField(*this, field, XXMLFile::DecodeChars(value));
                break;
            }
        }
    }
}

void QVVendor::SaveToFile(XVector const& list, XFileSpec const& file) {
    QVCatalogueList<QVVendor>::Save(list, file, kFileElement);
}

void QVVendor::LoadFromFile(XVector& list, XFileSpec const& file) {
    QVCatalogueList<QVVendor>::Load(list, file, kFileElement, kElement);
}

void QVVendor::DeleteAll(XVector& list) {
    QVCatalogueList<QVVendor>::DeleteAll(list);
}

QVVendor* QVVendor::FindByID(XVector const& list, XString const& id) {
    for (uint32_t i = 0; i < list.Count(); ++i) {
        QVVendor* vendor = static_cast<QVVendor*>(list.Get(i));
        // Null entries are passed over; among equal IDs the first one wins.
        if (vendor != nullptr && vendor->ID.Compare(id) == 0) return vendor;
    }
    return nullptr;
}

void QVVendor::LoadDefault(XVector& list, char const* id, char const* code, char const* name, char const* addr1,
                           char const* addr2, char const* city, char const* prov, char const* country,
                           char const* zip, char const* website, char const* supportNames,
                           char const* supportWebsite, char const* supportEmail, char const* supportPhone,
                           char const* supportPhoneTollFree, char const* supportFax, char const* salesNames,
                           char const* salesWebsite, char const* salesEmail, char const* salesPhone,
                           char const* salesPhoneTollFree, char const* salesFax) {
    // The parameters share one type, so two swapped names here would compile and put, say, a phone
    // number into the fax field.
    char const* const texts[22] = {id,           code,          name,         addr1,        addr2,
                                   city,         prov,          country,      zip,          website,
                                   supportNames, supportWebsite, supportEmail, supportPhone, supportPhoneTollFree,
                                   supportFax,   salesNames,    salesWebsite, salesEmail,   salesPhone,
                                   salesPhoneTollFree, salesFax};
    AppendVendor(list, texts);
}

void QVVendor::LoadDefaults(XVector& list) {
    DeleteAll(list);
    for (auto const& row : kDefaultRows) AppendVendor(list, row);
}

// Falls back in three steps: the vendor with the default ID, then the first entry, then the
// built-in list. A list with just EDULINK returns EDULINK; an empty one is filled with the three
// built-in vendors and returns HSL, so the call can change the list.
QVVendor* QVVendor::GetDefaultVendor(XVector& list) {
    QVVendor* vendor = FindByID(list, XString(kDefaultID));
    if (vendor != nullptr) return vendor;
    // A null first entry also leads on to LoadDefaults, which replaces the whole list.
    if (list.Count() != 0 && list.Get(0) != nullptr) return static_cast<QVVendor*>(list.Get(0));
    LoadDefaults(list);
    return static_cast<QVVendor*>(list.Get(0));
}
