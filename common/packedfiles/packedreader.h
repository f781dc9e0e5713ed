// PackedReader: serves the files of a packed folder in place. Constructed on
// the folder, it opens the FILE table for reading with its PATH index and
// installs itself as XFile's file layer, so that every read-only open of a
// file below the folder is answered from the archives. Lookups ignore case.
//
// Only one reader is installed at a time: Start stops the installed one
// before it creates the next, Stop deletes it and removes the layer.
// Handles returned by Open are PackedFile records owned by the reader until
// Close; the reader owns the archives it opened.
#pragma once

#include <cstdint>

#include "ifilelayer.h"
#include "xfilespec.h"
#include "xstring.h"
#include "xvector.h"

class PackedDB;
class PackedFile;

class PackedReader : public IFileLayer {
public:
    explicit PackedReader(XFileSpec const& folder);
    ~PackedReader() override;
    PackedReader(PackedReader const&) = delete;
    PackedReader& operator=(PackedReader const&) = delete;

    // The packed folder.
    XFileSpec RootFolder() const override;
    // A file: whether it has a record. A folder: true for the root, else
    // whether any record's path begins with the folder's path.
    bool Exists(XFileSpec const& spec) const override;
    // The record of the file with its archive open, position 0; null when
    // the folder holds no such file. Throws XException when the record's
    // bytes lie outside its archive.
    void* Open(XFileSpec const& spec, int mode) override;
    void Close(void* handle) override;
    uint32_t Position(void* handle) override;
    // whence 0: offset; 1: position + offset; 2: Size - offset; other: 0.
    uint32_t Position(void* handle, int32_t offset, int whence) override;
    uint32_t Size(void* handle) override;
    // Reads at most up to the end of the file.
    void Read(void* handle, void* buffer, uint32_t& count) override;

    // spec's path relative to the packed folder, folders separated by '/'.
    XString Path(XFileSpec const& spec) const;

    // Installs a reader for the folder, stopping any installed one first.
    static void Start(XFileSpec const& folder);
    // Deletes the installed reader, if any, and removes the file layer.
    static void Stop();
    // The installed reader, or null.
    static PackedReader* Installed() { return s_installed; }

    PackedDB* GetDatabase() const { return m_db; }
    uint32_t GetArchiveCount() const { return m_archives.Count(); }

private:
    static PackedReader* s_installed;

    PackedDB* m_db;
    XVector m_archives;  // PackedArchive*, by number
};
