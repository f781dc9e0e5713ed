/*
 * Implements the definition record of a custom field and its table, which finds definitions by
 * import key without regard to case. One case-insensitive comparison orders the index, and a
 * lookup searches it with a temporary record that carries only the key. The create-if-absent
 * lookup builds on the plain one.
 */
#include "xdbcustomfielddef.h"

#include "xdbindex.h"
#include "xdbkindutil.h"

XDBCustomFieldDef::XDBCustomFieldDef(XDBDatabase* database) : XDBVariableRec(database, kStringCount, kFixedSize) {}

XDBCustomFieldDef::XDBCustomFieldDef(XDBDatabase* database, uint32_t recordNumber, void* data, uint32_t size)
    : XDBVariableRec(database, kStringCount, kFixedSize, recordNumber, data, size) {}

XDBCustomFieldDef::~XDBCustomFieldDef() {}

// Ignoring case here makes "Allergy" and "ALLERGY" the same key for the index and thus for both
// lookups.
int XDBCustomFieldDef::CompareImportKey(const void* a, const void* b) { return CompareStrCI(a, b, kSlotImportKey); }
int XDBCustomFieldDef::CompareTitle(const void* a, const void* b) { return CompareStr(a, b, kSlotTitle); }
int XDBCustomFieldDef::CompareOrdinal(const void* a, const void* b) { return XDBCompareWords(a, b, kWordOrdinal); }
int XDBCustomFieldDef::CompareValueType(const void* a, const void* b) {
    return XDBCompareWords(a, b, kWordValueType);
}
// The value type only breaks ties between equal ordinals. No index registered here uses this
// order.
int XDBCustomFieldDef::CompareOrdinalValueType(const void* a, const void* b) {
    const int c = CompareOrdinal(a, b);
    return c != 0 ? c : CompareValueType(a, b);
}

void XDBCustomFieldDef::SchemaFixed(XXMLFile& file) {
    XDBRecord::SchemaFixed(file);
    XDBRecord::SchemaUInt32(file, "FieldType");
    XDBRecord::SchemaUInt32(file, "ValueType");
    XDBRecord::SchemaUInt32(file, "Ordinal");
}

// The strings are listed in slot order: import key 0, title 1, note 2.
void XDBCustomFieldDef::SchemaVariable(XXMLFile& file) {
    XDBVariableRec::SchemaVariable(file);
    XDBRecord::SchemaString(file, "ImportKey");
    XDBRecord::SchemaString(file, "Title");
    XDBRecord::SchemaString(file, "Note");
}

XDBCustomFieldDefTable::XDBCustomFieldDefTable(XDBDatabase* database, char const* tag)
    : XDBVariableRecTable(database, tag), m_importKeyIndex(nullptr) {
    RegisterIndexes();
}

XDBCustomFieldDefTable::~XDBCustomFieldDefTable() {}

// The index keeps the order of CompareImportKey, so a lookup is only as exact as that comparison.
void XDBCustomFieldDefTable::RegisterIndexes() {
    m_importKeyIndex = AddIndex(XDBCustomFieldDef::CompareImportKey, "IMPK");
}

XDBCustomFieldDef* XDBCustomFieldDefTable::Get(uint32_t recordNumber) {
    return XDBGetVariable<XDBCustomFieldDef>(this, recordNumber);
}

void XDBCustomFieldDefTable::SchemaRecord(XXMLFile& file) {
    XDBCustomFieldDef::SchemaFixed(file);
    XDBCustomFieldDef::SchemaVariable(file);
}

void XDBCustomFieldDefTable::SchemaIndexes(XXMLFile& file) {
    XDBVariableRecTable::SchemaIndexes(file);
    // Without the index its description is left out, while the base's indexes are still described.
    if (!m_importKeyIndex) return;
    SchemaIndexStart(file, "IMPK");
    SchemaIndexField(file, "ImportKey", false, false);
    SchemaIndexEnd(file);
}

XDBCustomFieldDef* XDBCustomFieldDefTable::FindByImportKey(const char* key) {
    XDBCustomFieldDef probe(m_database);
    probe.PutImportKey(key);
    XDBIndexSearch search(m_importKeyIndex);
    return static_cast<XDBCustomFieldDef*>(search.Find(&probe));
}

// A definition found keeps its own spelling and title, even if the key differs in case. A new one
// takes the key as given for both, so it has a readable title from the start; it is not added to
// the table here, and the caller owns it.
XDBCustomFieldDef* XDBCustomFieldDefTable::FindOrNewByImportKey(const char* key) {
    if (XDBCustomFieldDef* found = FindByImportKey(key)) return found;
    XDBCustomFieldDef* rec = new XDBCustomFieldDef(m_database);
    rec->PutImportKey(key);
    rec->PutTitle(key);
    return rec;
}
