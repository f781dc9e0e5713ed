// The handheld build of XFileSpec: absolute paths of at most 260 characters
// with "\" separators, over the device's file calls. Below the root of the
// installed file layer, existence is the layer's answer. The path logic
// shared with the desktop build is in libraries/xcommon/xfilespecportable.cpp.

#include "xfilespec.h"

#include <cstring>
#include <string>

#include "iprogress.h"
#include "wce.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xfile.h"

namespace {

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
    if (text.size() > 1 && text.back() == XFileSpec::kSeparator)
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
// The path rules of this build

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

// ---------------------------------------------------------------------------
// The clock and names

void XFileSpec::LocalNow(std::tm& local)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    local = std::tm();
    local.tm_year = now.wYear - 1900;
    local.tm_mon = now.wMonth - 1;
    local.tm_mday = now.wDay;
    local.tm_hour = now.wHour;
    local.tm_min = now.wMinute;
    local.tm_sec = now.wSecond;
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

// ---------------------------------------------------------------------------
// Files and folders on the device

bool XFileSpec::ExistsOnSystem() const
{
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
