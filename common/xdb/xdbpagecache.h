#pragma once
// XDBPageCache: pages of one open data file kept in memory, so that reading a
// record (an index compare reads one per step) costs a copy instead of a seek
// and a read, and storing one costs a copy instead of two seeks and writes.
// Pages are loaded on first use, up to a byte limit; past the limit reads and
// writes go straight to the file. Written pages are written back by Flush,
// which the owner calls before it closes the file; every cut of the file is
// reported through Truncated. Between flushes the file and the cache together
// hold the data: read and write it only through the cache.
// Pages held are charged to the database's memory budget as caches are
// (XDBDatabase::UseCacheMemory): a page the budget refuses is not loaded.
// The cache owns its pages.

#include <cstdint>
#include <memory>
#include <vector>

class XDBDatabase;
class XFile;

class XDBPageCache {
public:
    enum { kPageShift = 16, kPageSize = 1 << kPageShift };

    XDBPageCache();
    ~XDBPageCache();

    // Drops every page and allows up to limit bytes of pages from now on,
    // each charged to the budget of the database when one is given.
    void Reset(uint64_t limit, XDBDatabase* budget = nullptr);

    // Reads up to count bytes at offset; returns how many the file holds.
    // A page over the limit is read from the file, page by page, so that a
    // changed page held further on still reads as changed.
    uint32_t Read(XFile& file, uint32_t offset, void* buffer, uint32_t count);
    // Asks the processor for the held bytes of [offset, offset + count)
    // (up to two cache lines); loads nothing.
    void Prefetch(uint32_t offset, uint32_t count) const;
    // Writes count bytes at offset.
    void Write(XFile& file, uint32_t offset, const void* data, uint32_t count);
    // Writes count bytes at offset straight to the file, then into the pages
    // already held (it loads none): for an owner whose every write must reach
    // the file at once but whose reads should still come from memory. A
    // failed write drops the pages it touches, so that what the file holds
    // is read back.
    void WriteThrough(XFile& file, uint32_t offset, const void* data, uint32_t count);
    // Writes every changed page back to the file.
    void Flush(XFile& file);
    // The file has been cut to size bytes.
    void Truncated(uint32_t size);

    uint64_t GetBytesHeld() const { return m_held; }

private:
    struct Page {
        std::unique_ptr<char[]> bytes;
        uint32_t valid = 0;  // bytes of the page that the file holds
        bool dirty = false;  // changed since it was loaded or written back
    };

    Page* Load(XFile& file, uint32_t index);
    // Copies count bytes at offset into the pages held, loading none.
    void CopyIntoHeld(uint32_t offset, const char* in, uint32_t count);
    void Drop(Page& page);

    std::vector<Page> m_pages;
    uint64_t m_limit;
    uint64_t m_held;
    XDBDatabase* m_budget;
};
