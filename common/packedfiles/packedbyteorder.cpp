/*
 * Judges a table file's byte order by testing both readings of its first word against the file's
 * length.
 */
#include "packedbyteorder.h"

#include "xfile.h"
#include "xfilespec.h"

uint32_t PackedByteOrder::Swap(uint32_t word)
{
    return (word >> 24) | ((word >> 8) & 0x0000FF00u) | ((word << 8) & 0x00FF0000u) | (word << 24);
}

bool PackedByteOrder::FirstWordIsSwapped(uint32_t hostWord, uint64_t fileLength)
{
    uint32_t const swapped = Swap(hostWord);
    bool const hostFits = hostWord >= 4 && hostWord <= fileLength;
    bool const swappedFits = swapped >= 4 && swapped <= fileLength;
    // For length 70000, word 65536 reverses to 256; the host reading is nearer, so the answer is
    // false. A tie also keeps host order.
    if (hostFits && swappedFits)
        return fileLength - swapped < fileLength - hostWord;
    if (hostFits)
        return false;
    if (swappedFits)
        return true;
    return hostWord > 65535;
}

bool PackedByteOrder::FileIsSwapped(XFileSpec const& tableFile)
{
    XFile file;
    file.Open(tableFile, XFile::kRead);
    uint32_t const length = file.Size();
    uint32_t word = 0;
    uint32_t count = sizeof word;
    file.Read(&word, count);
    file.Close();
    if (count < sizeof word)
        return false;
    return FirstWordIsSwapped(word, length);
}
