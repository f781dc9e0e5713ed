// PackedFile: one record of the FILE table of a packed folder: where the
// bytes of one file of the packed tree lie (archive number, offset inside
// that archive, size) and the file's path relative to the tree's root,
// folders separated by '/', case kept as on disk.
//
// Stored layout (20 fixed bytes, one string slot): flags, OwnerIdx (both
// 0xFFFFFFFF as in a blank record), ArchiveID, Offset, Size; slot 0 is
// PartialPath.
//
// While the reader serves it, a record also carries the archive that holds
// its bytes and the current read position; neither is stored. Records
// returned by the table belong to the caller.
#pragma once

#include <cstdint>

#include "xdbvariablerec.h"

class PackedArchive;
class XXMLFile;

class PackedFile : public XDBVariableRec {
public:
    enum : uint32_t { kStringCount = 1, kFixedSize = 20 };
    enum : uint32_t { kWordArchiveID = 2, kWordOffset = 3, kWordSize = 4 };
    enum : uint32_t { kSlotPartialPath = 0 };

    // A new blank record.
    explicit PackedFile(XDBDatabase* database);
    // A record over the packed bytes just read; the buffer is taken over.
    PackedFile(XDBDatabase* database, uint32_t recordNumber, void* data, uint32_t size);
    ~PackedFile() override;

    uint32_t GetArchiveID() const { return GetUInt32(kWordArchiveID); }
    void PutArchiveID(uint32_t id) { PutUInt32(kWordArchiveID, id); }
    uint32_t GetOffset() const { return GetUInt32(kWordOffset); }
    void PutOffset(uint32_t offset) { PutUInt32(kWordOffset, offset); }
    uint32_t GetSize() const { return GetUInt32(kWordSize); }
    void PutSize(uint32_t size) { PutUInt32(kWordSize, size); }
    // Never null: a slot never set reads as "".
    char const* GetPartialPath() const;
    void PutPartialPath(char const* path) { PutString(kSlotPartialPath, path); }

    // The archive serving this record while the reader has it open (not
    // owned), and the read position inside the file.
    PackedArchive* GetArchive() const { return m_archive; }
    void PutArchive(PackedArchive* archive) { m_archive = archive; }
    uint32_t GetPosition() const { return m_position; }
    void PutPosition(uint32_t position) { m_position = position; }

    // PartialPath, case-insensitive.
    static int ComparePartialPath(void const* a, void const* b);
    // 0 when b's PartialPath begins with a's, case-insensitively.
    static int StartsWithPartialPath(void const* a, void const* b);

    static void SchemaFixed(XXMLFile& file);
    static void SchemaVariable(XXMLFile& file);

private:
    PackedArchive* m_archive;
    uint32_t m_position;
};
