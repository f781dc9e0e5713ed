/*
 * Serves reads and writes of a file from 64 KB pages in memory. Read and Write split a request at
 * page borders and ask Load for each page; where Load returns null, that piece goes directly to
 * the file. The page vector is indexed by page number, with an empty entry for a page not held.
 * The byte count and the budget charge rise in Load and fall in Drop and Reset. Destruction and
 * Reset discard changed pages, so Flush has to come first.
 */
#include "xdbpagecache.h"

#include <algorithm>
#include <cstring>

#include "xdbdatabase.h"
#include "xdbfileio.h"

XDBPageCache::XDBPageCache() : m_limit(0), m_held(0), m_budget(nullptr) {}

XDBPageCache::~XDBPageCache() { Reset(0); }

void XDBPageCache::Reset(uint64_t limit, XDBDatabase* budget) {
    std::vector<Page>().swap(m_pages);
    // The charge goes back to the old budget, so this must run before m_budget is replaced.
    if (m_budget && m_held) m_budget->ReleaseMemory(uint32_t(m_held));
    m_held = 0;
    m_limit = limit;
    m_budget = budget;
}

// Unwritten changes are lost. The entry stays in the vector, so page numbers do not shift, and the
// early return keeps a charge from being given back twice.
void XDBPageCache::Drop(Page& page) {
    if (!page.bytes) return;
    page.bytes.reset();
    page.valid = 0;
    page.dirty = false;
    m_held -= kPageSize;
    if (m_budget) m_budget->ReleaseMemory(kPageSize);
}

XDBPageCache::Page* XDBPageCache::Load(XFile& file, uint32_t index) {
    if (index < m_pages.size() && m_pages[index].bytes) return &m_pages[index];
    // No page is evicted to make room. With a limit of 100000 the first page (65536 bytes) fits
    // and a second is refused.
    if (m_held + kPageSize > m_limit) return nullptr;
    if (m_budget && !m_budget->UseCacheMemory(kPageSize, true)) return nullptr;
    try {
        // Growing the vector moves the Page entries, so a Page pointer must not be kept across
        // another Load.
        if (index >= m_pages.size()) m_pages.resize(size_t(index) + 1);
        m_pages[index].bytes.reset(new char[kPageSize]);
    } catch (...) {
        // m_held has not been raised yet, so only the budget charge is undone; after the increase
        // below, Drop undoes both.
        if (m_budget) m_budget->ReleaseMemory(kPageSize);
        throw;
    }
    Page& page = m_pages[index];
    m_held += kPageSize;
    try {
        // A page at the file's end is short: in a file of 70000 bytes, page 1 gets 4464 valid
        // bytes.
        page.valid = XDBReadAt(file, uint32_t(index) << kPageShift, page.bytes.get(), kPageSize);
    } catch (...) {
        Drop(page);
        throw;
    }
    return &page;
}

uint32_t XDBPageCache::Read(XFile& file, uint32_t offset, void* buffer, uint32_t count) {
    char* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const uint64_t at = uint64_t(offset) + done;
        if (at > 0xFFFFFFFFu) break;
        const uint32_t index = uint32_t(at >> kPageShift);
        const uint32_t inPage = uint32_t(at & (kPageSize - 1));
        // Ten bytes at offset 65530 become 6 from page 0 and 4 from page 1.
        const uint32_t want = std::min<uint32_t>(count - done, kPageSize - inPage);
        const Page* page = Load(file, index);
        if (!page) {
            // Over the limit: this page's span straight from the file. Only
            // this page's: a later page may be held with changes that the
            // file does not have yet.
            const uint32_t got = XDBReadAt(file, uint32_t(at), out + done, want);
            done += got;
            if (got < want) break;  // the file ends inside this page
            continue;
        }
        // Ends the read at or past the valid bytes, and keeps the subtraction below from wrapping.
        if (inPage >= page->valid) break;
        const uint32_t got = std::min(want, page->valid - inPage);
        std::memcpy(out + done, page->bytes.get() + inPage, got);
        done += got;
        if (got < want) break;  // the file ends inside this page
    }
    return done;
}

void XDBPageCache::Prefetch(uint32_t offset, uint32_t count) const {
    const size_t index = offset >> kPageShift;
    if (index >= m_pages.size() || !m_pages[index].bytes) return;
    const uint32_t inPage = offset & (kPageSize - 1);
    const char* at = m_pages[index].bytes.get() + inPage;
    __builtin_prefetch(at);
    // The last byte, when it lies on the next line of the same page.
    const uint32_t last = inPage + (count ? count - 1 : 0);
    // Lines are taken as 64 bytes: 10 bytes from 60 end at 69, on the next line, so a second
    // prefetch is issued.
    if (last < kPageSize && (last >> 6) != (inPage >> 6)) __builtin_prefetch(at + (last - inPage));
}

void XDBPageCache::Write(XFile& file, uint32_t offset, const void* data, uint32_t count) {
    const char* in = static_cast<const char*>(data);
    uint32_t done = 0;
    while (done < count) {
        const uint64_t at = uint64_t(offset) + done;
        const uint32_t index = uint32_t(at >> kPageShift);
        const uint32_t inPage = uint32_t(at & (kPageSize - 1));
        const uint32_t n = std::min<uint32_t>(count - done, kPageSize - inPage);
        // The page is loaded even for a write, since the bytes around the written span must be
        // those of the file.
        Page* page = Load(file, index);
        if (!page) {
            XDBWriteAt(file, uint32_t(at), in + done, n);
        } else {
            // Bytes between the page's end and the write lie in a hole of
            // the file, which reads as zeros.
            if (inPage > page->valid) std::memset(page->bytes.get() + page->valid, 0, inPage - page->valid);
            std::memcpy(page->bytes.get() + inPage, in + done, n);
            if (inPage + n > page->valid) page->valid = inPage + n;
            page->dirty = true;
        }
        done += n;
    }
}

void XDBPageCache::WriteThrough(XFile& file, uint32_t offset, const void* data, uint32_t count) {
    try {
        XDBWriteAt(file, offset, data, count);
    } catch (...) {
        // The file may hold part of the bytes: its pages are read again.
        for (uint64_t at = offset & ~uint64_t(kPageSize - 1); at < uint64_t(offset) + count; at += kPageSize) {
            // The loop starts at the page border at or below the offset: 70000 bytes at offset
            // 70000 touch pages 1 and 2.
            const size_t index = size_t(at >> kPageShift);
            if (index < m_pages.size()) Drop(m_pages[index]);
        }
        throw;
    }
    // Runs only after the file write succeeded, so held pages never show bytes that the file
    // refused.
    CopyIntoHeld(offset, static_cast<const char*>(data), count);
}

// Leaves the dirty flag alone: the file already has these bytes, while a page changed earlier by
// Write still waits for Flush.
void XDBPageCache::CopyIntoHeld(uint32_t offset, const char* in, uint32_t count) {
    uint32_t done = 0;
    while (done < count) {
        const uint64_t at = uint64_t(offset) + done;
        const uint32_t index = uint32_t(at >> kPageShift);
        const uint32_t inPage = uint32_t(at & (kPageSize - 1));
        const uint32_t n = std::min<uint32_t>(count - done, kPageSize - inPage);
        if (index < m_pages.size() && m_pages[index].bytes) {
            Page& page = m_pages[index];
            // With 100 valid bytes and a write at 200, bytes 100 to 199 become zeros.
            if (inPage > page.valid) std::memset(page.bytes.get() + page.valid, 0, inPage - page.valid);
            std::memcpy(page.bytes.get() + inPage, in + done, n);
            if (inPage + n > page.valid) page.valid = inPage + n;
        }
        done += n;
    }
}

void XDBPageCache::Flush(XFile& file) {
    for (size_t i = 0; i < m_pages.size(); ++i) {
        Page& page = m_pages[i];
        if (!page.bytes || !page.dirty) continue;
        // Writes only the valid bytes, so the file is not padded to a whole page.
        XDBWriteAt(file, uint32_t(i << kPageShift), page.bytes.get(), page.valid);
        // Cleared after the write, so a page whose write throws stays marked for the next Flush.
        page.dirty = false;
    }
}

// Without this, a later Flush could write the cut bytes back and make the file grow again.
void XDBPageCache::Truncated(uint32_t size) {
    for (size_t i = 0; i < m_pages.size(); ++i) {
        Page& page = m_pages[i];
        if (!page.bytes) continue;
        const uint64_t start = uint64_t(i) << kPageShift;
        if (start >= size) {
            Drop(page);
        } else if (start + page.valid > size) {
            // Bytes past the new end stay in the buffer, but reads stop at valid, and a later
            // write beyond it zeroes the gap.
            page.valid = uint32_t(size - start);
        }
    }
}
