/*
 * Gives the generic variable-length record its file-specific side: path access, the two path
 * comparisons used by the table's index searches, and the schema text. A record starts with no
 * archive and position 0 whichever constructor is used.
 */
#include "packedfile.h"

PackedFile::PackedFile(XDBDatabase* database)
    : XDBVariableRec(database, kStringCount, kFixedSize), m_archive(nullptr), m_position(0)
{
}

PackedFile::PackedFile(XDBDatabase* database, uint32_t recordNumber, void* data, uint32_t size)
    : XDBVariableRec(database, kStringCount, kFixedSize, recordNumber, data, size), m_archive(nullptr),
      m_position(0)
{
}

PackedFile::~PackedFile()
{
}

char const* PackedFile::GetPartialPath() const
{
    char const* path = GetString(kSlotPartialPath);
    return path ? path : "";
}

int PackedFile::ComparePartialPath(void const* a, void const* b)
{
    return CompareStrCI(a, b, kSlotPartialPath);
}

int PackedFile::StartsWithPartialPath(void const* a, void const* b)
{
    return ComparePartialStrCI(a, b, kSlotPartialPath);
}

void PackedFile::SchemaFixed(XXMLFile& file)
{
    // The base writes the common header fields first. The three after it must keep the order of
    // words 2, 3 and 4, or the schema would no longer describe the stored record.
    XDBRecord::SchemaFixed(file);
    XDBRecord::SchemaUInt32(file, "ArchiveID");
    XDBRecord::SchemaUInt32(file, "Offset");
    XDBRecord::SchemaUInt32(file, "Size");
}

void PackedFile::SchemaVariable(XXMLFile& file)
{
    XDBVariableRec::SchemaVariable(file);
    XDBRecord::SchemaString(file, "PartialPath");
}
