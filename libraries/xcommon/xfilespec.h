// XFileSpec: names a file or a folder by its full path and carries the
// operations done on whole files and folders (existence, creation, deletion,
// copying, renaming, sizes, time stamps, special folders, launching a
// program). A value type: copying a spec copies the path.
//
// Invariants:
//  1. The path holds at most kMaxPath (512; 260 on the handheld) characters.
//     Every operation that would make it longer throws XException and leaves
//     the spec unchanged.
//  2. A folder's path ends with "/" ("\" on the handheld); a file's path ends
//     with its name. The empty path is the null spec.
//  3. The file name pointer points into this spec's own path (or is null for
//     a folder or the null spec), so copying recomputes it.
//
// Texts returned as char const* (Path, FileName, FileExt, PathBeyondRoot-
// Folder) point into the spec and stay valid until the spec changes.
// Operations on disk go through XPosixFiles; when a file layer is installed
// in XFile, existence below the layer's root is answered by the layer.
//
// The path text logic, the same in both builds but for kMaxPath and the
// separators, lives in xfilespecportable.cpp; xfilespec.cpp (desktop) and
// the handheld's xfilespec.cpp hold what touches the system.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "xstring.h"

class IProgress;
class XDateTime;
class XVector;

class XFileSpec {
public:
#ifdef X_HANDHELD
    // The handheld's paths: at most 260 characters, "\" separators; a "/"
    // in a path text is taken as one.
    enum { kMaxPath = 260 };
    static constexpr char kSeparator = '\\';
    static constexpr char kTextSeparator = '/';
#else
    // A ":" in a path text is taken as a "/".
    enum { kMaxPath = 512 };
    static constexpr char kSeparator = '/';
    static constexpr char kTextSeparator = ':';
#endif
    enum : uint32_t { kAnyCode = 0x3F3F3F3F };  // '????'

    // Special-folder lookup, as the callers name it.
    enum : int16_t { kUserDomain = -32763 };
    enum : uint32_t {
        kPreferencesFolderType = 0x70726566,  // 'pref'
        kDesktopFolderType = 0x6465736B,      // 'desk'
        kAppSupportFolderType = 0x61737570,   // 'asup'
        kDocumentsFolderType = 0x646F6373     // 'docs'
    };

    XFileSpec();
    explicit XFileSpec(uint32_t type, uint32_t creator = kAnyCode);
    XFileSpec(char const* path, uint32_t type = kAnyCode, uint32_t creator = kAnyCode);
    XFileSpec(XFileSpec const& other, uint32_t type, uint32_t creator);
    XFileSpec(XFileSpec const& other);
    XFileSpec& operator=(XFileSpec const& other);
    // Paths compared case-insensitively (ASCII).
    bool operator==(XFileSpec const& other) const;
    bool operator!=(XFileSpec const& other) const { return !(*this == other); }

    // --- The path text -------------------------------------------------
    char const* Path() const { return m_path; }
    // Sets the whole path; ":" becomes "/". Throws for a text that begins
    // with "." ("No support for relative paths: %s") or is too long; the
    // spec is unchanged then. A null text gives the null spec.
    void Path(char const* text);
    void MakeNull();
    bool IsNull() const { return m_path[0] == 0; }
    bool IsFolder() const { return m_path[0] != 0 && m_fileName == nullptr; }
    uint32_t FileType() const { return m_type; }
    uint32_t Creator() const { return m_creator; }

    // The file name, or null for a folder or the null spec.
    char const* FileName() const { return m_fileName; }
    // Replaces or appends the file name; a null name leaves the folder.
    void FileName(char const* name);
    void FileName(XString const& name) { FileName(name.Get()); }
    void AppendFolder(char const* name);
    void AppendFolder(XString const& name) { AppendFolder(name.Get()); }
    void AppendFolderSeparator();

    // Drops the last path component; false when none is left (see .cpp).
    bool ParentFolder();
    XFileSpec Folder() const;
    XString FolderName() const;

    XString FileNameNoExt() const;
    // Text after the last "." of the file name, or null.
    char const* FileExt() const;
    char const* InternalFileExt() const { return FileExt(); }
    void FileExt(char const* ext);
    bool HasExt(char const* ext) const;

    bool HasRootFolder(XFileSpec const& root) const;
    char const* PathBeyondRootFolder(XFileSpec const& root) const;

    // A new name for the same file with the current local date and time in
    // it (see .cpp); the spec itself is unchanged.
    XString FileNameAddTimeStamp() const;

    static bool IsRelativePath(char const* text);
    static bool PathIsFolder(char const* path);
    static bool NameCharsValid(char const* name);
    static void ForceValidNameChars(char* name, char replacement);
    // Deletes every XFileSpec held by the vector and empties it.
    static void DeleteArray(XVector& vector);

    // --- Files and folders on disk ------------------------------------
    bool Exists() const;
    void Create();
    void Delete(IProgress* progress = nullptr);
    void DeleteFolderContents(IProgress* progress = nullptr);
    void DeleteFolderFiles(IProgress* progress = nullptr, char const* mask = nullptr);
    void CopyTo(XFileSpec const& destination) const;
    void MoveToFolder(XFileSpec const& folder);
    void FolderCopy(XFileSpec const& destination, bool recurse, char const* mask,
                    IProgress* progress, bool verify) const;
    void Rename(char const* name);

    bool Locked() const;
    bool IsUTF16() const;
    // Change stamp: the date part holds the local seconds since 1904 of the
    // file's last content change (a seconds count, not a day number), the
    // time part 0; null when the path does not resolve. Only to be stored
    // and compared.
    XDateTime Modified() const;
    void FileSize(uint32_t& low, uint32_t& high) const;
    uint32_t FileSize() const;
    void FolderSize(uint32_t& low, uint32_t& high, bool recurse = true, char const* mask = nullptr,
                    IProgress* progress = nullptr) const;
    uint32_t FolderFileCount(bool recurse = true, char const* mask = nullptr) const;
    bool IsEmptyFolder() const;

    // --- Special folders and the program ------------------------------
    void MacToSpecialFolder(int16_t domain, uint32_t folderType);
    void PrefsPath();
    void DesktopPath();
    void AppDataPath(char const* subFolder = nullptr);
    void AppName();
    void AppPath();
    void RelativePath(char const* text, XFileSpec const* base = nullptr);
    void WorkingFolder() {}

    XFileSpec VolumeSpec() const;
    // Moves the part of the path beyond its volume root onto another
    // volume's root folder (XVolume::Spec()).
    void ChangeVolume(XFileSpec const& volumeRoot);

    // Starts this program as a new process without waiting for it. The
    // argument text is split on spaces outside double quotes (see .cpp);
    // the program gets an empty environment and no shell is involved.
    void Run(char const* arguments, void* unused = nullptr) const;
    void Run(void* unused = nullptr) const { Run(static_cast<char const*>(nullptr), unused); }
    void RunWith(XFileSpec const& document, void* unused = nullptr) const;
    bool CreateShortcut(XFileSpec const& shortcut) { (void)shortcut; return false; }
    void DeleteShortcut(XFileSpec const& shortcut);

    // The argument vector Run passes: element 0 is the program's path,
    // then the arguments split from the text.
    static void SplitArguments(char const* program, char const* arguments,
                               std::vector<std::string>& argv);

private:
    // Existence on the system itself, for a spec with a path.
    bool ExistsOnSystem() const;
    // The local date and time now (FileNameAddTimeStamp).
    static void LocalNow(std::tm& local);
    void SetPath(char const* text, uint32_t length);
    void FindFileName();
    [[noreturn]] void ThrowTooLong(uint32_t length) const;

    char m_path[kMaxPath + 4];
    char* m_fileName;
    uint32_t m_type;
    uint32_t m_creator;
};
