// PackedDB: the database of a packed folder. It owns the one table FILE
// (PackedFileTable), the directory of the packed tree; the archives "PF-1",
// "PF-2", ... lie beside it in the same folder. Every word of its table
// files is big-endian on every host (the swap flag is set on little-endian
// hosts) and it has no encryption engine.
//
// The card operations (ExistedOnCard, DestroyOnCard, TestForNonNativeEndian,
// DeleteEntireDatabase) work on this database's folder and never throw for a
// missing folder.
#pragma once

#include <cstdint>

#include "xdbdatabase.h"
#include "xfilespec.h"
#include "xstring.h"

class PackedFileTable;

class PackedDB : public XDBDatabase {
public:
    static char const* const kPrefix;  // "PF"
    static char const kDirDivider = '/';

    // The folder may be given with or without its final '/'.
    PackedDB(XFileSpec const& folder, uint32_t memoryBudget);
    ~PackedDB() override;

    // Whether the FILE table exists in the folder.
    bool Exists() override;
    // A packed folder has no password.
    bool CheckPassword(XString const& password) override;

    // "PF-" + n in decimal.
    static XString ArchiveNameFromID(uint32_t n);
    // The spec of archive n in this database's folder.
    XFileSpec ArchiveSpec(uint32_t n) const;

    // destroyed := false. No folder: false. The FILE table exists: true.
    // Otherwise the answer is whether "PF-1" exists, and destroyed is set
    // when it does not.
    bool ExistedOnCard(bool& destroyed);
    // Deletes the files of the folder (not the folder) when it exists and
    // its volume can be written.
    void DestroyOnCard();
    // Whether FILE.TBL was written in the other byte order; false when the
    // table does not exist. Throws the file layer's error when it exists but
    // cannot be read.
    bool TestForNonNativeEndian();
    // Deletes the folder with everything in it, when it exists.
    void DeleteEntireDatabase();

    PackedFileTable* GetFileTable() const { return m_fileTable; }

    static bool HostIsLittleEndian();

private:
    PackedFileTable* m_fileTable;
};
