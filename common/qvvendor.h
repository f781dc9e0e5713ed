// QVVendor: the contact record of one vendor (the maker or a reseller) that
// sells and supports the system to a school. The vendor catalogue
// "QVVendor.xml" (root "QVVendorFile", one "QVVendor" element with 22
// attributes per vendor) is kept by the connector and copied to the card.
// A list is an XVector of owned QVVendor pointers; the vendor with the ID
// "HSL" is the maker's and the default.
//
// Attribute values are written with XML character references
// (XXMLFile::EncodeChars) and read back with DecodeChars, so every value
// round-trips.
#pragma once

#include "xemailaddress.h"
#include "xstring.h"
#include "xurl.h"
#include "xvector.h"

class XFileSpec;
class XXMLFile;

class QVVendor {
public:
    QVVendor() {}
    QVVendor(QVVendor const& other) = default;
    ~QVVendor() {}
    // Copies all 22 fields.
    QVVendor& operator=(QVVendor const& other) = default;

    bool HasAddressInfo() const;
    bool HasWebsite() const;
    bool HasSupportInfo() const;
    bool HasSalesInfo() const;

    // Byte-wise, case-sensitive compares of ID, Name or Code.
    static int CompareID(void const* a, void const* b);
    static int CompareName(void const* a, void const* b);
    static int CompareCode(void const* a, void const* b);

    // One "QVVendor" element with the 22 attributes in field order.
    void ToXMLFile(XXMLFile& file);
    // The current element's attributes by name in any order; unknown ones are skipped.
    void FromXMLFile(XXMLFile& file);

    static void SaveToFile(XVector const& list, XFileSpec const& file);
    // Empties the list, then reads every "QVVendor" element of a file whose
    // root is "QVVendorFile"; any other file leaves the list empty. An error
    // opening the file is thrown.
    static void LoadFromFile(XVector& list, XFileSpec const& file);
    static void DeleteAll(XVector& list);
    // The first vendor with exactly that ID, or null.
    static QVVendor* FindByID(XVector const& list, XString const& id);
    // Appends one vendor from its 22 field texts in field order.
    static void LoadDefault(XVector& list, char const* id, char const* code, char const* name, char const* addr1,
                            char const* addr2, char const* city, char const* prov, char const* country,
                            char const* zip, char const* website, char const* supportNames,
                            char const* supportWebsite, char const* supportEmail, char const* supportPhone,
                            char const* supportPhoneTollFree, char const* supportFax, char const* salesNames,
                            char const* salesWebsite, char const* salesEmail, char const* salesPhone,
                            char const* salesPhoneTollFree, char const* salesFax);
    // Empties the list and appends the three built-in vendors, the maker's first.
    static void LoadDefaults(XVector& list);
    // The vendor "HSL", else the first vendor, else (on an empty list) the
    // list is filled with the built-in vendors and the maker's is returned.
    static QVVendor* GetDefaultVendor(XVector& list);

    XString ID;
    XString Code;
    XString Name;
    XString Addr1;
    XString Addr2;
    XString City;
    XString Prov;
    XString Country;
    XString Zip;
    XURL Website;
    XString SupportNames;
    XURL SupportWebsite;
    XEmailAddress SupportEmail;
    XString SupportPhone;
    XString SupportPhoneTollFree;
    XString SupportFax;
    XString SalesNames;
    XURL SalesWebsite;
    XEmailAddress SalesEmail;
    XString SalesPhone;
    XString SalesPhoneTollFree;
    XString SalesFax;
};
