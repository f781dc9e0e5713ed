/*
 * Answers XFile's opens, seeks, reads and existence checks from a packed folder. A lookup turns
 * the spec into a path relative to that folder and searches the file table for it; the PackedFile
 * record that Open finds then serves as the handle and carries its archive and position. Open
 * files of one archive share one archive object, which stays in the list until the reader is
 * destroyed, so a successful Open needs one matching Close.
 */
#include "packedreader.h"

#include <memory>

#include "packedarchive.h"
#include "packeddb.h"
#include "packedfile.h"
#include "packedfiletable.h"
#include "packedfilewindow.h"
#include "xexception.h"
#include "xfile.h"

PackedReader* PackedReader::s_installed = nullptr;

namespace {

// The memory budget of the reader's list and index files.
uint32_t const kReaderMemoryBudget = 10000;

// The platform's folder separator, as it appears in specs (a backslash on
// the handheld).
char const kPlatformDivider = XFileSpec::kSeparator;

}  // namespace

PackedReader::PackedReader(XFileSpec const& folder)
    : m_db(new PackedDB(folder, kReaderMemoryBudget)), m_archives(5, PackedArchive::Compare)
{
    try {
        PackedFileTable* table = m_db->GetFileTable();
        table->OpenRead(table->GetPathIndex());
    } catch (...) {
        // The destructor doesn't run for a constructor that throws, so the database is freed here;
        // nothing has been installed yet.
        delete m_db;
        throw;
    }
    XFile::FileLayer(this);
    s_installed = this;
}

PackedReader::~PackedReader()
{
    // The layer goes first, so that XFile sends nothing here while tables and archives are torn
    // down. The checks leave another reader in place if one has been installed since.
    if (XFile::FileLayer() == this)
        XFile::FileLayer(nullptr);
    if (s_installed == this)
        s_installed = nullptr;
    PackedArchive::DeleteAll(m_archives);
    try {
        m_db->CloseAllTables();
    } catch (XException const&) {
        // Closing a table that was only read writes nothing back.
    }
    delete m_db;
}

void PackedReader::Start(XFileSpec const& folder)
{
    Stop();
    new PackedReader(folder);
}

void PackedReader::Stop()
{
    delete s_installed;
    s_installed = nullptr;
    XFile::FileLayer(nullptr);
}

XFileSpec PackedReader::RootFolder() const
{
    return m_db->GetFolder();
}

XString PackedReader::Path(XFileSpec const& spec) const
{
    XString path(spec.PathBeyondRootFolder(m_db->GetFolder()));
    if (kPlatformDivider != PackedDB::kDirDivider)
        path.ReplaceChar(kPlatformDivider, PackedDB::kDirDivider);
    return path;
}

bool PackedReader::Exists(XFileSpec const& spec) const
{
    XString const path = Path(spec);
    PackedFileTable* table = m_db->GetFileTable();
    std::unique_ptr<PackedFile> found;
    if (spec.IsFolder()) {
        if (path.Length() == 0)
            return true;
        // The prefix ends with the divider, so 123/ doesn't match 1234/STUD.TBL.
        found.reset(table->FindFirstStartingWith(path.Get()));
    } else {
        found.reset(table->FindByPartialPath(path.Get()));
    }
    return found != nullptr;
}

void* PackedReader::Open(XFileSpec const& spec, int mode)
{
    XString const path = Path(spec);
    std::unique_ptr<PackedFile> file(m_db->GetFileTable()->FindByPartialPath(path.Get()));
    if (!file)
        return nullptr;
    // A throwaway archive with the wanted number serves as the search key, as the list compares
    // whole PackedArchive objects.
    PackedArchive probe(file->GetArchiveID());
    PackedArchive* archive = static_cast<PackedArchive*>(m_archives.FindByKey(&probe));
    if (archive == nullptr) {
        archive = new PackedArchive(file->GetArchiveID());
        m_archives.Add(archive);
    }
    archive->Open(m_db, mode);
    try {
        // A record that doesn't fit its archive throws after the archive has gained a user, so the
        // catch gives that use back before passing the error on.
        archive->CheckHolds(*file);
    } catch (...) {
        archive->Close();
        throw;
    }
    file->PutArchive(archive);
    file->PutPosition(0);
    return file.release();
}

void PackedReader::Close(void* handle)
{
    PackedFile* file = static_cast<PackedFile*>(handle);
    if (file == nullptr)
        return;
    if (file->GetArchive() != nullptr)
        file->GetArchive()->Close();
    delete file;
}

uint32_t PackedReader::Position(void* handle)
{
    return static_cast<PackedFile*>(handle)->GetPosition();
}

uint32_t PackedReader::Position(void* handle, int32_t offset, int whence)
{
    PackedFile* file = static_cast<PackedFile*>(handle);
    // With size 10, offset 4 and whence 2 this gives 6. A position past the end is kept, and a
    // read there yields 0 bytes.
    file->PutPosition(PackedFileWindow::Seek(file->GetPosition(), file->GetSize(), offset, whence));
    return file->GetPosition();
}

uint32_t PackedReader::Size(void* handle)
{
    return static_cast<PackedFile*>(handle)->GetSize();
}

void PackedReader::Read(void* handle, void* buffer, uint32_t& count)
{
    PackedFile* file = static_cast<PackedFile*>(handle);
    file->GetArchive()->Read(*file, buffer, count);
}
