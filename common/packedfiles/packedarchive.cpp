/*
 * Serves reads of packed files from the one archive file that holds them. Open and Close count
 * users, and only the first and the last of them touch the disk file. Open also notes the length
 * that Read checks a file's extent against, so it has to come before Read.
 */
#include "packedarchive.h"

#include "packeddb.h"
#include "packedfile.h"
#include "packedfilewindow.h"
#include "xexception.h"
#include "xvector.h"

namespace {

// Removes the installed file layer for its lifetime and puts it back after.
class FileLayerOff {
public:
    FileLayerOff() : m_saved(XFile::FileLayer()) { XFile::FileLayer(nullptr); }
    // Runs during unwinding too, so a failed open still restores the layer.
    ~FileLayerOff() { XFile::FileLayer(m_saved); }
    FileLayerOff(FileLayerOff const&) = delete;
    FileLayerOff& operator=(FileLayerOff const&) = delete;

private:
    IFileLayer* m_saved;
};

}  // namespace

PackedArchive::PackedArchive(uint32_t id) : m_id(id), m_openCount(0), m_length(0)
{
}

PackedArchive::~PackedArchive()
{
    try {
        m_file.Close();
    } catch (XException const&) {
        // A failed close of a file only read loses nothing.
    }
}

int PackedArchive::Compare(void const* a, void const* b)
{
    // Compared, not subtracted: an unsigned 1 - 2 would wrap to a huge value.
    uint32_t const x = static_cast<PackedArchive const*>(a)->m_id;
    uint32_t const y = static_cast<PackedArchive const*>(b)->m_id;
    return x < y ? -1 : (x > y ? 1 : 0);
}

void PackedArchive::Open(PackedDB* db, int mode)
{
    if (m_openCount == 0) {
        {
            FileLayerOff off;
            m_file.Open(db->ArchiveSpec(m_id), mode, false);
        }
        m_length = m_file.Size();
    }
    // Counted last, so an open that throws leaves the count unchanged.
    ++m_openCount;
}

void PackedArchive::Close()
{
    if (m_openCount == 0)
        return;
    if (--m_openCount == 0)
        m_file.Close();
}

void PackedArchive::CheckHolds(PackedFile const& file) const
{
    if (!PackedFileWindow::FitsArchive(file.GetOffset(), file.GetSize(), m_length))
        XException::ThrowFHelper(0, "Damaged packed archive %s: %s needs %u bytes at offset %u of %u",
                                 m_file.Spec().Path(), file.GetPartialPath(), file.GetSize(), file.GetOffset(),
                                 m_length);
}

void PackedArchive::Read(PackedFile& file, void* buffer, uint32_t& count)
{
    uint32_t const wanted = PackedFileWindow::ReadableCount(file.GetPosition(), file.GetSize(), count);
    // Cleared early, so a throw below reports no bytes read.
    count = 0;
    if (wanted == 0)
        return;
    CheckHolds(file);
    // Packed files share this handle, so each read seeks first: offset 1000 and position 24 give
    // 1024.
    m_file.Position(static_cast<int32_t>(file.GetOffset() + file.GetPosition()), 0);
    uint32_t got = wanted;
    m_file.Read(buffer, got);
    count = got;
    file.PutPosition(file.GetPosition() + got);
}

void PackedArchive::DeleteAll(XVector& list)
{
    for (uint32_t i = 0; i < list.Count(); ++i)
        delete static_cast<PackedArchive*>(list.Get(i));
    list.RemoveAll();
}
