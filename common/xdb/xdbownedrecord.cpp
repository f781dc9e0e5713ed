/*
 * Keeps links between an owner and another record as fixed records of three words, and finds them
 * from either side. Two comparators test the same two fields in opposite orders, and the table
 * builds one index on each, so links can be walked by owner or by linked record. Lookups fill a
 * temporary record with both numbers and let the chosen index search for it.
 */
#include "xdbownedrecord.h"

#include "xdbindex.h"
#include "xdbkindutil.h"

XDBOwnedRecord::XDBOwnedRecord(XDBDatabase* database) : XDBFixedRec(database, kFixedSize) {}

XDBOwnedRecord::XDBOwnedRecord(XDBDatabase* database, uint32_t recordNumber, void* data)
    : XDBFixedRec(database, kFixedSize, recordNumber, data) {}

XDBOwnedRecord::~XDBOwnedRecord() {}

int XDBOwnedRecord::CompareRecord(const void* a, const void* b) { return XDBCompareWords(a, b, kWordRecordIdx); }

// The linked record decides only between equal owners: owner 5 with record 9 sorts before owner 6
// with record 1.
int XDBOwnedRecord::CompareOwnerRecord(const void* a, const void* b) {
    const int c = CompareOwner(a, b);
    return c != 0 ? c : CompareRecord(a, b);
}

int XDBOwnedRecord::CompareRecordOwner(const void* a, const void* b) {
    const int c = CompareRecord(a, b);
    return c != 0 ? c : CompareOwner(a, b);
}

// The base fields go first because RecordIdx lies behind them, in word 2.
void XDBOwnedRecord::SchemaFixed(XXMLFile& file) {
    XDBRecord::SchemaFixed(file);
    XDBRecord::SchemaUInt32(file, "RecordIdx");
}

XDBOwnedRecordTable::XDBOwnedRecordTable(XDBDatabase* database, char const* tag)
    : XDBFixedRecTable(database, tag, XDBOwnedRecord::kFixedSize),
      m_ownerRecordIndex(nullptr),
      m_recordOwnerIndex(nullptr) {
    RegisterIndexes();
}

XDBOwnedRecordTable::~XDBOwnedRecordTable() {}

void XDBOwnedRecordTable::RegisterIndexes() {
    m_ownerRecordIndex = AddIndex(XDBOwnedRecord::CompareOwnerRecord, "OREC");
    // Links are stored owner by owner.
    m_ownerRecordIndex->UseLastPosition(true);
    m_recordOwnerIndex = AddIndex(XDBOwnedRecord::CompareRecordOwner, "RECO");
}

// Null when GetIdx yields no data. The size goes unused, since the constructor sets kFixedSize.
XDBOwnedRecord* XDBOwnedRecordTable::Get(uint32_t recordNumber) {
    uint32_t size = 0;
    void* data = GetIdx(recordNumber, size);
    if (!data) return nullptr;
    return new XDBOwnedRecord(m_database, recordNumber, data);
}

void XDBOwnedRecordTable::SchemaRecord(XXMLFile& file) { XDBOwnedRecord::SchemaFixed(file); }

// The field lists repeat the comparators' order by hand, so a change to one needs the same change
// here.
void XDBOwnedRecordTable::SchemaIndexes(XXMLFile& file) {
    XDBFixedRecTable::SchemaIndexes(file);
    if (m_ownerRecordIndex) {
        SchemaIndexStart(file, "OREC");
        SchemaIndexField(file, "OwnerIdx", false, false);
        SchemaIndexField(file, "RecordIdx", false, false);
        SchemaIndexEnd(file);
    }
    if (m_recordOwnerIndex) {
        SchemaIndexStart(file, "RECO");
        SchemaIndexField(file, "RecordIdx", false, false);
        SchemaIndexField(file, "OwnerIdx", false, false);
        SchemaIndexEnd(file);
    }
}

// The arguments are owner, then record, for either index; the index's own comparator decides which
// counts first. Both fields are compared, so a hit matches both.
XDBOwnedRecord* XDBOwnedRecordTable::FindLink(XDBIndex* index, uint32_t owner, uint32_t record) {
    XDBOwnedRecord probe(m_database);
    probe.PutOwnerIdx(owner);
    probe.PutLinkedRecordIdx(record);
    XDBIndexSearch search(index);
    return static_cast<XDBOwnedRecord*>(search.Find(&probe));
}

XDBOwnedRecord* XDBOwnedRecordTable::FindByOwnerRecord(uint32_t owner, uint32_t record) {
    return FindLink(m_ownerRecordIndex, owner, record);
}

XDBOwnedRecord* XDBOwnedRecordTable::FindByRecordOwner(uint32_t record, uint32_t owner) {
    // Swaps the arguments into the order FindLink takes.
    return FindLink(m_recordOwnerIndex, owner, record);
}

XDBOwnedRecord* XDBOwnedRecordTable::FindOrNewByOwnerRecord(uint32_t owner, uint32_t record) {
    if (XDBOwnedRecord* found = FindByOwnerRecord(owner, record)) return found;
    // The new record is only filled here, not added to the table.
    XDBOwnedRecord* rec = new XDBOwnedRecord(m_database);
    rec->PutOwnerIdx(owner);
    rec->PutLinkedRecordIdx(record);
    return rec;
}
