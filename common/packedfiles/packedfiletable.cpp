/*
 * Keeps the file records reachable by path through the PATH index. The searches fill a temporary
 * record with the wanted path and let the index compare stored records with it, so a search never
 * changes the table.
 */
#include "packedfiletable.h"

#include "xdbindex.h"
#include "xdbkindutil.h"
#include "xxmlfile.h"

PackedFileTable::PackedFileTable(XDBDatabase* database) : XDBVariableRecTable(database, "FILE"), m_pathIndex(nullptr)
{
    m_pathIndex = AddIndex(PackedFile::ComparePartialPath, "PATH");
}

PackedFileTable::~PackedFileTable()
{
}

PackedFile* PackedFileTable::Get(uint32_t recordNumber)
{
    return XDBGetVariable<PackedFile>(this, recordNumber);
}

void PackedFileTable::SchemaRecord(XXMLFile& file)
{
    PackedFile::SchemaFixed(file);
    PackedFile::SchemaVariable(file);
}

void PackedFileTable::SchemaIndexes(XXMLFile& file)
{
    XDBVariableRecTable::SchemaIndexes(file);
    SchemaIndexStart(file, "PATH");
    SchemaIndexField(file, "PartialPath", false, false);
    SchemaIndexEnd(file);
}

PackedFile* PackedFileTable::FindByPartialPath(char const* path)
{
    PackedFile probe(m_database);
    probe.PutPartialPath(path);
    XDBIndexSearch search(m_pathIndex);
    return static_cast<PackedFile*>(search.Find(&probe));
}

PackedFile* PackedFileTable::FindOrNewByPartialPath(char const* path)
{
    if (PackedFile* found = FindByPartialPath(path))
        return found;
    // The new record is not in the table until the caller puts it there. PackedPacker tells it
    // from a found one by its record index, which is still kNoIdx.
    PackedFile* record = new PackedFile(m_database);
    record->PutPartialPath(path);
    return record;
}

PackedFile* PackedFileTable::FindFirstStartingWith(char const* path)
{
    PackedFile probe(m_database);
    probe.PutPartialPath(path);
    XDBIndexSearch search(m_pathIndex);
    // Paths with a common beginning stand next to each other in PATH order, so the prefix
    // comparison can use the same index.
    return static_cast<PackedFile*>(search.FindFirstCustom(&probe, PackedFile::StartsWithPartialPath));
}
