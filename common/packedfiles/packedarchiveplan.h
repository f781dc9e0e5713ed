// PackedArchivePlan: the packer's rule for which archive a file goes to.
// Files of at least the big-file threshold are deferred to the end of the
// pack when deferring is allowed; every other file goes to the current
// archive unless it would carry that archive past the limit, in which case
// the next archive starts. An archive may reach the limit exactly; a single
// file larger than the limit gets an archive of its own. Sizes are 64-bit
// here so that a sum never wraps. Holds no resources.
#pragma once

#include <cstdint>

class PackedArchivePlan {
public:
    enum : uint32_t {
        kBigFileThreshold = 0x500000,  // 5 MiB
        kArchiveLimit = 0x1E00000      // 30 MiB
    };

    explicit PackedArchivePlan(uint32_t bigFileThreshold = kBigFileThreshold,
                               uint32_t archiveLimit = kArchiveLimit);

    // Back to no archive, number 0.
    void Reset();

    // Whether a file of this size is set aside for the end of the pack.
    bool Defers(uint64_t size, bool deferFlag) const;
    // Whether the file needs a new archive first: none is open, or the file
    // would carry the current one past the limit.
    bool NeedsNewArchive(uint64_t size) const;
    // Opens the next archive (bytes 0) and returns its number (1, 2, ...).
    uint32_t StartArchive();
    // Counts a file's bytes into the current archive.
    void Add(uint64_t size);
    // No archive is current any more; the numbering goes on.
    void CloseArchive();

    bool HasArchive() const { return m_open; }
    uint32_t ArchiveID() const { return m_archiveID; }
    uint64_t BytesInArchive() const { return m_bytes; }
    uint32_t BigFileThreshold() const { return m_bigFileThreshold; }
    uint32_t ArchiveLimit() const { return m_archiveLimit; }

private:
    uint32_t m_bigFileThreshold;
    uint32_t m_archiveLimit;
    uint64_t m_bytes;
    uint32_t m_archiveID;
    bool m_open;
};
