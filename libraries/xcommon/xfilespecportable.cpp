// XFileSpec's path text and the operations built on other operations, the
// same in the desktop and the handheld build but for kMaxPath and the
// separators (xfilespec.h). Each build's xfilespec.cpp holds what asks the
// system, and the few path rules that differ between the builds (Path's
// checks, FileName's room, ParentFolder and Folder).

#include "xfilespec.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "iprogress.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xfile.h"
#include "xfileiterate.h"
#include "xvector.h"

namespace {

char UpperASCII(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualCI(char const* a, char const* b)
{
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (UpperASCII(*a) != UpperASCII(*b))
            return false;
    return *a == *b;
}

bool StartsWithCI(char const* text, char const* prefix)
{
    for (; *prefix != 0; ++text, ++prefix)
        if (*text == 0 || UpperASCII(*text) != UpperASCII(*prefix))
            return false;
    return true;
}

uint32_t Len(char const* text)
{
    return text != nullptr ? static_cast<uint32_t>(strlen(text)) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and the path text

XFileSpec::XFileSpec() : m_fileName(nullptr), m_type(kAnyCode), m_creator(kAnyCode)
{
    m_path[0] = 0;
}

XFileSpec::XFileSpec(uint32_t type, uint32_t creator) : m_fileName(nullptr), m_type(type), m_creator(creator)
{
    m_path[0] = 0;
}

XFileSpec::XFileSpec(char const* path, uint32_t type, uint32_t creator)
    : m_fileName(nullptr), m_type(type), m_creator(creator)
{
    m_path[0] = 0;
    Path(path);
}

XFileSpec::XFileSpec(XFileSpec const& other, uint32_t type, uint32_t creator)
    : m_fileName(nullptr), m_type(type), m_creator(creator)
{
    SetPath(other.m_path, Len(other.m_path));
}

XFileSpec::XFileSpec(XFileSpec const& other)
    : m_fileName(nullptr), m_type(other.m_type), m_creator(other.m_creator)
{
    SetPath(other.m_path, Len(other.m_path));
}

XFileSpec& XFileSpec::operator=(XFileSpec const& other)
{
    if (this != &other) {
        SetPath(other.m_path, Len(other.m_path));
        m_type = other.m_type;
        m_creator = other.m_creator;
    }
    return *this;
}

bool XFileSpec::operator==(XFileSpec const& other) const
{
    return EqualCI(m_path, other.m_path);
}

void XFileSpec::ThrowTooLong(uint32_t length) const
{
    XException::ThrowFHelper(0, "Path length (%u) would exceed maximum %u.", length, static_cast<unsigned>(kMaxPath));
}

// Copies text (length known to be at most kMaxPath; it may point into this
// spec's own path), turns every kTextSeparator into kSeparator and finds the
// file name.
void XFileSpec::SetPath(char const* text, uint32_t length)
{
    memmove(m_path, text, length);
    m_path[length] = 0;
    for (char* p = m_path; *p != 0; ++p)
        if (*p == kTextSeparator)
            *p = kSeparator;
    FindFileName();
}

// The file name begins after the last separator (the whole path when there
// is none); an empty one makes the spec a folder.
void XFileSpec::FindFileName()
{
    char* slash = strrchr(m_path, kSeparator);
    char* name = slash != nullptr ? slash + 1 : m_path;
    m_fileName = *name != 0 ? name : nullptr;
}

void XFileSpec::MakeNull()
{
    m_path[0] = 0;
    m_fileName = nullptr;
}

void XFileSpec::AppendFolder(char const* name)
{
    XFileSpec before(*this);
    try {
        FileName(name);
        AppendFolderSeparator();
    } catch (...) {
        *this = before;
        throw;
    }
}

void XFileSpec::AppendFolderSeparator()
{
    uint32_t n = Len(m_path);
    if (n > 0 && m_path[n - 1] == kSeparator)
        return;
    if (n + 1 > kMaxPath)
        ThrowTooLong(n + 1);
    m_path[n] = kSeparator;
    m_path[n + 1] = 0;
    m_fileName = nullptr;
}

XString XFileSpec::FolderName() const
{
    if (strchr(m_path, kSeparator) == nullptr)
        return XString();
    std::string folder(m_path, m_fileName != nullptr ? m_fileName - m_path : Len(m_path));
    if (!folder.empty() && folder.back() == kSeparator)
        folder.pop_back();
    size_t slash = folder.rfind(kSeparator);
    if (slash != std::string::npos)
        folder = folder.substr(slash + 1);
    return XString(folder.c_str());
}

XString XFileSpec::FileNameNoExt() const
{
    if (m_fileName == nullptr)
        return XString();
    char const* dot = strrchr(m_fileName, '.');
    if (dot == nullptr)
        return XString(m_fileName);
    return XString(m_fileName, static_cast<uint32_t>(dot - m_fileName));
}

char const* XFileSpec::FileExt() const
{
    if (m_fileName == nullptr)
        return nullptr;
    char const* dot = strrchr(m_fileName, '.');
    return dot != nullptr ? dot + 1 : nullptr;
}

void XFileSpec::FileExt(char const* ext)
{
    std::string e(ext != nullptr ? ext : "");
    if (!e.empty() && e[0] == '.')
        e.erase(0, 1);
    char const* current = FileExt();
    std::string result = current != nullptr ? std::string(m_path, current - m_path) : std::string(m_path) + ".";
    result += e;
    if (result.size() > kMaxPath)
        ThrowTooLong(static_cast<uint32_t>(result.size()));
    SetPath(result.c_str(), static_cast<uint32_t>(result.size()));
}

bool XFileSpec::HasExt(char const* ext) const
{
    char const* mine = FileExt();
    bool mineEmpty = mine == nullptr || *mine == 0;
    bool argEmpty = ext == nullptr || *ext == 0;
    if (mineEmpty || argEmpty)
        return mineEmpty && argEmpty;
    return EqualCI(mine, ext);
}

bool XFileSpec::HasRootFolder(XFileSpec const& root) const
{
    return StartsWithCI(m_path, root.m_path);
}

char const* XFileSpec::PathBeyondRootFolder(XFileSpec const& root) const
{
    if (!HasRootFolder(root))
        return "";
    return m_path + Len(root.m_path);
}

// 'ConnectRunLog.txt.noindex' becomes 'ConnectRunLog_20101206145007.txt.noindex'
// (the local date and time); an earlier stamp of the same month
// ("_YYYYMM...") is replaced, not kept.
XString XFileSpec::FileNameAddTimeStamp() const
{
    std::string name(m_fileName != nullptr ? m_fileName : "");
    std::string noindex;
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && EqualCI(name.c_str() + dot, ".noindex")) {
        noindex = name.substr(dot);
        name.erase(dot);
    }
    std::string ext;
    dot = name.rfind('.');
    if (dot != std::string::npos) {
        ext = name.substr(dot);
        name.erase(dot);
    }
    std::tm local;
    LocalNow(local);
    char month[32];
    snprintf(month, sizeof month, "_%04d%02d", local.tm_year + 1900, local.tm_mon + 1);
    size_t old = name.find(month);
    if (old != std::string::npos)
        name.erase(old);
    char stamp[64];
    snprintf(stamp, sizeof stamp, "_%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    name += stamp;
    name += ext;
    name += noindex;
    return XString(name.c_str());
}

bool XFileSpec::IsRelativePath(char const* text)
{
    return text != nullptr && text[0] == '.';
}

void XFileSpec::DeleteArray(XVector& vector)
{
    for (uint32_t i = 0; i < vector.Count(); ++i)
        delete static_cast<XFileSpec*>(vector.Get(i));
    vector.RemoveAll();
}

// ---------------------------------------------------------------------------
// Files and folders, through the operations that ask the system

bool XFileSpec::Exists() const
{
    IFileLayer* layer = XFile::FileLayer();
    if (layer != nullptr && HasRootFolder(layer->RootFolder()))
        return layer->Exists(*this);
    if (m_path[0] == 0)
        return false;
    return ExistsOnSystem();
}

void XFileSpec::DeleteFolderContents(IProgress* progress)
{
    Delete(progress);
    Create();
}

// The desktop listing holds the sub-folders too (they are deleted with the
// files); the handheld's lists them only with flag 0x10, so there only the
// files go.
void XFileSpec::DeleteFolderFiles(IProgress* progress, char const* mask)
{
    XFileIterate it(*this, XString(mask != nullptr ? mask : "*.*"), 0);
    XFileSpec entry;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr)) {
        entry.Delete(progress);
        if (progress != nullptr)
            progress->Inc(1);
    }
}

bool XFileSpec::IsUTF16() const
{
    if (m_fileName == nullptr)
        return false;
    try {
        XFile file;
        file.Open(*this, 1, false);
        unsigned char mark[2] = {0, 0};
        uint32_t count = 2;
        if (file.Size() >= 2)
            file.Read(mark, count);
        file.Close();
        return count == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
    } catch (XException const&) {
        return false;
    }
}

uint32_t XFileSpec::FileSize() const
{
    uint32_t low = 0, high = 0;
    FileSize(low, high);
    return high != 0 ? 0xFFFFFFFFu : low;
}

bool XFileSpec::IsEmptyFolder() const
{
    if (m_fileName != nullptr)
        return false;
    if (!Exists())
        return true;
    XFileIterate it(*this, XString("*.*"), 0x10);
    XFileSpec entry;
    return !it.First(entry, nullptr);
}

// ---------------------------------------------------------------------------
// The program

void XFileSpec::AppPath()
{
    AppName();
    FileName(nullptr);
}
