#pragma once
// XDBBlob: a byte blob with a time stamp, owned by another record (a person's
// photo), and XDBBlobTable, its table with the index OWIX by owner.
// Records returned by Get and the finds belong to the caller.

#include <cstdint>

#include "xdbblobfield.h"
#include "xdbvariablerec.h"
#include "xdbvariablerectable.h"

class XDBIndex;
class XXMLFile;

class XDBBlob : public XDBVariableRec {
public:
    enum { kStringCount = 0, kFixedSize = 16 };
    enum { kWordStampDate = 2, kWordStampTime = 3 };

    explicit XDBBlob(XDBDatabase* database);
    XDBBlob(XDBDatabase* database, uint32_t recordNumber, void* data, uint32_t size);
    ~XDBBlob() override;

    // Day number of the data; 0xFFFFFFFF when none.
    uint32_t GetStampDate() const { return GetUInt32(kWordStampDate); }
    void PutStampDate(uint32_t day) { PutUInt32(kWordStampDate, day); }
    // Milliseconds since midnight; 0xFFFFFFFF when none.
    uint32_t GetStampTime() const { return GetUInt32(kWordStampTime); }
    void PutStampTime(uint32_t ms) { PutUInt32(kWordStampTime, ms); }

    XDBBlobField& GetBlob() { return m_blob; }
    const XDBBlobField& GetBlob() const { return m_blob; }

    // The variable-record comparison, then the blob (size, then bytes).
    int CompareData(const XDBRecord* other) const override;

    static void SchemaFixed(XXMLFile& file);
    static void SchemaVariable(XXMLFile& file);

private:
    XDBBlobField m_blob;
};

class XDBBlobTable : public XDBVariableRecTable {
public:
    XDBBlobTable(XDBDatabase* database, char const* tag);
    ~XDBBlobTable() override;

    void RegisterIndexes();

    XDBBlob* Get(uint32_t recordNumber) override;
    void SchemaRecord(XXMLFile& file) override;
    void SchemaIndexes(XXMLFile& file) override;

    // The first blob of the owner in OWIX order; null when it has none.
    XDBBlob* FindFirstByOwner(uint32_t owner);

    XDBIndex* GetOwnerIndex() const { return m_ownerIndex; }

private:
    XDBIndex* m_ownerIndex;
};
