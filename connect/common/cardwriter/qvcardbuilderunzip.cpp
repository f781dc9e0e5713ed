// Unpacking the BlackBerry program's zip archive onto the card (minizip).
// Entry names come from a file that is not ours: a name that could lead out
// of the target folder (a ".." part, or a ":", which paths read as "/") is
// skipped, and an entry's bytes reach its name only
// once all of them were read and their CRC matched.

#include <cstring>
#include <unzip.h>
#include <vector>

#include "ilog.h"
#include "qvcardbuilder.h"
#include "xexception.h"
#include "xfile.h"
#include "xposixfiles.h"
#include "xprogress.h"

namespace {

// The name buffer of one entry; a name that does not fit is refused.
uint32_t const kNameBufferSize = 512;
uint32_t const kChunkSize = 64 * 1024;

// Whether a part of the name is "..", or the name holds the path texts'
// other separator, which a file spec turns into "/" (so "..:" would lead
// out once the spec is copied).
bool LeavesFolder(char const* name)
{
    if (strchr(name, XFileSpec::kTextSeparator) != nullptr)
        return true;
    char const* part = name;
    while (true) {
        char const* slash = strchr(part, '/');
        size_t length = slash != nullptr ? static_cast<size_t>(slash - part) : strlen(part);
        if (length == 2 && part[0] == '.' && part[1] == '.')
            return true;
        if (slash == nullptr)
            return false;
        part = slash + 1;
    }
}

// A name in the folder that nothing uses yet, for an entry being written.
XFileSpec FreeTemporaryName(XFileSpec const& folder)
{
    XFileSpec file(folder);
    for (uint32_t n = 1;; ++n) {
        file.FileName(XString(".unzip") + XString(n) + XString(".tmp"));
        if (XPosixFiles::KindOf(file.Path(), false) == XPosixFiles::kMissing)
            return file;
    }
}

}  // namespace

void QVCardBuilder::UnzipArchive(XFileSpec const& folder, XFileSpec const& archive)
{
    unzFile zip = unzOpen(archive.Path());
    if (zip == nullptr)
        return;
    try {
        for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
            char name[kNameBufferSize];
            unz_file_info info;
            if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
                continue;
            name[sizeof name - 1] = 0;  // left unterminated when the name fills the buffer
            if (info.size_filename >= kNameBufferSize || LeavesFolder(name)) {
                m_progress->LogF(ILog::kWarning, "Skipped archive entry: %s", name);
                continue;
            }
            XFileSpec file(folder);
            char* part = name;
            for (char* slash = strchr(part, '/'); slash != nullptr; slash = strchr(part, '/')) {
                *slash = 0;
                file.AppendFolder(part);
                if (!file.Exists())
                    file.Create();
                part = slash + 1;
            }
            if (*part == 0)
                continue;
            file.FileName(part);
            UnzipCurrentEntry(zip, file);
        }
    } catch (...) {
        unzClose(zip);
        throw;
    }
    unzClose(zip);
}

// Streams the current entry into a temporary file and renames it over file
// when every byte was read and the CRC matched; otherwise the temporary file
// goes and nothing is written. False for an entry not written.
bool QVCardBuilder::UnzipCurrentEntry(void* zip, XFileSpec const& file)
{
    unz_file_info info;
    if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    XFileSpec temporary(FreeTemporaryName(file.Folder()));
    bool complete = false;
    try {
        XFile out;
        out.Open(temporary, XFile::kWrite);
        std::vector<char> chunk(kChunkSize);
        uint64_t total = 0;
        int read = 0;
        while ((read = unzReadCurrentFile(zip, chunk.data(), kChunkSize)) > 0) {
            out.Write(chunk.data(), static_cast<uint32_t>(read));
            total += static_cast<uint32_t>(read);
        }
        out.Close();
        complete = read == 0 && total == info.uncompressed_size;
    } catch (...) {
        unzCloseCurrentFile(zip);
        temporary.Delete();
        throw;
    }
    // The CRC is only checked when the whole entry was read.
    if (unzCloseCurrentFile(zip) != UNZ_OK)
        complete = false;
    if (!complete) {
        temporary.Delete();
        return false;
    }
    try {
        DeleteFileOnly(file);
        temporary.Rename(file.FileName());
    } catch (...) {
        temporary.Delete();
        throw;
    }
    return true;
}
