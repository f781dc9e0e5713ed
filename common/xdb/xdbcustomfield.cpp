/*
 * Implements the record for one custom field value and its table, which looks values up by the
 * pair of owner and field definition. The pair's comparison orders the index, and a lookup fills a
 * temporary record with both numbers and searches that index with it. The schema methods describe
 * the same fields and index keys in the same order, so they must change together with the record
 * layout and the comparison.
 */
#include "xdbcustomfield.h"

#include "xdbindex.h"
#include "xdbkindutil.h"

XDBCustomField::XDBCustomField(XDBDatabase* database) : XDBVariableRec(database, kStringCount, kFixedSize) {}

XDBCustomField::XDBCustomField(XDBDatabase* database, uint32_t recordNumber, void* data, uint32_t size)
    : XDBVariableRec(database, kStringCount, kFixedSize, recordNumber, data, size) {}

XDBCustomField::~XDBCustomField() {}

int XDBCustomField::CompareValue(const void* a, const void* b) { return CompareStr(a, b, kSlotValue); }
int XDBCustomField::CompareFieldDef(const void* a, const void* b) { return XDBCompareWords(a, b, kWordFieldDefIdx); }
int XDBCustomField::CompareValueType(const void* a, const void* b) { return XDBCompareWords(a, b, kWordValueType); }
// The definition counts only between values of the same owner: (7, 2) and (7, 5) are decided by
// the definition, (7, 5) and (8, 1) by the owner.
int XDBCustomField::CompareOwnerFieldDef(const void* a, const void* b) {
    const int c = CompareOwner(a, b);
    return c != 0 ? c : CompareFieldDef(a, b);
}

// These three are words 2 to 4 of the 20 fixed bytes, in that order.
void XDBCustomField::SchemaFixed(XXMLFile& file) {
    XDBRecord::SchemaFixed(file);
    XDBRecord::SchemaUInt32(file, "FieldDefIdx");
    XDBRecord::SchemaUInt32(file, "ValueType");
    XDBRecord::SchemaUInt32(file, "LinkedIdx");
}

void XDBCustomField::SchemaVariable(XXMLFile& file) {
    XDBVariableRec::SchemaVariable(file);
    XDBRecord::SchemaString(file, "Value");
}

XDBCustomFieldTable::XDBCustomFieldTable(XDBDatabase* database, char const* tag)
    : XDBVariableRecTable(database, tag), m_ownerFieldDefIndex(nullptr) {
    RegisterIndexes();
}

XDBCustomFieldTable::~XDBCustomFieldTable() {}

// The tag must stay the same as the one in SchemaIndexes, which describes this index.
void XDBCustomFieldTable::RegisterIndexes() {
    m_ownerFieldDefIndex = AddIndex(XDBCustomField::CompareOwnerFieldDef, "OFLD");
}

XDBCustomField* XDBCustomFieldTable::Get(uint32_t recordNumber) {
    return XDBGetVariable<XDBCustomField>(this, recordNumber);
}

void XDBCustomFieldTable::SchemaRecord(XXMLFile& file) {
    XDBCustomField::SchemaFixed(file);
    XDBCustomField::SchemaVariable(file);
}

void XDBCustomFieldTable::SchemaIndexes(XXMLFile& file) {
    XDBVariableRecTable::SchemaIndexes(file);
    if (!m_ownerFieldDefIndex) return;
    SchemaIndexStart(file, "OFLD");
    SchemaIndexField(file, "OwnerIdx", false, false);
    SchemaIndexField(file, "FieldDefIdx", false, false);
    SchemaIndexEnd(file);
}

// Both numbers must be set on the probe before the search, because the index compares by both.
XDBCustomField* XDBCustomFieldTable::FindByOwnerFieldDef(uint32_t owner, uint32_t fieldDef) {
    XDBCustomField probe(m_database);
    probe.PutOwnerIdx(owner);
    probe.PutFieldDefIdx(fieldDef);
    XDBIndexSearch search(m_ownerFieldDefIndex);
    return static_cast<XDBCustomField*>(search.Find(&probe));
}

// The caller gets a record to delete in either case. A new one is not added to the table here, and
// its value type, linked index and value are left as the constructor made them.
XDBCustomField* XDBCustomFieldTable::FindOrNewByOwnerFieldDef(uint32_t owner, uint32_t fieldDef) {
    if (XDBCustomField* found = FindByOwnerFieldDef(owner, fieldDef)) return found;
    XDBCustomField* rec = new XDBCustomField(m_database);
    rec->PutOwnerIdx(owner);
    rec->PutFieldDefIdx(fieldDef);
    return rec;
}
