#include "xdbvariablerectable.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "xdbdatabase.h"
#include "xdbfileio.h"
#include "xdbvariablerec.h"
#include "xexception.h"
#include "xmemory.h"
#include "xfile.h"

namespace {

// Upper limit of the pages a table keeps in memory while it is open; every
// page is charged to the database's budget as well.
const uint64_t kPageCacheLimit = 64u << 20;

void ToWords(const XDBIdxEntry& e, uint32_t words[2]) {
    words[0] = e.offset;
    words[1] = e.size;
}

XDBIdxEntry FromWords(const uint32_t words[2]) { return XDBIdxEntry{words[0], words[1]}; }

}  // namespace

// ---------------------------------------------------------------------------
// Used list

XDBVariableRecTable::UsedList::UsedList(XDBVariableRecTable* table)
    : XDBUInt32RecordFile(table->GetDatabase(), 3), m_table(table) {}

XFileSpec XDBVariableRecTable::UsedList::GetFileSpec() const { return m_table->ListSpec("UL"); }

uint32_t XDBVariableRecTable::UsedList::AddIdx(const IdxEntry& entry) {
    uint32_t words[2];
    ToWords(entry, words);
    const uint32_t n = GetCount();
    InsertRecord(n, words);
    return n;
}

bool XDBVariableRecTable::UsedList::GetIdx(uint32_t n, IdxEntry& entry) const {
    if (n >= GetCount()) return false;
    uint32_t words[2];
    GetRecord(n, words);
    entry = FromWords(words);
    return true;
}

void XDBVariableRecTable::UsedList::PutIdx(uint32_t n, const IdxEntry& entry) {
    IdxEntry old;
    if (GetIdx(n, old) && old == entry) return;
    uint32_t words[2];
    ToWords(entry, words);
    PutRecord(n, words);
}

// ---------------------------------------------------------------------------
// Free list

XDBVariableRecTable::FreeList::FreeList(XDBVariableRecTable* table)
    : XDBUInt32RecordFile(table->GetDatabase(), 3), m_table(table) {}

XFileSpec XDBVariableRecTable::FreeList::GetFileSpec() const { return m_table->ListSpec("FL"); }

bool XDBVariableRecTable::FreeList::GetNth(uint32_t position, IdxEntry& entry) const {
    if (position >= GetCount()) return false;
    uint32_t words[2];
    GetRecord(position, words);
    entry = FromWords(words);
    return true;
}

void XDBVariableRecTable::FreeList::AddEntry(const IdxEntry& entry) { XDBExtentListAdd(*this, entry); }

bool XDBVariableRecTable::FreeList::UseEntryMinSize(IdxEntry& out, uint32_t minSize) {
    return XDBExtentListUseMinSize(*this, out, minSize);
}

void XDBVariableRecTable::FreeList::MoveEntryContiguous(IdxEntry& entry) {
    XDBExtentListMoveContiguous(*this, entry);
}

void XDBVariableRecTable::FreeList::GetExtent(uint32_t position, IdxEntry& out) {
    uint32_t words[2];
    GetRecord(position, words);
    out = FromWords(words);
}

void XDBVariableRecTable::FreeList::PutExtent(uint32_t position, const IdxEntry& entry) {
    uint32_t words[2];
    ToWords(entry, words);
    PutRecord(position, words);
}

void XDBVariableRecTable::FreeList::InsertExtent(uint32_t position, const IdxEntry& entry) {
    uint32_t words[2];
    ToWords(entry, words);
    InsertRecord(position, words);
}

uint32_t XDBVariableRecTable::FreeList::ExtentPosAfter(uint32_t offset) {
    uint32_t key[2] = {offset, 0};
    return FindClosestPosAfter(key);
}

// ---------------------------------------------------------------------------
// Table

XDBVariableRecTable::XDBVariableRecTable(XDBDatabase* database, char const* tag)
    : XDBTable(database, tag), m_file(nullptr), m_header(), m_used(this), m_free(this) {}

XDBVariableRecTable::~XDBVariableRecTable() {
    // The base closes the table through the open list of the database before
    // the objects go; a table still holding its file here closes it quietly.
    if (m_file) {
        try {
            DoOpenClose(0);
        } catch (...) {
        }
    }
}

XFileSpec XDBVariableRecTable::ListSpec(char const* extension) const {
    XFileSpec spec = GetFileSpec();
    spec.FileExt(extension);
    return spec;
}

void XDBVariableRecTable::CreateNew(const XFileSpec& spec) {
    XFile file;
    file.Open(spec, 2, false);
    uint32_t end = 4;
    m_database->SwapUInt32If(end);
    file.Write(&end, 4);
    file.WriteEOF();
    file.Close();
    m_header = Header();
}

void XDBVariableRecTable::ReadHeader() {
    uint32_t end = 0;
    if (m_cache.Read(*m_file, 0, &end, 4) != 4)
        XException::ThrowFHelper(0, "Error reading the header of table %s", m_tag);
    m_database->SwapUInt32If(end);
    m_header.endOffset = end;
    m_header.dirty = false;
}

void XDBVariableRecTable::WriteHeader() {
    if (!m_header.dirty) return;
    uint32_t end = m_header.endOffset;
    m_database->SwapUInt32If(end);
    WriteData(0, &end, 4);
    m_header.dirty = false;
}

void XDBVariableRecTable::WriteData(uint32_t offset, const void* data, uint32_t count) {
    m_cache.Write(*m_file, offset, data, count);
}

void XDBVariableRecTable::DoOpenClose(int32_t mode) {
    if (mode == 0) {
        if (!m_file) return;
        // The data first, then the used list, then the free list: a list
        // never names bytes that did not reach the data file. A step that
        // fails leaves the files of the later steps as they were.
        const bool writing = m_file->Mode() != XFile::kRead;
        try {
            WriteHeader();
            m_cache.Flush(*m_file);
            if (writing) m_file->Flush();
        } catch (...) {
            m_used.Discard();
            m_free.Discard();
            DropFile();
            throw;
        }
        m_cache.Reset(0);
        try {
            m_used.Close();
        } catch (...) {
            m_free.Discard();
            DropFile();
            throw;
        }
        m_records_saved = true;
        try {
            m_free.Close();
        } catch (...) {
            // A free list left as it was could name space that records now
            // use: without the file the table only loses its gaps.
            XDBDeleteQuietly(m_free.GetFileSpec());
            DropFile();
            throw;
        }
        XFile* file = m_file;
        m_file = nullptr;
        try {
            file->Close();
        } catch (...) {
            delete file;
            throw;
        }
        delete file;
        return;
    }

    const XFileSpec spec = GetFileSpec();
    if (!spec.Exists()) {
        if (mode != 3) {
            m_header.endOffset = 0;
            m_header.dirty = false;
            m_count = 0;
            return;
        }
        CreateNew(spec);
        Schema();
    }
    m_file = new XFile;
    try {
        m_file->Open(spec, mode, false);
        m_cache.Reset(kPageCacheLimit, m_database);
        ReadHeader();
        // A header that claims more data than the file holds is damage (or
        // a close that failed before the data reached the file): the data
        // ends where the file does, and every extent is checked against
        // that. While the table is open the end offset grows with the
        // stores, whose pages the cache holds.
        const uint32_t length = XDBFileSize(*m_file);
        if (m_header.endOffset > length) m_header.endOffset = length;
        if (m_header.endOffset < 4) m_header.endOffset = 4;
        const bool empty = m_header.endOffset < 5;
        m_used.Open(mode, m_used.GetFileSpec(), empty, false);
        if (mode == 3) {
            m_free.Open(mode, m_free.GetFileSpec(), empty, false);
            if (!FreeListFits()) RebuildFreeList();
        }
    } catch (...) {
        m_used.Discard();
        m_free.Discard();
        m_cache.Reset(0);
        delete m_file;
        m_file = nullptr;
        throw;
    }
    m_count = m_used.GetCount();
}

void XDBVariableRecTable::DropFile() {
    m_cache.Reset(0);
    XFile* file = m_file;
    m_file = nullptr;
    try {
        file->Close();
    } catch (...) {
    }
    delete file;
}

void XDBVariableRecTable::DoReset() {
    const XFileSpec spec = GetFileSpec();
    CreateNew(spec);
    Schema();
    m_used.Reset(m_used.GetFileSpec());
    m_free.Reset(m_free.GetFileSpec());
}

XDBVariableRecTable::IdxEntry XDBVariableRecTable::ExtentOf(uint32_t n) const {
    IdxEntry e{0, 0};
    m_used.GetIdx(n, e);
    // Extents come from a list file, which a damaged card could hold: never
    // read (or allocate) for an extent that leaves the data.
    if (e.offset < 4 || uint64_t(e.offset) + e.size > m_header.endOffset)
        XException::ThrowFHelper(0, "Record %u lies outside the data of %s", n, m_tag);
    return e;
}

void* XDBVariableRecTable::GetIdx(uint32_t n, uint32_t& size) {
    size = 0;
    if (!m_file || n >= m_used.GetCount()) return nullptr;
    const IdxEntry e = ExtentOf(n);
    char* buffer = static_cast<char*>(XMalloc(e.size ? e.size : 1));
    try {
        size = m_cache.Read(*m_file, e.offset, buffer, e.size);
    } catch (...) {
        XFree(buffer);
        throw;
    }
    return buffer;
}

bool XDBVariableRecTable::Reread(XDBRecord& record, uint32_t idx) {
    // Records of these tables are variable records made over their packed
    // bytes, whatever else their class adds: packed again, a record is what
    // making it over those bytes gives.
    XDBVariableRec* rec = dynamic_cast<XDBVariableRec*>(&record);
    if (!rec || rec->IsExpanded() || rec->IsModified()) return false;
    if (!m_file || idx >= m_used.GetCount()) return false;
    // As GetIdx, into the record's own buffer.
    const IdxEntry e = ExtentOf(idx);
    void* buffer = rec->ResizePackedBuffer(e.size);
    const uint32_t size = m_cache.Read(*m_file, e.offset, buffer, e.size);
    rec->AssignPacked(idx, buffer, size);
    return true;
}

void XDBVariableRecTable::Prefetch(uint32_t idx, int stage) const {
    const uint32_t* extent = m_used.EntryAtHand(idx);
    if (!extent) return;
    if (stage == 0) {
        __builtin_prefetch(extent);
        return;
    }
    const IdxEntry e = FromWords(extent);
    m_cache.Prefetch(e.offset, e.size);
}

void* XDBVariableRecTable::GetIdxPart(uint32_t n, uint32_t size) {
    if (!m_file || n >= m_used.GetCount()) return nullptr;
    const IdxEntry e = ExtentOf(n);
    const uint32_t bytes = size > e.size ? size : e.size;
    char* buffer = static_cast<char*>(XMalloc(bytes ? bytes : 1));
    std::memset(buffer, 0xFF, bytes);
    try {
        m_cache.Read(*m_file, e.offset, buffer, e.size);
    } catch (...) {
        XFree(buffer);
        throw;
    }
    m_database->SwapUInt32ArrayIf(reinterpret_cast<uint32_t*>(buffer), size / 4);
    return buffer;
}

void XDBVariableRecTable::CheckWritable() const {
    if (!m_file || m_open_state != kOpenReadWrite)
        XException::ThrowFHelper(0, "Table %s is not open for writing", m_tag);
}

void XDBVariableRecTable::PutIdxPart(uint32_t n, void const* data, uint32_t size) {
    CheckWritable();
    if (n >= m_used.GetCount())
        XException::ThrowFHelper(0, "No record %u to write in %s", n, m_tag);
    const IdxEntry e = ExtentOf(n);
    if (size > e.size) size = e.size;
    // The caller's bytes stay as they are: convert a copy.
    std::vector<uint32_t> words((size + 3) / 4);
    std::memcpy(words.data(), data, size);
    m_database->SwapUInt32ArrayIf(words.data(), size / 4);
    WriteData(e.offset, words.data(), size);
}

uint32_t XDBVariableRecTable::UseFreeOffsetMinSize(uint32_t size) {
    IdxEntry e{0, 0};
    if (!m_free.UseEntryMinSize(e, size)) return m_header.endOffset;
    // The free list was checked when the table opened; a gap outside the
    // data is never written to.
    if (e.offset < 4 || uint64_t(e.offset) + size > m_header.endOffset)
        XException::ThrowFHelper(0, "Free list of %s names space outside the data", m_tag);
    return e.offset;
}

bool XDBVariableRecTable::FreeListFits() const {
    uint64_t end = 4;
    const uint32_t count = m_free.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        IdxEntry e{0, 0};
        m_free.GetNth(i, e);
        if (e.size == 0 || e.offset < end || uint64_t(e.offset) + e.size > m_header.endOffset) return false;
        end = uint64_t(e.offset) + e.size;
    }
    return true;
}

void XDBVariableRecTable::RebuildFreeList() {
    // The gaps are the data that no record's extent covers.
    std::vector<IdxEntry> used;
    const uint32_t count = m_used.GetCount();
    used.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        IdxEntry e{0, 0};
        m_used.GetIdx(i, e);
        if (e.size != 0 && e.offset >= 4 && uint64_t(e.offset) + e.size <= m_header.endOffset) used.push_back(e);
    }
    std::sort(used.begin(), used.end(),
              [](const IdxEntry& a, const IdxEntry& b) { return a.offset < b.offset; });
    m_free.Discard();
    m_free.Open(3, m_free.GetFileSpec(), true, false);
    uint32_t at = 4;
    for (const IdxEntry& e : used) {
        if (e.offset > at) m_free.InsertExtent(m_free.GetCount(), IdxEntry{at, e.offset - at});
        at = std::max(at, e.offset + e.size);
    }
    // A gap that reaches the end is no gap: the end moves down to it.
    if (at < m_header.endOffset) {
        m_header.endOffset = at;
        m_header.dirty = true;
    }
}

void XDBVariableRecTable::WriteMonitored(const void* data, const IdxEntry& extent, bool trim) {
    const uint64_t end = uint64_t(extent.offset) + extent.size;
    if (extent.size != 0 && end > m_header.endOffset) {
        if (end > 0xFFFFFFFFu) XException::ThrowFHelper(0, "Table file too large: %s", m_tag);
        m_header.endOffset = uint32_t(end);
        m_header.dirty = true;
        // The write below lengthens the file to the new end.
    }
    if (trim && m_free.GetCount() != 0) {
        IdxEntry last;
        m_free.GetNth(m_free.GetCount() - 1, last);
        if (uint64_t(last.offset) + last.size >= m_header.endOffset) {
            if (m_header.endOffset != last.offset) {
                m_header.endOffset = last.offset;
                m_header.dirty = true;
            }
            XDBTruncate(*m_file, m_header.endOffset);
            m_cache.Truncated(m_header.endOffset);
            m_free.DeleteRecord(m_free.GetCount() - 1);
        }
    }
    if (extent.size != 0) WriteData(extent.offset, data, extent.size);
    WriteHeader();
}

uint32_t XDBVariableRecTable::PutIdx(uint32_t n, XDBRecord* record) {
    CheckWritable();
    XDBVariableRec* rec = static_cast<XDBVariableRec*>(record);
    const char* data = static_cast<const char*>(rec->GetData());
    const uint32_t size = rec->GetPackedSize();

    if (n == kNoRecord) {
        const IdxEntry e{UseFreeOffsetMinSize(size), size};
        n = m_used.AddIdx(e);
        WriteMonitored(data, e, true);
        rec->SetRecordIdx(n);
        m_count = m_used.GetCount();
    } else {
        IdxEntry old;
        if (!m_used.GetIdx(n, old))
            XException::ThrowFHelper(0, "No record %u to write in %s", n, m_tag);
        IdxEntry e = old;
        if (size < old.size) {
            m_free.AddEntry(IdxEntry{old.offset + size, old.size - size});
            e.size = size;
        } else if (size > old.size) {
            m_free.AddEntry(old);
            e = IdxEntry{UseFreeOffsetMinSize(size), size};
        }
        if (size != 0) m_free.MoveEntryContiguous(e);
        m_used.PutIdx(n, e);
        WriteMonitored(data, e, true);
    }

    // Packing converted the buffer in place to the file's form (word order,
    // cipher); read it back so that the record object stays usable.
    if (m_database->GetSwapWords() || m_database->GetCopyInProgress() || m_database->HasEncryptionEngine())
        rec->AssignVariableData();
    return n;
}
