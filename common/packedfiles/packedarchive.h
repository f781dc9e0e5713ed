// PackedArchive: one archive file ("PF-n") of a packed folder, opened by the
// reader while at least one of its files is open. The archive file itself is
// always opened on disk, never through the installed file layer.
// The archive owns its XFile; lists of archives (XVector) are emptied with
// DeleteAll.
#pragma once

#include <cstdint>

#include "xfile.h"

class PackedDB;
class PackedFile;
class XVector;

class PackedArchive {
public:
    explicit PackedArchive(uint32_t id);
    ~PackedArchive();
    PackedArchive(PackedArchive const&) = delete;
    PackedArchive& operator=(PackedArchive const&) = delete;

    // By archive number, unsigned, ascending.
    static int Compare(void const* a, void const* b);

    // Opens the archive file of db's folder when it is not open yet (with
    // the file layer switched off for that one open), then counts one more
    // user.
    void Open(PackedDB* db, int mode);
    // One user less; the last one closes the file.
    void Close();
    // Reads up to count bytes of the file at its current position; count
    // becomes the number read (never past the file's Size) and the file's
    // position advances by it.
    void Read(PackedFile& file, void* buffer, uint32_t& count);

    // Throws XException when the file's bytes do not lie inside this open
    // archive (a damaged packed folder).
    void CheckHolds(PackedFile const& file) const;

    // Destroys every archive of the list and empties it.
    static void DeleteAll(XVector& list);

    uint32_t GetID() const { return m_id; }
    uint32_t GetOpenCount() const { return m_openCount; }
    // The archive's real length, read when it was opened.
    uint32_t GetLength() const { return m_length; }

private:
    uint32_t m_id;
    XFile m_file;
    uint32_t m_openCount;
    uint32_t m_length;
};
