#pragma once
// XDBVariableRecTable: a table of packed variable records of any size, kept in
// one data file TAG.TBL (the end offset, then the records) with two list files
// beside it: the used list TAG.UL (the extent of every record number) and the
// free list TAG.FL (the gaps that rewritten records left behind, sorted by
// offset and merged). Records keep their numbers; a record that shrinks gives
// up its tail, one that grows moves to the first large enough gap or to the end,
// and a gap that reaches the end of the data is cut off.
// While the table is open its data file is read and written through a page
// cache; the pages (and the lists) reach their files when the table closes.
// Buffers returned by GetIdx and GetIdxPart belong to the caller (XFree).

#include <cstdint>

#include "xdbextentlist.h"
#include "xdbpagecache.h"
#include "xdbtable.h"
#include "xdbuint32recordfile.h"

class XFile;

class XDBVariableRecTable : public XDBTable {
public:
    typedef XDBIdxEntry IdxEntry;

    // The data file's header in memory: the end offset, one past the last
    // byte in use.
    struct Header {
        Header() : dirty(false), endOffset(4) {}
        bool dirty;
        uint32_t endOffset;
    };

    // Extent of every record number, entry i for record i.
    class UsedList : public XDBUInt32RecordFile {
    public:
        explicit UsedList(XDBVariableRecTable* table);
        XFileSpec GetFileSpec() const override;

        // Appends the extent; returns the new record number.
        uint32_t AddIdx(const IdxEntry& entry);
        bool GetIdx(uint32_t n, IdxEntry& entry) const;
        // Writes the entry only when it differs from the stored one.
        void PutIdx(uint32_t n, const IdxEntry& entry);

    private:
        XDBVariableRecTable* m_table;
    };

    // Free extents, sorted by offset, no two touching.
    class FreeList : public XDBUInt32RecordFile {
    public:
        explicit FreeList(XDBVariableRecTable* table);
        XFileSpec GetFileSpec() const override;

        bool GetNth(uint32_t position, IdxEntry& entry) const;
        void AddEntry(const IdxEntry& entry);
        bool UseEntryMinSize(IdxEntry& out, uint32_t minSize);
        void MoveEntryContiguous(IdxEntry& entry);

        // The store that the extent algorithms work on.
        uint32_t ExtentCount() { return GetCount(); }
        void GetExtent(uint32_t position, IdxEntry& out);
        void PutExtent(uint32_t position, const IdxEntry& entry);
        void InsertExtent(uint32_t position, const IdxEntry& entry);
        void DeleteExtent(uint32_t position) { DeleteRecord(position); }
        uint32_t ExtentPosAfter(uint32_t offset);

    private:
        XDBVariableRecTable* m_table;
    };

    XDBVariableRecTable(XDBDatabase* database, char const* tag);
    ~XDBVariableRecTable() override;

    void DoReset() override;
    uint32_t GetAverageStoredSize() const override
    {
        return m_count ? (m_header.endOffset - 4) / m_count : 0;
    }
    void DoOpenClose(int32_t mode) override;
    void* GetIdx(uint32_t n, uint32_t& size) override;
    bool Reread(XDBRecord& record, uint32_t idx) override;
    void Prefetch(uint32_t idx, int stage) const override;
    uint32_t PutIdx(uint32_t n, XDBRecord* record) override;
    void* GetIdxPart(uint32_t n, uint32_t size) override;
    void PutIdxPart(uint32_t n, void const* data, uint32_t size) override;

    void CreateNew(const XFileSpec& spec);
    void ReadHeader();
    void WriteHeader();
    uint32_t UseFreeOffsetMinSize(uint32_t size);
    void WriteMonitored(const void* data, const IdxEntry& extent, bool trim);

    const Header& GetHeader() const { return m_header; }
    const UsedList& GetUsedList() const { return m_used; }
    const FreeList& GetFreeList() const { return m_free; }

protected:
    XFile* m_file;
    Header m_header;
    UsedList m_used;
    FreeList m_free;
    // Pages of the open data file held in memory for reading records.
    XDBPageCache m_cache;

private:
    void WriteData(uint32_t offset, const void* data, uint32_t count);
    // Whether every free extent lies inside the data, in order, apart.
    bool FreeListFits() const;
    // Makes the free list anew from the used list's extents.
    void RebuildFreeList();
    // Closes and releases the data file after a failure, quietly.
    void DropFile();
    void CheckWritable() const;
    XFileSpec ListSpec(char const* extension) const;
    // Checks that record n has an extent inside the data and returns it.
    IdxEntry ExtentOf(uint32_t n) const;
};
