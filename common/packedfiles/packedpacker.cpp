/*
 * Turns a folder tree into numbered archives and a table of where each file went. Pack checks the
 * folders, empties the output, then walks the input recursively; PackFile either writes a file to
 * the current archive or puts it on the deferred list, which PackBigFiles works off afterwards.
 * The plan decides about deferring and about new archives, and must be told of each start, added
 * file and close to stay in step with the open archive. A failure in the packing steps ends in the
 * same cleanup, which leaves the output empty.
 */
#include "packedpacker.h"

#ifndef X_HANDHELD

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "iprogress.h"
#include "packeddb.h"
#include "packedfile.h"
#include "packedfiletable.h"
#include "xappinfo.h"
#include "xexception.h"
#include "xfile.h"
#include "xfileiterate.h"

namespace {

// The memory budget of the table's list and index files while packing.
uint32_t const kPackerMemoryBudget = 10000000;

// The path resolved as far as it exists, ASCII letters in lower case, ending
// with one '/'.
std::string ComparablePath(XFileSpec const& spec)
{
    // Resolving links and ".." lets two spellings of one folder compare equal, and the part that
    // does not exist yet is accepted. If resolving fails, the path is compared as given.
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::path(spec.Path()), error);
    std::string text = error ? std::string(spec.Path()) : resolved.lexically_normal().string();
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    text += '/';
    return text;
}

}  // namespace

PackedPacker::PackedPacker() : m_db(nullptr), m_progress(nullptr), m_deferred(5), m_archive(nullptr)
{
}

PackedPacker::~PackedPacker()
{
    CleanUpAfterFailure();
}

bool PackedPacker::FoldersOverlap(XFileSpec const& a, XFileSpec const& b)
{
    std::string const x = ComparablePath(a);
    std::string const y = ComparablePath(b);
    // The closing '/' on both texts makes this a comparison of whole folder names: "/t/in2/" does
    // not begin with "/t/in/", while "/t/in/packed/" does.
    return x.compare(0, y.size(), y) == 0 || y.compare(0, x.size(), x) == 0;
}

void PackedPacker::Pack(XFileSpec const& output, XFileSpec const& input, IProgress* progress)
{
    if (output.IsNull() || input.IsNull())
        XException::ThrowFHelper(0, "Can't pack: no folder given (output %s, input %s)", output.Path(),
                                 input.Path());
    // This check has to come before DeleteArchive below, which would otherwise delete input files.
    if (FoldersOverlap(output, input))
        XException::ThrowFHelper(0, "Can't pack %s into %s: the output folder must lie outside the input folder",
                                 input.Path(), output.Path());

    m_plan.Reset();
    m_archive = nullptr;
    m_progress = progress;
    m_output = output;
    m_output.AppendFolderSeparator();
    m_input = input;
    m_input.AppendFolderSeparator();
    ClearDeferred();

    DeleteArchive(m_output);
    try {
        m_db = new PackedDB(m_output, kPackerMemoryBudget);
        PackedFileTable* table = m_db->GetFileTable();
        table->OpenReadWrite();
        PackFolder(m_input);
        // Must follow the walk over the whole input, because only then is the deferred list
        // complete.
        PackBigFiles();
        CloseCurArchive();
        table->Close();
        delete m_db;
        m_db = nullptr;
    } catch (XException const& failure) {
        XException const copy(failure);
        CleanUpAfterFailure();
        DeleteArchive(m_output);
        throw copy;
    } catch (...) {
        CleanUpAfterFailure();
        DeleteArchive(m_output);
        throw;
    }
}

void PackedPacker::CleanUpAfterFailure()
{
    if (m_db != nullptr) {
        try {
            m_db->CloseAllTables();
        } catch (...) {
            // The output is emptied next; what the close could not write is lost anyway.
        }
        delete m_db;
        m_db = nullptr;
    }
    try {
        CloseCurArchive();
    } catch (...) {
        delete m_archive;
        m_archive = nullptr;
    }
    ClearDeferred();
}

void PackedPacker::ClearDeferred()
{
    XFileSpec::DeleteArray(m_deferred);
}

uint32_t PackedPacker::PackProgressTicks(XFileSpec const& folder)
{
    return folder.FolderFileCount(true, "*.*");
}

void PackedPacker::CloseCurArchive()
{
    m_plan.CloseArchive();
    if (m_archive == nullptr)
        return;
    // The member is cleared before Close, so when Close throws, the local owner frees the file and
    // the delete in CleanUpAfterFailure meets a null pointer instead of freeing it twice.
    std::unique_ptr<XFile> archive(m_archive);
    m_archive = nullptr;
    archive->Close();
}

void PackedPacker::DeleteArchive(XFileSpec const& folder)
{
    XFileSpec target(folder);
    target.DeleteFolderContents(nullptr);
}

void PackedPacker::PackFolder(XFileSpec const& folder)
{
    XFileIterate listing(folder, XString("*.*"), 17);
    XFileSpec entry;
    for (bool more = listing.First(entry, nullptr); more; more = listing.Next(entry, nullptr)) {
        if (entry.IsFolder())
            PackFolder(entry);
        else
            PackFile(entry, true);
    }
}

void PackedPacker::PackFile(XFileSpec const& file, bool defer)
{
    uint32_t size = 0;
    uint32_t high = 0;
    file.FileSize(size, high);
    if (high != 0)
        XException::ThrowFHelper(0, "Can't pack %s: files of 4 GB and more can't be packed", file.Path());

    if (m_plan.Defers(size, defer)) {
        m_deferred.Append(new XFileSpec(file));
        XAppInfo::AppLog.DebugF("Deferred %s size %d", file.Path(), static_cast<int>(size));
        return;
    }

    if (m_plan.NeedsNewArchive(size)) {
        CloseCurArchive();
        uint32_t const id = m_plan.StartArchive();
        // The local owner frees the file object if Open throws; m_archive takes it over only once
        // it is open.
        std::unique_ptr<XFile> archive(new XFile);
        archive->Open(m_db->ArchiveSpec(id), XFile::kWrite, false);
        m_archive = archive.release();
        XAppInfo::AppLog.DebugF("Starting archive file %d", static_cast<int>(id));
    }

    // The platform's folder separator already is PackedDB::kDirDivider.
    XString const partialPath(file.PathBeyondRootFolder(m_input));

    PackedFileTable* table = m_db->GetFileTable();
    std::unique_ptr<PackedFile> record(table->FindOrNewByPartialPath(partialPath.Get()));
    // The index ignores case, so a record that already has an index here means another file with
    // the same path apart from case. Going on would overwrite that file's entry.
    if (record->GetRecordIdx() != XDBRecord::kNoIdx)
        XException::ThrowFHelper(0, "Can't pack %s: its path differs only in case from %s, which is packed already",
                                 partialPath.Get(), record->GetPartialPath());
    record->PutArchiveID(m_plan.ArchiveID());
    record->PutSize(size);
    // Taken before the contents are written, so it is the offset of the file's first byte: behind
    // a 3-byte file the next one gets 3.
    record->PutOffset(m_archive->Position());
    // The record goes in before the bytes. If the write below fails, the entry points at
    // incomplete data, which is acceptable only because Pack then empties the output.
    table->Put(record.get());
    record.reset();

    m_plan.Add(size);
    m_archive->WriteFileContents(file);
    XAppInfo::AppLog.DebugF("Wrote %s size %d", file.Path(), static_cast<int>(size));
    // A deferred file returned earlier without reaching this point, so it is counted once, when it
    // is really written.
    if (m_progress != nullptr)
        m_progress->Inc(1);
}

void PackedPacker::PackBigFiles()
{
    // Ends the archive of small files, so that the first big file starts a new one even if there
    // is room left.
    CloseCurArchive();
    for (uint32_t i = 0; i < m_deferred.Count(); ++i)
        PackFile(*static_cast<XFileSpec*>(m_deferred.Get(i)), false);
    ClearDeferred();
}

#endif  // X_HANDHELD
