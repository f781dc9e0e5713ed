/*
 * Keeps text values of owners as variable records with one string slot, ordered for listing by
 * owner and for lookup by value. The comparators build on one another: visibility and text form
 * the base order, which one index extends with the record number and the other puts behind the
 * owner. Finding or creating a value searches the owner index with a temporary record.
 */
#include "xdbownedstring.h"

#include "xdbindex.h"
#include "xdbkindutil.h"

XDBOwnedString::XDBOwnedString(XDBDatabase* database) : XDBVariableRec(database, kStringCount, kFixedSize) {}

XDBOwnedString::XDBOwnedString(XDBDatabase* database, uint32_t recordNumber, void* data, uint32_t size)
    : XDBVariableRec(database, kStringCount, kFixedSize, recordNumber, data, size) {}

XDBOwnedString::~XDBOwnedString() {}

int XDBOwnedString::CompareValue(const void* a, const void* b) {
    const int c = CompareVisible(a, b);
    return c != 0 ? c : CompareStrCIBlankSortsLow(a, b, kSlotValue);
}

// The record number breaks ties, so equal values of different owners still have a fixed order.
int XDBOwnedString::CompareValueUnique(const void* a, const void* b) {
    const int c = CompareValue(a, b);
    return c != 0 ? c : CompareIdx(a, b);
}

// Has no tie-break by record number: values of one owner that differ only in case compare equal,
// which FindOrNewByOwnerValue relies on.
int XDBOwnedString::CompareOwnerValue(const void* a, const void* b) {
    const int c = CompareOwner(a, b);
    return c != 0 ? c : CompareValue(a, b);
}

// Tests visibility first, as CompareValue does, so that a prefix search follows the value order.
// With "ab" in a, "ABC" in b matches.
int XDBOwnedString::ComparePartialValue(const void* a, const void* b) {
    const int c = CompareVisible(a, b);
    return c != 0 ? c : ComparePartialStrCIBlankSortsLow(a, b, kSlotValue);
}

void XDBOwnedString::SchemaFixed(XXMLFile& file) { XDBRecord::SchemaFixed(file); }

void XDBOwnedString::SchemaVariable(XXMLFile& file) {
    XDBVariableRec::SchemaVariable(file);
    XDBRecord::SchemaString(file, "Value");
}

XDBOwnedStringTable::XDBOwnedStringTable(XDBDatabase* database, char const* tag)
    : XDBVariableRecTable(database, tag), m_ownerValueIndex(nullptr), m_valueIndex(nullptr) {
    RegisterIndexes();
}

XDBOwnedStringTable::~XDBOwnedStringTable() {}

void XDBOwnedStringTable::RegisterIndexes() {
    m_ownerValueIndex = AddIndex(XDBOwnedString::CompareOwnerValue, "OWVL");
    m_valueIndex = AddIndex(XDBOwnedString::CompareValueUnique, "VALU");
}

XDBOwnedString* XDBOwnedStringTable::Get(uint32_t recordNumber) {
    return XDBGetVariable<XDBOwnedString>(this, recordNumber);
}

void XDBOwnedStringTable::SchemaRecord(XXMLFile& file) {
    XDBOwnedString::SchemaFixed(file);
    XDBOwnedString::SchemaVariable(file);
}

// Field order follows the comparators. The record number that ends the VALU order is not listed as
// a field.
void XDBOwnedStringTable::SchemaIndexes(XXMLFile& file) {
    XDBVariableRecTable::SchemaIndexes(file);
    if (m_ownerValueIndex) {
        SchemaIndexStart(file, "OWVL");
        SchemaIndexField(file, "OwnerIdx", false, false);
        SchemaIndexField(file, "Visible", true, false);
        SchemaIndexField(file, "Value", false, false);
        SchemaIndexEnd(file);
    }
    if (m_valueIndex) {
        SchemaIndexStart(file, "VALU");
        SchemaIndexField(file, "Visible", true, false);
        SchemaIndexField(file, "Value", false, false);
        SchemaIndexEnd(file);
    }
}

XDBOwnedString* XDBOwnedStringTable::FindOrNewByOwnerValue(uint32_t owner, const char* value) {
    // A blank probe is visible, and the index order puts visibility right
    // after the owner, so only a visible record can match.
    XDBOwnedString probe(m_database);
    probe.PutOwnerIdx(owner);
    probe.PutValue(value);
    XDBIndexSearch search(m_ownerValueIndex);
    // A found record keeps its stored spelling: asking for "abc" where "ABC" is stored returns
    // "ABC".
    if (XDBRecord* found = search.Find(&probe)) return static_cast<XDBOwnedString*>(found);
    XDBOwnedString* rec = new XDBOwnedString(m_database);
    rec->PutOwnerIdx(owner);
    rec->PutValue(value);
    return rec;
}
