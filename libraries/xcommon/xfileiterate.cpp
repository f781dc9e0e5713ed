// The desktop build of XFileIterate: the folder's entries read at First
// through XPosixFiles, sorted by name. The rest is in
// xfileiterateportable.cpp.

#include "xfileiterate.h"

#include <cerrno>

#include "xexception.h"
#include "xposixfiles.h"

XFileIterate::XFileIterate(XFileSpec const& folder, XString const& mask, uint32_t flags)
    : m_folder(folder), m_filter(mask), m_flags(flags), m_matchAll(false), m_open(false), m_index(0)
{
    // The filter is what follows the dot: "*.QDE" leaves "QDE", "*.*" leaves "*", and "*." leaves
    // an empty filter. A mask without a dot is kept whole.
    char const* dot = mask.StrChr('.');
    if (dot != nullptr)
        m_filter = XString(dot + 1);
    m_matchAll = m_filter == "*";
}

void XFileIterate::Close()
{
    m_open = false;
    m_names.clear();
    m_index = 0;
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
    // The folder is read only while no listing is open. Running off the end closes the listing, so
    // a further Next reads the folder again and starts over.
    if (!m_open) {
        m_index = 0;
        m_names.clear();
        XPosixFiles::Kind kind = XPosixFiles::KindOf(m_folder.Path(), true);
        if (kind == XPosixFiles::kMissing)
            XException::ThrowFHelper(ENOENT, "ToFSRef:FSPathMakeRef error %s", m_folder.Path());
        std::vector<XPosixFiles::Entry> entries;
        // An unreadable folder gives the same false as an empty one; only a missing folder throws.
        if (XPosixFiles::List(m_folder.Path(), entries) != 0)
            return false;
        // Nothing here sorts: the names keep the order List gave them, and the slash is added
        // afterwards.
        for (XPosixFiles::Entry const& e : entries)
            m_names.push_back(e.folder ? e.name + "/" : e.name);
        m_open = true;
    }
    XFileSpec base(m_folder);
    base.AppendFolderSeparator();
    while (m_index < m_names.size()) {
        // The index moves on before any continue below, so a skipped name is not tried again.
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
        // Assigned only on a match, so the caller's entry stays untouched when false is returned.
        entry = candidate;
        return true;
    }
    Close();
    return false;
}

void XFileIterate::ForEachEntry(std::function<void(XFileSpec const&)> const& visit)
{
    // The copy carries no names, so First reads the folder anew and the sums reflect its present
    // contents.
    XFileIterate it(*this);
    XFileSpec entry;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr))
        visit(entry);
}
