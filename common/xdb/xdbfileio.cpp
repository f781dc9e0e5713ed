#include "xdbfileio.h"

#include "xexception.h"
#include "xfile.h"
#include "xfilespec.h"
#ifndef X_HANDHELD
#include "xposixfiles.h"
#endif
#include "xstring.h"

uint32_t XDBReadAt(XFile& file, uint32_t offset, void* buffer, uint32_t count)
{
    // A positional read: one system call, where a seek and a stream read
    // cost several (an uncached table reads a record per index step).
    return file.ReadAt(offset, buffer, count);
}

void XDBWriteAt(XFile& file, uint32_t offset, void const* buffer, uint32_t count)
{
    // A positional write: one system call, where a seek and a stream write
    // cost several (a table writes back scattered pages of its file).
    file.WriteAt(offset, buffer, count);
}

uint32_t XDBFileSize(XFile& file)
{
    return static_cast<uint32_t>(file.Size());
}

#ifdef X_HANDHELD
// The viewer never writes a table; reaching a write path means a damaged or
// foreign file asked for a repair that only the desktop may make.
void XDBTruncate(XFile&, uint32_t)
{
    throw XException("Tables are read-only on this device (truncate).", 0);
}

void XDBReplaceFile(XFileSpec const& spec, void const*, uint32_t)
{
    XException::ThrowFHelper(0, "Tables are read-only on this device (replace '%s').", spec.Path());
}

void XDBReplaceFileWith(XFileSpec const& spec, std::function<void(XFile&)> const&)
{
    XDBReplaceFile(spec, nullptr, 0);
}

void XDBDeleteQuietly(XFileSpec const& spec)
{
    try {
        if (spec.Exists())
            XFileSpec(spec).Delete();
    } catch (XException const&) {
    }
}
#else
void XDBTruncate(XFile& file, uint32_t size)
{
    file.Truncate(size);
}

void XDBReplaceFile(XFileSpec const& spec, void const* buffer, uint32_t count)
{
    XDBReplaceFileWith(spec, [&](XFile& file) {
        if (count != 0)
            file.Write(buffer, count);
    });
}

void XDBReplaceFileWith(XFileSpec const& spec, std::function<void(XFile&)> const& write)
{
    XFileSpec fresh(spec);
    XString name(spec.FileName());
    name += ".new";
    fresh.FileName(name);
    try {
        XFile file;
        file.Open(fresh, XFile::kWrite, false);
        write(file);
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

void XDBDeleteQuietly(XFileSpec const& spec)
{
    XPosixFiles::Delete(spec.Path());
}
#endif
