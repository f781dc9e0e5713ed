#pragma once
// XDBPageCache: pages of one open data file kept in memory, so that reading a
// record (an index compare reads one per step) costs a copy instead of a seek
// and a read. Pages are loaded on first use, up to a byte limit; past the limit
// reads go to the file. Every write and cut of the file must be reported to
// the cache (Wrote, Truncated) so that loaded pages stay equal to the file.
// The cache owns its pages; it never writes the file.

#include <cstdint>
#include <memory>
#include <vector>

class XFile;

class XDBPageCache {
public:
    enum { kPageShift = 16, kPageSize = 1 << kPageShift };

    XDBPageCache();
    ~XDBPageCache();

    // Drops every page and allows up to limit bytes of pages from now on.
    void Reset(uint64_t limit);

    // Reads up to count bytes at offset; returns how many the file holds.
    uint32_t Read(XFile& file, uint32_t offset, void* buffer, uint32_t count);
    // The file now holds these bytes at offset.
    void Wrote(uint32_t offset, const void* data, uint32_t count);
    // The file is now size bytes long.
    void Truncated(uint32_t size);

    uint64_t GetBytesHeld() const { return m_held; }

private:
    struct Page {
        std::unique_ptr<char[]> bytes;
        uint32_t valid = 0;  // bytes of the page that the file holds
    };

    Page* Load(XFile& file, uint32_t index);
    void Drop(Page& page);

    std::vector<Page> m_pages;
    uint64_t m_limit;
    uint64_t m_held;
};
