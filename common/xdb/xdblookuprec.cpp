/*
 * Keeps lookup entries as variable records, each with a category word and five strings, and finds
 * them by key through one index. The table's constructor registers that index, and FindByKey
 * searches it with a temporary record that carries only the key. The Schema methods describe the
 * same layout to an XML file.
 */
#include "xdblookuprec.h"

#include "xdbindex.h"
#include "xdbkindutil.h"

XDBLookupRec::XDBLookupRec(XDBDatabase* database) : XDBVariableRec(database, kStringCount, kFixedSize) {}

XDBLookupRec::XDBLookupRec(XDBDatabase* database, uint32_t recordNumber, void* data, uint32_t size)
    : XDBVariableRec(database, kStringCount, kFixedSize, recordNumber, data, size) {}

XDBLookupRec::~XDBLookupRec() {}

int XDBLookupRec::CompareKey(const void* a, const void* b) { return CompareStrCI(a, b, kSlotKey); }
int XDBLookupRec::CompareCode(const void* a, const void* b) { return CompareStr(a, b, kSlotCode); }
int XDBLookupRec::CompareName(const void* a, const void* b) { return CompareStr(a, b, kSlotName); }
int XDBLookupRec::CompareCategory(const void* a, const void* b) {
    return XDBCompareWords(a, b, kWordCategory);
}

void XDBLookupRec::SchemaFixed(XXMLFile& file) {
    XDBRecord::SchemaFixed(file);
    XDBRecord::SchemaUInt32(file, "Category");
}

void XDBLookupRec::SchemaVariable(XXMLFile& file) {
    XDBVariableRec::SchemaVariable(file);
    // The strings are listed in slot order, 0 to 4, and have to stay in step with the slot
    // numbers.
    XDBRecord::SchemaString(file, "Key");
    XDBRecord::SchemaString(file, "Code");
    XDBRecord::SchemaString(file, "Name");
    XDBRecord::SchemaString(file, "Note1");
    XDBRecord::SchemaString(file, "Note2");
}

XDBLookupRecTable::XDBLookupRecTable(XDBDatabase* database, char const* tag)
    : XDBVariableRecTable(database, tag), m_keyIndex(nullptr) {
    RegisterIndexes();
}

XDBLookupRecTable::~XDBLookupRecTable() {}

void XDBLookupRecTable::RegisterIndexes() { m_keyIndex = AddIndex(XDBLookupRec::CompareKey, "KEY"); }

XDBLookupRec* XDBLookupRecTable::Get(uint32_t recordNumber) {
    return XDBGetVariable<XDBLookupRec>(this, recordNumber);
}

void XDBLookupRecTable::SchemaRecord(XXMLFile& file) {
    XDBLookupRec::SchemaFixed(file);
    XDBLookupRec::SchemaVariable(file);
}

void XDBLookupRecTable::SchemaIndexes(XXMLFile& file) {
    XDBVariableRecTable::SchemaIndexes(file);
    if (!m_keyIndex) return;
    SchemaIndexStart(file, "KEY");
    SchemaIndexField(file, "Key", false, false);
    SchemaIndexEnd(file);
}

// The index compares keys alone, so the probe needs no other field. The probe lives on the stack;
// the result is a separate record.
XDBLookupRec* XDBLookupRecTable::FindByKey(const char* key) {
    XDBLookupRec probe(m_database);
    probe.PutKey(key);
    XDBIndexSearch search(m_keyIndex);
    return static_cast<XDBLookupRec*>(search.Find(&probe));
}

XDBLookupRec* XDBLookupRecTable::FindOrNewByKey(const char* key) {
    if (XDBLookupRec* found = FindByKey(key)) return found;
    // The new record is not stored here. Until the caller puts it into the table, another call
    // with the same key makes a second one.
    XDBLookupRec* rec = new XDBLookupRec(m_database);
    rec->PutKey(key);
    rec->PutCode(key);
    rec->PutName(key);
    return rec;
}
