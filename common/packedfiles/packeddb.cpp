/*
 * Sets up the database of a packed folder around a single file table, and names the numbered
 * archives beside it. The checks and deletions work on the folder passed to the constructor, with
 * the byte order test and the deletions handed to helper classes.
 */
#include "packeddb.h"

#include <cstring>

#include "packedbyteorder.h"
#include "packedcardfolder.h"
#include "packedfiletable.h"

char const* const PackedDB::kPrefix = "PF";
char const PackedDB::kDirDivider;

namespace {

// The folder as a folder spec (ending with '/'), whichever way it was given.
XFileSpec AsFolder(XFileSpec const& folder)
{
    XFileSpec spec(folder);
    if (!spec.IsNull())
        spec.AppendFolderSeparator();
    return spec;
}

}  // namespace

PackedDB::PackedDB(XFileSpec const& folder, uint32_t memoryBudget)
    : XDBDatabase(AsFolder(folder), memoryBudget, nullptr), m_fileTable(nullptr)
{
    PutSwapWords(HostIsLittleEndian());
    m_fileTable = new PackedFileTable(this);
    AddTable(m_fileTable);
}

PackedDB::~PackedDB()
{
}

bool PackedDB::HostIsLittleEndian()
{
    uint32_t const one = 1;
    unsigned char first = 0;
    // Copies the byte at the lowest address, which is 1 only when the low byte is stored first.
    std::memcpy(&first, &one, 1);
    return first == 1;
}

bool PackedDB::Exists()
{
    return m_fileTable->Exists();
}

bool PackedDB::CheckPassword(XString const&)
{
    return true;
}

XString PackedDB::ArchiveNameFromID(uint32_t n)
{
    char name[32];
    // Number 3 gives "PF-3"; even a ten-digit number fits the buffer.
    std::snprintf(name, sizeof name, "%s-%u", kPrefix, n);
    return XString(name);
}

XFileSpec PackedDB::ArchiveSpec(uint32_t n) const
{
    XFileSpec spec(GetFolder());
    spec.FileName(ArchiveNameFromID(n));
    return spec;
}

bool PackedDB::ExistedOnCard(bool& destroyed)
{
    destroyed = false;
    if (!GetFolder().Exists())
        return false;
    if (Exists())
        return true;
    // With the table gone, archive 1 alone shows that a pack was here; destroyed is set only when
    // the folder exists but has neither.
    bool const found = ArchiveSpec(1).Exists();
    destroyed = !found;
    return found;
}

void PackedDB::DestroyOnCard()
{
    PackedCardFolder::Destroy(GetFolder());
}

bool PackedDB::TestForNonNativeEndian()
{
    // Asked first because reading the table file throws when it cannot be opened.
    if (!Exists())
        return false;
    return PackedByteOrder::FileIsSwapped(m_fileTable->GetFileSpec());
}

void PackedDB::DeleteEntireDatabase()
{
    PackedCardFolder::DeleteEntire(GetFolder());
}
