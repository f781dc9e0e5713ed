// PackedFileTable: the FILE table of a packed folder, one PackedFile per file
// of the packed tree, with the one index PATH ordered by PartialPath
// case-insensitively (FILE_PATH.IDX). Records returned by Get and the finds
// are new and belong to the caller.
#pragma once

#include <cstdint>

#include "packedfile.h"
#include "xdbvariablerectable.h"

class XDBIndex;
class XXMLFile;

class PackedFileTable : public XDBVariableRecTable {
public:
    explicit PackedFileTable(XDBDatabase* database);
    ~PackedFileTable() override;

    PackedFile* Get(uint32_t recordNumber) override;
    void SchemaRecord(XXMLFile& file) override;
    void SchemaIndexes(XXMLFile& file) override;

    // The record of that path (case-insensitive), or null.
    PackedFile* FindByPartialPath(char const* path);
    // The record of that path, or a new unsaved one with PartialPath set.
    PackedFile* FindOrNewByPartialPath(char const* path);
    // The first record (in PATH order) whose path begins with the given one,
    // case-insensitively, or null.
    PackedFile* FindFirstStartingWith(char const* path);

    XDBIndex* GetPathIndex() const { return m_pathIndex; }

private:
    XDBIndex* m_pathIndex;
};
