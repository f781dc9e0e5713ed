// PackedFileWindow: the arithmetic of one packed file's window inside its
// archive: the file occupies [offset, offset + size) of the archive and is
// read at a position counted from its own first byte. Reads are clamped to
// the file, so a read never delivers bytes of the file stored behind it.
// Plain static functions; holds nothing.
#pragma once

#include <cstdint>

class PackedFileWindow {
public:
    // The new position after a seek: whence 0 sets it to offset, 1 moves it
    // by offset, 2 sets it to size - offset; any other whence gives 0.
    // Positions are not bounded here; a position at or past the size reads
    // nothing.
    static uint32_t Seek(uint32_t position, uint32_t size, int32_t offset, int whence);

    // How many of count bytes a read at position may deliver: none at or
    // past the end, otherwise at most the bytes left in the file.
    static uint32_t ReadableCount(uint32_t position, uint32_t size, uint32_t count);

    // Whether [offset, offset + size) lies within an archive of that length.
    static bool FitsArchive(uint32_t offset, uint32_t size, uint64_t archiveLength);
};
