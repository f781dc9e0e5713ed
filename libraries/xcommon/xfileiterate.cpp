#include "xfileiterate.h"

#include <cerrno>

#include "xexception.h"
#include "xfile.h"
#include "xposixfiles.h"

XFileIterate::XFileIterate(XFileSpec const& folder, XString const& mask, uint32_t flags)
    : m_folder(folder), m_filter(mask), m_flags(flags), m_matchAll(false), m_open(false), m_index(0)
{
    char const* dot = mask.StrChr('.');
    if (dot != nullptr)
        m_filter = XString(dot + 1);
    m_matchAll = m_filter == "*";
}

XFileIterate::XFileIterate(XFileIterate const& other)
    : m_folder(other.m_folder),
      m_filter(other.m_filter),
      m_pattern(other.m_pattern),
      m_flags(other.m_flags),
      m_matchAll(other.m_matchAll),
      m_open(false),
      m_index(0)
{
}

XFileIterate& XFileIterate::operator=(XFileIterate const& other)
{
    if (this != &other) {
        Close();
        m_folder = other.m_folder;
        m_filter = other.m_filter;
        m_pattern = other.m_pattern;
        m_flags = other.m_flags;
        m_matchAll = other.m_matchAll;
    }
    return *this;
}

XFileIterate::~XFileIterate()
{
    Close();
}

void XFileIterate::Close()
{
    m_open = false;
    m_names.clear();
    m_index = 0;
}

void XFileIterate::Path(XFileSpec const& folder)
{
    Close();
    m_folder = folder;
}

void XFileIterate::SearchParams(XFileSpec const& folder, XString const& filter)
{
    Close();
    m_folder = folder;
    m_filter = filter;
}

bool XFileIterate::First(XFileSpec& entry, uint32_t*)
{
    m_pattern = XString(m_folder.Path());
    m_pattern += m_filter;
    Close();
    return FindNext(entry);
}

bool XFileIterate::Next(XFileSpec& entry, uint32_t*)
{
    return FindNext(entry);
}

bool XFileIterate::FindNext(XFileSpec& entry)
{
    if (!m_open) {
        m_index = 0;
        m_names.clear();
        XPosixFiles::Kind kind = XPosixFiles::KindOf(m_folder.Path(), true);
        if (kind == XPosixFiles::kMissing)
            XException::ThrowFHelper(ENOENT, "ToFSRef:FSPathMakeRef error %s", m_folder.Path());
        std::vector<XPosixFiles::Entry> entries;
        if (XPosixFiles::List(m_folder.Path(), entries) != 0)
            return false;
        for (XPosixFiles::Entry const& e : entries)
            m_names.push_back(e.folder ? e.name + "/" : e.name);
        m_open = true;
    }
    XFileSpec base(m_folder);
    base.AppendFolderSeparator();
    while (m_index < m_names.size()) {
        std::string const& name = m_names[m_index++];
        XFileSpec candidate(base);
        try {
            if (name.back() == '/')
                candidate.AppendFolder(name.substr(0, name.size() - 1).c_str());
            else
                candidate.FileName(name.c_str());
        } catch (XException const&) {
            continue;  // a path beyond the limit cannot be named
        }
        if (!m_matchAll && !candidate.HasExt(m_filter.Get()))
            continue;
        entry = candidate;
        return true;
    }
    Close();
    return false;
}

uint32_t XFileIterate::Count()
{
    XFileIterate it(*this);
    XFileSpec entry;
    uint32_t count = 0;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr))
        ++count;
    return count;
}

uint32_t XFileIterate::Size()
{
    XFileIterate it(*this);
    XFileSpec entry;
    uint32_t size = 0;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr))
        size += entry.FileSize();
    return size;
}

uint32_t XFileIterate::LineCount()
{
    XFileIterate it(*this);
    XFileSpec entry;
    uint32_t lines = 0;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr)) {
        if (entry.FileName() == nullptr)
            continue;
        XFile file;
        file.Open(entry, XFile::kRead, true);
        lines += file.CountLines();
        file.Close();
    }
    return lines;
}
