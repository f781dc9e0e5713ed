/*
 * Implements a record that holds a time stamp and one byte blob, and the table that finds such
 * records by owner. The record leaves the blob's bytes to its XDBBlobField, which it registers
 * with the variable-record base. The table creates its owner index on construction and uses it
 * both for the search and for the schema.
 */
#include "xdbblob.h"

#include "xdbindex.h"
#include "xdbkindutil.h"

XDBBlob::XDBBlob(XDBDatabase* database) : XDBVariableRec(database, kStringCount, kFixedSize), m_blob(this) {
    // The blob field does not exist yet while the base constructor runs, so it can only be
    // registered here, in both constructors.
    RegisterVariableRecStructure(&m_blob);
}

XDBBlob::XDBBlob(XDBDatabase* database, uint32_t recordNumber, void* data, uint32_t size)
    : XDBVariableRec(database, kStringCount, kFixedSize, recordNumber, data, size), m_blob(this) {
    RegisterVariableRecStructure(&m_blob);
}

XDBBlob::~XDBBlob() {}

// The cast is unchecked: other must be an XDBBlob too.
int XDBBlob::CompareData(const XDBRecord* other) const {
    const int c = XDBVariableRec::CompareData(other);
    if (c != 0) return c;
    return m_blob.CompareData(&static_cast<const XDBBlob*>(other)->m_blob);
}

// The order follows the record's words: the stamp date is word 2 and the time word 3 of the 16
// fixed bytes.
void XDBBlob::SchemaFixed(XXMLFile& file) {
    XDBRecord::SchemaFixed(file);
    XDBRecord::SchemaDate(file, "StampDate");
    XDBRecord::SchemaTime(file, "StampTime");
}

void XDBBlob::SchemaVariable(XXMLFile& file) {
    XDBVariableRec::SchemaVariable(file);
    XDBRecord::SchemaUInt32(file, "UnusedStringArraySize");
    XDBVariableRec::SchemaBlob(file, "TheBlob");
}

XDBBlobTable::XDBBlobTable(XDBDatabase* database, char const* tag)
    : XDBVariableRecTable(database, tag), m_ownerIndex(nullptr) {
    RegisterIndexes();
}

XDBBlobTable::~XDBBlobTable() {}

void XDBBlobTable::RegisterIndexes() { m_ownerIndex = AddIndex(XDBRecord::CompareOwnerIdx, "OWIX"); }

XDBBlob* XDBBlobTable::Get(uint32_t recordNumber) { return XDBGetVariable<XDBBlob>(this, recordNumber); }

void XDBBlobTable::SchemaRecord(XXMLFile& file) {
    XDBBlob::SchemaFixed(file);
    XDBBlob::SchemaVariable(file);
}

void XDBBlobTable::SchemaIndexes(XXMLFile& file) {
    XDBVariableRecTable::SchemaIndexes(file);
    if (!m_ownerIndex) return;
    SchemaIndexStart(file, "OWIX");
    SchemaIndexField(file, "OwnerIdx", false, false);
    SchemaIndexEnd(file);
}

// The probe is a temporary record with only its owner set. Comparing by owner alone lets it match
// any blob of that owner, whatever else the blob contains.
XDBBlob* XDBBlobTable::FindFirstByOwner(uint32_t owner) {
    XDBBlob probe(m_database);
    probe.PutOwnerIdx(owner);
    XDBIndexSearch search(m_ownerIndex);
    return static_cast<XDBBlob*>(search.FindFirstCustom(&probe, XDBRecord::CompareOwner));
}
