/*
 * Computes seek targets, read lengths and bounds in unsigned arithmetic, without touching a file.
 */
#include "packedfilewindow.h"

uint32_t PackedFileWindow::Seek(uint32_t position, uint32_t size, int32_t offset, int whence)
{
    uint32_t const delta = static_cast<uint32_t>(offset);
    switch (whence) {
    case 0:
        return delta;
    case 1:
        // A negative offset works by wrapping: position 10 and offset -3 give 7.
        return position + delta;
    case 2:
        return size - delta;
    default:
        return 0;
    }
}

uint32_t PackedFileWindow::ReadableCount(uint32_t position, uint32_t size, uint32_t count)
{
    if (position >= size)
        return 0;
    uint32_t const left = size - position;
    return count < left ? count : left;
}

bool PackedFileWindow::FitsArchive(uint32_t offset, uint32_t size, uint64_t archiveLength)
{
    // Adding in 64 bits keeps a large offset plus size from wrapping to a small sum that would
    // seem to fit.
    return static_cast<uint64_t>(offset) + size <= archiveLength;
}
