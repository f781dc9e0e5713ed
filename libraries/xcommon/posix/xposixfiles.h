// XPosixFiles: the small layer under XFileSpec and XFileIterate that talks to
// the operating system (POSIX calls and std::filesystem). Every function
// returns 0 on success or the C library's error number; nothing here throws,
// the calling file-spec operations turn a non-zero status into an XException.
//
// Paths are plain NUL-terminated texts; a trailing "/" is allowed and ignored
// where the function works on the item itself (so a folder spec and the same
// path without its separator name the same item).
//
// Symbolic links are never followed when deleting, listing or copying a
// folder tree: a link is treated as a file of its own (it is unlinked, listed
// as a file and copied as a link), so nothing outside the tree is touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class XPosixFiles {
public:
    enum Kind { kMissing = 0, kFile = 1, kFolder = 2, kLink = 3 };

    // What the path names. With follow, a link reports what it points to
    // (kMissing for a dangling link); without, a link reports kLink.
    static Kind KindOf(char const* path, bool follow);

    // Content-modification time as a count of seconds since 1 January 1904
    // in local time (low 32 bits).
    static int ModTime1904(char const* path, uint32_t& seconds);

    // Size of a file's data as two 32-bit halves; 0 for a folder.
    static int Size(char const* path, uint32_t& low, uint32_t& high);

    // Creates an empty file when none exists (an existing one is left as it
    // is). The folder that holds it must exist.
    static int CreateFile(char const* path);
    // Creates one folder; its parent must exist. An existing folder is fine.
    static int CreateFolder(char const* path);

    // Removes the item: a file or a link is unlinked (never what the link
    // points to), a folder is removed with everything in it.
    static int Delete(char const* path);

    // Copies a file, replacing an item of the same name at the destination.
    // A link given as source is recreated as a link when keepLinks is set,
    // and otherwise copied as the file it points to.
    static int Copy(char const* from, char const* to, bool keepLinks);

    // Renames (moves) an item on the same volume.
    static int Rename(char const* from, char const* to);

    // The entries of a folder (not "." and ".."), sorted by name in byte
    // order so that every listing of the same folder has the same order.
    // A folder entry is a real folder; a link is never marked as a folder.
    struct Entry {
        std::string name;
        bool folder;
    };
    static int List(char const* folder, std::vector<Entry>& entries);

    // Puts the folder's own files (not its sub-folders, not through links)
    // and then the folder itself on disk: one fsync each. The first error
    // is returned after every file was tried.
    static int SyncFolder(char const* folder);
    // Puts one file or folder on disk (fsync), never through a link.
    static int Sync(char const* path);

    // Whether the file cannot be written: its volume is mounted read-only,
    // it is marked immutable, or it has no write permission for us.
    static int Locked(char const* path, bool& locked);

private:
    static std::string Bare(char const* path);
};
