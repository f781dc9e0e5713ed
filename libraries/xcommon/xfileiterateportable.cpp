// XFileIterate's copying, its search settings and the sums over a listing,
// the same in the desktop and the handheld build; each build's
// xfileiterate.cpp lists the folder through its system.

#include "xfileiterate.h"

#include "xfile.h"

// The names and the place in them are not copied: a copy starts closed and reads the folder itself
// when first asked for an entry.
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
    // Assigning an object to itself leaves its running listing alone.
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

void XFileIterate::Path(XFileSpec const& folder)
{
    // Names already read belong to the old folder; if they were kept, Next would join them to the
    // new path.
    Close();
    m_folder = folder;
}

void XFileIterate::SearchParams(XFileSpec const& folder, XString const& filter)
{
    Close();
    m_folder = folder;
    m_filter = filter;
}

uint32_t XFileIterate::Count()
{
    uint32_t count = 0;
    ForEachEntry([&count](XFileSpec const&) { ++count; });
    return count;
}

uint32_t XFileIterate::Size()
{
    uint32_t size = 0;
    // The sum is 32 bits wide and wraps past 4 GB.
    ForEachEntry([&size](XFileSpec const& entry) { size += entry.FileSize(); });
    return size;
}

uint32_t XFileIterate::LineCount()
{
    uint32_t lines = 0;
    ForEachEntry([&lines](XFileSpec const& entry) {
        // An entry without a file name, such as a folder, has no lines to count and is not opened.
        if (entry.FileName() == nullptr)
            return;
        XFile file;
        file.Open(entry, XFile::kRead, true);
        // An unterminated last line counts as one, and an empty file adds 0.
        lines += file.CountLines();
        file.Close();
    });
    return lines;
}
