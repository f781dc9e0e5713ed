#include "xdbfileio.h"

#include "xexception.h"
#include "xfile.h"
#include "xfilespec.h"
#include "xposixfiles.h"
#include "xstring.h"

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

void XDBReplaceFile(XFileSpec const& spec, void const* buffer, uint32_t count)
{
    XFileSpec fresh(spec);
    XString name(spec.FileName());
    name += ".new";
    fresh.FileName(name);
    try {
        XFile file;
        file.Open(fresh, XFile::kWrite, false);
        if (count != 0)
            file.Write(buffer, count);
        file.Flush();
        file.Close();
        int err = XPosixFiles::Rename(fresh.Path(), spec.Path());
        if (err != 0)
            XException::ThrowFHelper(err, "Could not rename file: '%s' to '%s'", fresh.Path(), spec.Path());
    } catch (...) {
        XPosixFiles::Delete(fresh.Path());
        throw;
    }
}
