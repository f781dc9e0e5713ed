/*
 * Lists a folder once and answers name lookups from memory by binary search. List sorts the names
 * by bytes and builds a second order of positions by upper-cased name; Find tries the first, then
 * the second. Both searches depend on the orders List made, and before it has run nothing is
 * found.
 */
#include "qvpicfolder.h"

#include <algorithm>
#include <cstring>

#include "xfileiterate.h"
#include "xstrutil.h"

namespace {

// Orders two names by their ASCII upper-case forms, bytes unsigned.
int CompareFolded(char const* a, char const* b)
{
    // The casts keep bytes above 0x7F positive. A shorter name comes first, as its ending zero is
    // the smallest value: "IMG" against "img1" gives 0 - 49.
    for (;; ++a, ++b) {
        int ca = static_cast<unsigned char>(XToUpper(static_cast<unsigned char>(*a)));
        int cb = static_cast<unsigned char>(XToUpper(static_cast<unsigned char>(*b)));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

}  // namespace

void QVPicFolder::Clear()
{
    m_names.clear();
    m_folded.clear();
}

void QVPicFolder::List(XFileSpec const& folder)
{
    Clear();
    if (folder.IsNull() || !folder.Exists())
        return;
    XFileSpec base(folder);
    base.AppendFolderSeparator();
    XFileIterate it(base, XString("*.*"), 0);
    XFileSpec entry;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr))
        if (entry.FileName() != nullptr)
            m_names.emplace_back(entry.FileName());
    std::sort(m_names.begin(), m_names.end());
    m_folded.resize(m_names.size());
    for (uint32_t i = 0; i < m_folded.size(); ++i)
        m_folded[i] = i;
    // Being stable, the sort keeps names that fold alike in byte order, so Find asked for "a.JPG"
    // lands on "A.jpg" before "a.jpg".
    std::stable_sort(m_folded.begin(), m_folded.end(), [this](uint32_t a, uint32_t b) {
        return CompareFolded(m_names[a].c_str(), m_names[b].c_str()) < 0;
    });
}

char const* QVPicFolder::Find(char const* name) const
{
    auto exact = std::lower_bound(m_names.begin(), m_names.end(), name,
                                  [](std::string const& a, char const* b) { return a.compare(b) < 0; });
    if (exact != m_names.end() && exact->compare(name) == 0)
        return exact->c_str();
    auto folded = std::lower_bound(m_folded.begin(), m_folded.end(), name, [this](uint32_t a, char const* b) {
        return CompareFolded(m_names[a].c_str(), b) < 0;
    });
    if (folded != m_folded.end() && CompareFolded(m_names[*folded].c_str(), name) == 0)
        return m_names[*folded].c_str();
    return nullptr;
}
