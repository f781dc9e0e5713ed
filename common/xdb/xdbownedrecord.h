#pragma once
// XDBOwnedRecord: a fixed record linking an owner record to another record
// (an incident to a person, a person to a section), and XDBOwnedRecordTable,
// its table with the indexes OREC (owner, then linked record) and RECO
// (linked record, then owner). Records returned by Get and the finds belong
// to the caller.

#include <cstdint>

#include "xdbfixedrec.h"
#include "xdbfixedrectable.h"

class XDBIndex;
class XXMLFile;

class XDBOwnedRecord : public XDBFixedRec {
public:
    enum { kFixedSize = 12 };
    enum { kWordRecordIdx = 2 };

    explicit XDBOwnedRecord(XDBDatabase* database);
    XDBOwnedRecord(XDBDatabase* database, uint32_t recordNumber, void* data);
    ~XDBOwnedRecord() override;

    // The field RecordIdx (word 2), the linked record's number. Named apart
    // from GetRecordIdx, which every record has for its own number.
    uint32_t GetLinkedRecordIdx() const { return GetUInt32(kWordRecordIdx); }
    void PutLinkedRecordIdx(uint32_t value) { PutUInt32(kWordRecordIdx, value); }

    static int CompareRecord(const void* a, const void* b);
    static int CompareOwnerRecord(const void* a, const void* b);
    static int CompareRecordOwner(const void* a, const void* b);

    static void SchemaFixed(XXMLFile& file);
};

class XDBOwnedRecordTable : public XDBFixedRecTable {
public:
    XDBOwnedRecordTable(XDBDatabase* database, char const* tag);
    ~XDBOwnedRecordTable() override;

    void RegisterIndexes();

    XDBOwnedRecord* Get(uint32_t recordNumber) override;
    void SchemaRecord(XXMLFile& file) override;
    void SchemaIndexes(XXMLFile& file) override;

    XDBOwnedRecord* FindByOwnerRecord(uint32_t owner, uint32_t record);
    XDBOwnedRecord* FindByRecordOwner(uint32_t record, uint32_t owner);
    // The link, or a new one with OwnerIdx and RecordIdx set.
    XDBOwnedRecord* FindOrNewByOwnerRecord(uint32_t owner, uint32_t record);

    XDBIndex* GetOwnerRecordIndex() const { return m_ownerRecordIndex; }
    XDBIndex* GetRecordOwnerIndex() const { return m_recordOwnerIndex; }

private:
    // The link (owner, record) found through the index, or null.
    XDBOwnedRecord* FindLink(XDBIndex* index, uint32_t owner, uint32_t record);

    XDBIndex* m_ownerRecordIndex;
    XDBIndex* m_recordOwnerIndex;
};
