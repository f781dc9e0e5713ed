// The handheld build of XFileSpec: absolute paths of at most 260 characters
// with "\" separators, over the device's file calls. Below the root of the
// installed file layer, existence is the layer's answer.

#include "xfilespec.h"

#include <cstring>
#include <string>

#include "iprogress.h"
#include "wce.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xfile.h"
#include "xfileiterate.h"
#include "xvector.h"

namespace {

constexpr char kSeparator = '\\';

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

// A path as the system calls take it (at most 260 characters, so it fits).
struct WidePath {
    explicit WidePath(char const* path) { XStrToWChar(text, path, MAX_PATH + 1); }
    explicit WidePath(std::string const& path) : WidePath(path.c_str()) {}
    WCHAR text[MAX_PATH + 1];
};

// The path without a folder's trailing "\" (the root stays "\").
std::string WithoutSeparator(char const* path)
{
    std::string text(path);
    if (text.size() > 1 && text.back() == kSeparator)
        text.pop_back();
    return text;
}

bool FolderExists(char const* path)
{
    DWORD attributes = GetFileAttributes(WidePath(WithoutSeparator(path)).text);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_BAD_NETPATH;  // the root of some cards
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(char const* path)
{
    HANDLE file = CreateFile(WidePath(path).text, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// The first entry that a search for the path finds; false when none.
bool FindEntry(char const* path, WIN32_FIND_DATA& data)
{
    HANDLE search = FindFirstFile(WidePath(WithoutSeparator(path)).text, &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

void CreateFolderChain(XFileSpec const& folder, char const* asked)
{
    if (folder.Exists())
        return;
    XFileSpec parent(folder);
    if (!parent.ParentFolder() || Len(parent.Path()) <= 1)
        XException::ThrowFHelper(0, "Error creating folder, volume does not exist: %s", asked);
    CreateFolderChain(parent, asked);
    CreateDirectory(WidePath(WithoutSeparator(folder.Path())).text, nullptr);  // a failure shows in later use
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

// Copies text (at most kMaxPath characters; it may point into this spec's own
// path), turns "/" into "\" and finds the file name.
void XFileSpec::SetPath(char const* text, uint32_t length)
{
    memmove(m_path, text, length);
    m_path[length] = 0;
    for (char* p = m_path; *p != 0; ++p)
        if (*p == '/')
            *p = kSeparator;
    FindFileName();
}

// The file name begins after the last "\" (the whole path when there is
// none); an empty one makes the spec a folder.
void XFileSpec::FindFileName()
{
    char* slash = strrchr(m_path, kSeparator);
    char* name = slash != nullptr ? slash + 1 : m_path;
    m_fileName = *name != 0 ? name : nullptr;
}

void XFileSpec::Path(char const* text)
{
    if (text == nullptr) {
        MakeNull();
        return;
    }
    if (text[0] == '.')
        XException::ThrowFHelper(0, "No support for relative paths: %s", text);
    uint32_t length = Len(text);
    if (length > kMaxPath)
        ThrowTooLong(length);
    SetPath(text, length);
}

void XFileSpec::MakeNull()
{
    m_path[0] = 0;
    m_fileName = nullptr;
}

// The name may take kMaxPath - (k + 1) characters, k being the last "\" (or
// the path's length when it has none, since a "\" is added first).
void XFileSpec::FileName(char const* name)
{
    std::string copy(name != nullptr ? name : "");  // name may point into m_path
    uint32_t nameLength = static_cast<uint32_t>(copy.size());
    char* slash = strrchr(m_path, kSeparator);
    uint32_t k = slash != nullptr ? static_cast<uint32_t>(slash - m_path) : Len(m_path);
    uint32_t room = k + 1 > kMaxPath ? 0 : kMaxPath - (k + 1);
    if (nameLength > room)
        XException::ThrowFHelper(0, "Appended length (%u) would make path length exceed maximum %u.", nameLength,
                                 room);
    m_path[k] = kSeparator;
    memcpy(m_path + k + 1, copy.c_str(), nameLength + 1);
    FindFileName();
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

// A file's spec becomes its folder; a folder's the folder above it. The root
// "\" (or a path without a "\" left) becomes the null spec and the result is
// false.
bool XFileSpec::ParentFolder()
{
    if (m_fileName != nullptr) {
        *m_fileName = 0;
        m_fileName = nullptr;
        return m_path[0] != 0;
    }
    uint32_t n = Len(m_path);
    if (n <= 1) {
        MakeNull();
        return false;
    }
    m_path[n - 1] = 0;
    char* slash = strrchr(m_path, kSeparator);
    if (slash == nullptr) {
        MakeNull();
        return false;
    }
    slash[1] = 0;
    return true;
}

XFileSpec XFileSpec::Folder() const
{
    XFileSpec folder(*this);
    folder.ParentFolder();
    return folder;
}

XString XFileSpec::FolderName() const
{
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

// "name_YYYYMMDDHHNNSS.ext" from the local time, replacing a stamp of this
// month already in the name; a ".noindex" ending stays last.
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
    SYSTEMTIME now;
    GetLocalTime(&now);
    char month[32];
    snprintf(month, sizeof month, "_%04u%02u", unsigned(now.wYear), unsigned(now.wMonth));
    size_t old = name.find(month);
    if (old != std::string::npos)
        name.erase(old);
    char stamp[64];
    snprintf(stamp, sizeof stamp, "_%04u%02u%02u%02u%02u%02u", unsigned(now.wYear), unsigned(now.wMonth),
             unsigned(now.wDay), unsigned(now.wHour), unsigned(now.wMinute), unsigned(now.wSecond));
    name += stamp;
    name += ext;
    name += noindex;
    return XString(name.c_str());
}

bool XFileSpec::IsRelativePath(char const* text)
{
    return text != nullptr && text[0] == '.';
}

bool XFileSpec::PathIsFolder(char const* path)
{
    DWORD attributes = GetFileAttributes(WidePath(WithoutSeparator(path)).text);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace {

constexpr char kInvalidNameChars[] = "\\/:*?\"<>|";

}  // namespace

bool XFileSpec::NameCharsValid(char const* name)
{
    for (char const* p = name != nullptr ? name : ""; *p != 0; ++p)
        if (strchr(kInvalidNameChars, *p) != nullptr)
            return false;
    return true;
}

void XFileSpec::ForceValidNameChars(char* name, char replacement)
{
    for (char* p = name; p != nullptr && *p != 0; ++p)
        if (strchr(kInvalidNameChars, *p) != nullptr)
            *p = replacement;
}

void XFileSpec::DeleteArray(XVector& vector)
{
    for (uint32_t i = 0; i < vector.Count(); ++i)
        delete static_cast<XFileSpec*>(vector.Get(i));
    vector.RemoveAll();
}

// ---------------------------------------------------------------------------
// Files and folders on the device

bool XFileSpec::Exists() const
{
    IFileLayer* layer = XFile::FileLayer();
    if (layer != nullptr && HasRootFolder(layer->RootFolder()))
        return layer->Exists(*this);
    if (m_path[0] == 0)
        return false;
    return m_fileName != nullptr ? FileExists(m_path) : FolderExists(m_path);
}

// A folder is made with every missing folder above it, down from its volume.
// A missing top-level folder is a missing volume (a card that is not there):
// it is never made, and the error names the folder asked for.
void XFileSpec::Create()
{
    if (m_fileName == nullptr) {
        CreateFolderChain(*this, m_path);
        return;
    }
    if (Exists())
        return;
    // A file's folder must exist (XFile::Open makes it).
    HANDLE file = CreateFile(WidePath(m_path).text, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    if (file == INVALID_HANDLE_VALUE)
        XException::ThrowFHelper(int(GetLastError()), "Error creating spec: %s", m_path);
    CloseHandle(file);
}

// A folder is emptied first: each file is deleted and counted on the
// progress, each sub-folder deleted the same way.
void XFileSpec::Delete(IProgress* progress)
{
    if (!Exists())
        return;
    if (m_fileName != nullptr) {
        WidePath path(m_path);
        SetFileAttributes(path.text, FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFile(path.text))
            XException::ThrowFHelper(int(GetLastError()), "Could not delete spec: %s", m_path);
        return;
    }
    std::string mask(m_path);
    mask += "*.*";
    if (mask.size() <= kMaxPath) {
        WIN32_FIND_DATA data;
        HANDLE search = FindFirstFile(WidePath(mask).text, &data);
        for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFile(search, &data) != FALSE) {
            XString name;
            name.WCharToWin(data.cFileName);
            if (name == "." || name == "..")
                continue;
            XFileSpec entry(*this);
            bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            try {
                if (folder)
                    entry.AppendFolder(name);
                else
                    entry.FileName(name);
            } catch (XException const&) {
                continue;  // a name too long for a path: the folder's removal fails
            }
            entry.Delete(progress);
            if (!folder && progress != nullptr)
                progress->Inc(1);
        }
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }
    RemoveDirectory(WidePath(WithoutSeparator(m_path)).text);
}

void XFileSpec::DeleteFolderContents(IProgress* progress)
{
    Delete(progress);
    Create();
}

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

// The last-write time as the device keeps it (local time); null when the
// path names nothing.
XDateTime XFileSpec::Modified() const
{
    WIN32_FIND_DATA data;
    SYSTEMTIME time;
    if (m_path[0] == 0 || !FindEntry(m_path, data) || !FileTimeToSystemTime(&data.ftLastWriteTime, &time))
        return XDateTime();
    XDateTime result;
    result.FromTimeTMStruct(&time);
    return result;
}

void XFileSpec::FileSize(uint32_t& low, uint32_t& high) const
{
    low = high = 0;
    if (m_fileName == nullptr || !Exists())
        return;
    IFileLayer* layer = XFile::FileLayer();
    if (layer != nullptr && HasRootFolder(layer->RootFolder())) {
        XFile file;
        file.Open(*this, 1, false);
        low = file.Size();
        return;
    }
    WIN32_FIND_DATA data;
    if (FindEntry(m_path, data)) {
        low = data.nFileSizeLow;
        high = data.nFileSizeHigh;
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

void XFileSpec::AppName()
{
    WCHAR path[MAX_PATH + 1];
    DWORD n = GetModuleFileName(nullptr, path, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH)
        XException::ThrowFHelper(int(GetLastError()), "AppName error");
    XString text;
    text.WCharToWin(path, int32_t(n));
    Path(text.Get());
}

void XFileSpec::AppPath()
{
    AppName();
    FileName(nullptr);
}

// The root folder of the path's volume: the path up to its second "\".
XFileSpec XFileSpec::VolumeSpec() const
{
    char const* second = m_path[0] != 0 ? strchr(m_path + 1, kSeparator) : nullptr;
    std::string root(m_path, second != nullptr ? second - m_path : Len(m_path));
    XFileSpec volume;
    if (!root.empty()) {
        root += kSeparator;
        volume.SetPath(root.c_str(), static_cast<uint32_t>(root.size()));
    }
    return volume;
}
