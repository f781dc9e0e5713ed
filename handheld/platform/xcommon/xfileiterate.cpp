// The handheld build of XFileIterate: a system directory search on the folder
// path followed by the mask, in the order the system lists the entries.
// Files always come back; sub-folders only with flag 0x10, and never those
// whose name begins with ".". Copying and the sums over a listing are shared
// with the desktop build (libraries/xcommon/xfileiterateportable.cpp).

#include "xfileiterate.h"

#include "wce.h"
#include "xexception.h"

namespace {

constexpr uint32_t kListFolders = FILE_ATTRIBUTE_DIRECTORY;  // 0x10

HANDLE Search(void* search)
{
    return static_cast<HANDLE>(search);
}

}  // namespace

XFileIterate::XFileIterate(XFileSpec const& folder, XString const& mask, uint32_t flags)
    : m_folder(folder), m_filter(mask), m_flags(flags), m_matchAll(false), m_open(false), m_index(0)
{
}

void XFileIterate::Close()
{
    if (m_search != nullptr)
        FindClose(Search(m_search));
    m_search = nullptr;
    m_open = false;
}

bool XFileIterate::First(XFileSpec& entry, uint32_t* attributes)
{
    Close();
    m_pattern = m_folder.Path();
    m_pattern += m_filter;
    if (m_pattern.Length() > XFileSpec::kMaxPath)
        return false;
    WCHAR pattern[MAX_PATH + 1];
    XStrToWChar(pattern, m_pattern.Get(), MAX_PATH + 1);
    WIN32_FIND_DATA data;
    HANDLE search = FindFirstFile(pattern, &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    m_search = search;
    m_open = true;
    return Deliver(&data, entry, attributes);
}

bool XFileIterate::Next(XFileSpec& entry, uint32_t* attributes)
{
    if (!m_open)
        return false;
    return Deliver(nullptr, entry, attributes);
}

// Hands out the first entry to deliver, beginning with the one found (when
// given) and going on through the search; false, with the search closed,
// when none is left.
bool XFileIterate::Deliver(void* found, XFileSpec& entry, uint32_t* attributes)
{
    WIN32_FIND_DATA data;
    if (found != nullptr)
        data = *static_cast<WIN32_FIND_DATA*>(found);
    for (bool have = found != nullptr || FindNextFile(Search(m_search), &data); have;
         have = FindNextFile(Search(m_search), &data) != FALSE) {
        XString name;
        name.WCharToWin(data.cFileName);
        bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder && ((m_flags & kListFolders) == 0 || name.Get()[0] == '.'))
            continue;
        XFileSpec next(m_folder);
        try {
            if (folder)
                next.AppendFolder(name);
            else
                next.FileName(name);
        } catch (XException const&) {
            continue;  // a name too long for a path
        }
        entry = next;
        if (attributes != nullptr)
            *attributes = data.dwFileAttributes;
        return true;
    }
    Close();
    return false;
}

void XFileIterate::ForEachEntry(std::function<void(XFileSpec const&)> const& visit)
{
    XFileSpec entry;
    for (bool more = First(entry, nullptr); more; more = Next(entry, nullptr))
        visit(entry);
}
