// XDBFixedRecTable: a table of fixed-size word records stored one after the
// other behind a record count in TAG.TBL, so that record n lies at
// 4 + n * record size. No used or free list, no encryption.
// Stores are kept in memory and reach the file when the table closes: while
// it is open, read its records through the table, not from the file.
// Record-kind tables derive from it and supply SchemaRecord and Get; buffers
// from GetIdx and GetIdxPart belong to the caller (XFree).
#pragma once

#include <cstdint>

#include "xdbpagecache.h"
#include "xdbtable.h"

class XFile;

class XDBFixedRecTable : public XDBTable {
public:
    XDBFixedRecTable(XDBDatabase* database, char const* tag, uint32_t record_size);
    ~XDBFixedRecTable() override;

    void DoReset() override;
    uint32_t GetAverageStoredSize() const override { return m_record_size; }
    void DoOpenClose(int32_t mode) override;
    void* GetIdx(uint32_t idx, uint32_t& size) override;
    uint32_t PutIdx(uint32_t idx, XDBRecord* record) override;
    void* GetIdxPart(uint32_t idx, uint32_t size) override;
    void PutIdxPart(uint32_t idx, void const* data, uint32_t size) override;
    // Counts a record the file ends inside of (it reads as partly blank).
    uint32_t HeldCount() override;

    void WriteHeader();
    void ReadHeader();

    uint32_t GetRecordSize() const { return m_record_size; }

protected:
    uint32_t m_record_size;
    XFile* m_file;

private:
    // Pages of the open file: an index search reads one record per step,
    // which from memory is a copy instead of a seek and a read, and a store
    // is a copy instead of a write. The stored pages and the count (held in
    // m_count) are written back when the table closes, is opened again, is
    // reset or is destroyed: the pages first, then the count, so that the
    // count on disk never names a record whose bytes are not there. Pages
    // past the cache's limit are written to the file at once.
    XDBPageCache m_cache;

    uint64_t RecordOffset(uint32_t idx) const;
    void* ReadPart(uint32_t idx, uint32_t size, uint32_t& got);
    // Whether the open file takes writes (an open for reading and writing).
    bool IsWritable() const;
    void CheckStorable() const;
    // Writes the stored pages, then the count.
    void WriteBack();
    // WriteBack; on a failure closes the file (dropping what it held) and
    // passes the error on.
    void SaveFile();
    void CloseFile();
};
