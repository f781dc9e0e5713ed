// XDBTable: the abstract table of the record database: records of one class
// stored in files named by the table's tag in the database folder, with any
// number of indexes kept current on every store.
// The table owns its indexes. Records returned by Get, GetFixed and the finds
// belong to the caller, as do the buffers from GetIdx and GetIdxPart (release
// them with XFree); records passed in stay the caller's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "xdbrecordbits.h"
#include "xfilespec.h"

class XDBDatabase;
class XDBIndex;
class XDBRecord;
class XXMLFile;

typedef int (*XDBCompareFunc)(void const*, void const*);

struct XDBTableSafeOpenInfo {
    int32_t open_state;
    XDBIndex* read_index;
};

class XDBTable {
public:
    enum { kClosed = 0, kOpenRead = 1, kOpenReadWrite = 3 };
    enum { kNoRecord = 0xFFFFFFFF };

    XDBTable(XDBDatabase* database, char const* tag);

    // Writes the data file's records and schema anew; the table is closed.
    virtual void DoReset() = 0;
    // 0 closes the data files, 1 opens them read-only, 3 read-write.
    virtual void DoOpenClose(int32_t mode) = 0;
#ifdef X_HANDHELD
    // The handheld's model has no schema output and the viewer writes none.
    virtual void SchemaRecord(XXMLFile&) {}
#else
    virtual void SchemaRecord(XXMLFile& file) = 0;
#endif
    virtual void SchemaIndexes(XXMLFile& file);
    // A new buffer (XMalloc) with the stored bytes of the record; null when
    // the number is not below the count.
    virtual void* GetIdx(uint32_t idx, uint32_t& size) = 0;
    // Stores the record; kNoRecord appends and numbers it. Returns the number.
    virtual uint32_t PutIdx(uint32_t idx, XDBRecord* record) = 0;
    virtual void* GetIdxPart(uint32_t idx, uint32_t size) = 0;
    virtual void PutIdxPart(uint32_t idx, void const* data, uint32_t size) = 0;
    virtual ~XDBTable();
    virtual XDBRecord* Get(uint32_t idx) = 0;
    // Makes a record that this table's Get returned, and that nobody has
    // changed since, record idx as Get(idx) would return it, reusing its
    // memory. False (the record unchanged) when the table cannot or holds
    // no record idx. Throws as Get does; the record is then unusable.
    virtual bool Reread(XDBRecord& record, uint32_t idx)
    {
        (void)record;
        (void)idx;
        return false;
    }
    // Readies record idx for a read that is coming: stage 0 brings where the
    // record lies into the processor's caches, stage 1 (issued some time
    // after stage 0) its bytes. Reads nothing from files and changes nothing;
    // by default it does nothing.
    virtual void Prefetch(uint32_t idx, int stage) const
    {
        (void)idx;
        (void)stage;
    }
    // The bytes a record of the open table takes in its file, on average
    // (what the record cache charges for; 0 when unknown).
    virtual uint32_t GetAverageStoredSize() const { return 0; }
    // How many of the counted records the open table's files hold at least
    // in part; a damaged count may claim more than were ever written.
    virtual uint32_t HeldCount() { return m_count; }

    XDBIndex* AddIndex(XDBCompareFunc compare, char const* short_name);

    XFileSpec GetFileSpec() const;
    bool Exists() const;

    void OpenRead(XDBIndex* read_index = nullptr);
    void OpenReadWrite();
    void Close();
    void SetReadIndex(XDBIndex* read_index);
    void SafeOpenRead(XDBTableSafeOpenInfo& info, XDBIndex* read_index = nullptr);
    void SafeOpenReadWrite(XDBTableSafeOpenInfo& info);
    void SafeClose(XDBTableSafeOpenInfo& info);

    uint32_t Count() const { return m_count; }
    uint32_t GetCountEvenClosed();

    XDBRecord* GetFixed(uint32_t idx, uint32_t size);
    void PutFixed(uint32_t idx, XDBRecord* record, uint32_t size);
    void Put(XDBRecord* record);
    void PutIfRawDifferent(XDBRecord* record);
    void PutFlagsNoModChange(XDBRecord* record);
    void PutUpdated(XDBRecord* record);
    void PutImported(XDBRecord* record);
    // Put followed by PutImported; a changed record is stored with its
    // imported flags in the one write.
    void PutAsImported(XDBRecord* record);
    void CopyFromMaster(XDBRecord* record);

    void Reset();
    void RebuildIndexes();
    void RebuildIndex(XDBIndex* index);
    void PreProcessImportedRecords();
    void PostProcessImportedRecords();
    void Schema();

    // Index elements of the schema file.
    static void SchemaIndexStart(XXMLFile& file, char const* name);
    static void SchemaIndexField(XXMLFile& file, char const* name, bool descending, bool blank_sort_low);
    static void SchemaIndexEnd(XXMLFile& file);

    char const* GetTag() const { return m_tag; }
    int32_t GetOpenState() const { return m_open_state; }
    bool IsOpen() const { return m_open_state != kClosed; }
    bool IsOpenReadWrite() const { return m_open_state == kOpenReadWrite; }
    XDBIndex* GetReadIndex() const { return m_read_index; }
    XDBDatabase* GetDatabase() const { return m_database; }
    uint32_t GetIndexCount() const { return static_cast<uint32_t>(m_indexes.size()); }
    XDBIndex* GetIndex(uint32_t i) const { return m_indexes[i]; }

    // The records that the indexes read to place entries are kept here, so
    // that successive stores do not read them again. The table drops a
    // record whenever it writes it and all of them on open, close, reset and
    // rebuild; records must therefore be written through the table's own
    // operations. The returned record belongs to the table and is valid
    // until the next call. Indexes remember cached records beside their
    // entries (XDBIndex); a dropped record is therefore retired and deleted
    // only once every index has forgotten them.
    // Cached records and the cache's slots are charged to the database's
    // budget (XDBDatabase::UseCacheMemory); a record the budget refuses is
    // read for the one call, and `cached` (when given) tells the caller that
    // it will not stay.
    XDBRecord const* PeekRecord(uint32_t idx, bool* cached = nullptr);
    void ForgetCachedRecord(uint32_t idx);
    void ForgetCachedRecords();
    // Whether records dropped from the cache are kept for the indexes'
    // hints (see XDBIndex).
    bool HasRetiredRecords() const { return !m_retired.empty(); }
    // Record idx read into the table's batch record object number slot,
    // one of the objects an index places a batch of inserts with: kept from
    // batch to batch (until the cached records are dropped) and read into
    // again. Owned by the table; null when there is no record idx.
    XDBRecord const* ReadBatchRecord(size_t slot, uint32_t idx);
    // Whether the cache holds record idx (a PeekRecord of it is a hit).
    bool IsRecordCached(uint32_t idx) const { return m_cached_bits.Test(idx); }

    // The schema namespace of every table's schema file.
    static char const* const kSchemaNamespace;

protected:
    std::vector<XDBIndex*> m_indexes;
    char m_tag[20];
    int32_t m_open_state;
    uint32_t m_count;
    XDBDatabase* m_database;
    XDBIndex* m_read_index;
    // Set by DoOpenClose(kClosed) of a table open for writing once its
    // records and their numbers have reached the files; until then Close
    // keeps the indexes' files as they were.
    bool m_records_saved;

private:
    XDBTable(XDBTable const&) = delete;
    XDBTable& operator=(XDBTable const&) = delete;

    void CheckWritable(char const* operation) const;
    // Before a write that changes a record without the indexes.
    void BypassIndexes();

    struct CacheSlot {
        uint32_t idx;
        XDBRecord* record;
    };
    std::vector<CacheSlot> m_record_cache;
    // One bit per record number, set while the cache holds that record:
    // a record that is not cached is read without looking at its slot.
    XDBRecordBits m_cached_bits;
    // The record of the last PeekRecord that the budget did not cache, read
    // into the same object each time where the table allows.
    std::unique_ptr<XDBRecord> m_transient;
    // Read into again where the table allows (see ReadBatchRecord).
    std::vector<std::unique_ptr<XDBRecord>> m_batch_records;
    // Record idx in the object held, made anew where it cannot be read into.
    XDBRecord const* ReadInto(std::unique_ptr<XDBRecord>& held, uint32_t idx);
    // Records held in the cache or retired, each charged kCachedRecordBytes.
    size_t m_charged_records = 0;
    uint32_t m_record_charge = 0;  // what each of them costs
    void ReleaseRecordCharge(size_t records);
    void ReleaseCacheSlots();
    // Records dropped from the cache while an index may still hold them as
    // hints; deleted once every index has forgotten its hints.
    std::vector<XDBRecord*> m_retired;
    void Retire(uint32_t idx, XDBRecord* record);
    void DeleteRetired();
    void CheckStored(XDBRecord const* record, char const* operation) const;
    void HeaderPass(bool post);
};
