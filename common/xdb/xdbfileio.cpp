#include "xdbfileio.h"

#include "xfile.h"

uint32_t XDBReadAt(XFile& file, uint32_t offset, void* buffer, uint32_t count)
{
    if (count == 0)
        return 0;
    file.Position(offset, 0);
    uint32_t got = count;
    file.Read(buffer, got);
    return got > count ? count : static_cast<uint32_t>(got);
}

void XDBWriteAt(XFile& file, uint32_t offset, void const* buffer, uint32_t count)
{
    if (count == 0)
        return;
    file.Position(offset, 0);
    file.Write(buffer, count);
}

uint32_t XDBFileSize(XFile& file)
{
    return static_cast<uint32_t>(file.Size());
}

void XDBTruncate(XFile& file, uint32_t size)
{
    file.Truncate(size);
}
