#include "xdbfixedrectable.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "xdbdatabase.h"
#include "xdbfileio.h"
#include "xdbrecord.h"
#include "xexception.h"
#include "xfile.h"
#include "xmemory.h"

namespace {

// Bytes of pages one open table keeps at most.
uint64_t const kPageCacheLimit = 64u << 20;

}  // namespace

XDBFixedRecTable::XDBFixedRecTable(XDBDatabase* database, char const* tag, uint32_t record_size)
    : XDBTable(database, tag)
    , m_record_size(record_size)
    , m_file(nullptr)
{
}

XDBFixedRecTable::~XDBFixedRecTable()
{
    if (m_file) {
        // A table destroyed open keeps its records: what the pages hold and
        // the count go to the file as a close would write them, as far as
        // they can.
        try {
            if (IsWritable())
                WriteBack();
        } catch (...) {
        }
        try {
            m_file->Close();
        } catch (...) {
        }
        delete m_file;
        m_file = nullptr;
    }
}

uint64_t XDBFixedRecTable::RecordOffset(uint32_t idx) const
{
    return 4 + static_cast<uint64_t>(idx) * m_record_size;
}

bool XDBFixedRecTable::IsWritable() const
{
    return m_file && m_file->Mode() != XFile::kRead;
}

void XDBFixedRecTable::WriteBack()
{
    // The records reach the file before the count that lists them.
    m_cache.Flush(*m_file);
    m_file->Flush();
    WriteHeader();
    m_file->Flush();
}

void XDBFixedRecTable::SaveFile()
{
    try {
        WriteBack();
    } catch (...) {
        // The file keeps its old count; the pages that did not reach it are
        // dropped with it.
        try {
            CloseFile();
        } catch (...) {
        }
        throw;
    }
}

void XDBFixedRecTable::CloseFile()
{
    m_cache.Reset(0);
    if (m_file) {
        std::unique_ptr<XFile> file(m_file);
        m_file = nullptr;
        file->Close();
    }
}

void XDBFixedRecTable::DoReset()
{
    // The file is emptied (opening it for writing truncates it) through a
    // handle of its own. The pages an open table holds are dropped below:
    // written later, they would land behind the emptied file's zero count.
    XFile file;
    file.Open(GetFileSpec(), 2, false);
    uint32_t zero = 0;
    XDBWriteAt(file, 0, &zero, 4);
    file.Close();
    // An open table reads the emptied file from now on.
    if (m_file)
        m_cache.Reset(kPageCacheLimit, m_database);
    Schema();
}

void XDBFixedRecTable::DoOpenClose(int32_t mode)
{
    if (mode == kClosed) {
        if (!m_file)
            return;
        if (IsWritable()) {
            SaveFile();
            m_records_saved = true;
        }
        CloseFile();
        return;
    }

    XFileSpec spec = GetFileSpec();
    if (!spec.Exists()) {
        // A missing fixed table comes into existence, empty, on any open.
        XFile file;
        file.Open(spec, 2, false);
        uint32_t count = m_count;
        m_database->SwapUInt32If(count);
        XDBWriteAt(file, 0, &count, 4);
        file.Close();
        Schema();
    }
    // Opened again while open: what the earlier open kept goes first.
    if (IsWritable())
        SaveFile();
    CloseFile();
    m_file = new XFile;
    try {
        m_file->Open(spec, mode, false);
        m_cache.Reset(kPageCacheLimit, m_database);
        ReadHeader();
    } catch (...) {
        m_cache.Reset(0);
        delete m_file;
        m_file = nullptr;
        throw;
    }
}

void XDBFixedRecTable::WriteHeader()
{
    uint32_t count = m_count;
    m_database->SwapUInt32If(count);
    m_cache.WriteThrough(*m_file, 0, &count, 4);
}

void XDBFixedRecTable::ReadHeader()
{
    uint32_t count = 0;
    if (m_cache.Read(*m_file, 0, &count, 4) != 4)
        count = 0;
    m_database->SwapUInt32If(count);
    m_count = count;
}

void* XDBFixedRecTable::ReadPart(uint32_t idx, uint32_t size, uint32_t& got)
{
    void* buffer = XMalloc(size ? size : 1);
    got = 0;
    try {
        uint64_t offset = RecordOffset(idx);
        if (offset < 0xFFFFFFFFull) {
            uint32_t room = static_cast<uint32_t>(0xFFFFFFFFull - offset);
            got = m_cache.Read(*m_file, static_cast<uint32_t>(offset), buffer, size < room ? size : room);
        }
    } catch (...) {
        XFree(buffer);
        throw;
    }
    // A damaged file may hold less than its count claims: the missing bytes
    // read as a blank record's.
    if (got < size)
        std::memset(static_cast<char*>(buffer) + got, 0xFF, size - got);
    m_database->SwapUInt32ArrayIf(static_cast<uint32_t*>(buffer), size / 4);
    return buffer;
}

void* XDBFixedRecTable::GetIdx(uint32_t idx, uint32_t& size)
{
    if (idx >= m_count || !m_file)
        return nullptr;
    uint32_t got;
    void* buffer = ReadPart(idx, m_record_size, got);
    size = got;
    return buffer;
}

uint32_t XDBFixedRecTable::HeldCount()
{
    // Only called right after an open, when every counted record that was
    // ever stored has reached the file.
    if (!m_file || m_record_size == 0)
        return m_count;
    uint64_t const size = m_file->Size();
    uint64_t const held = size > 4 ? (size - 4 + m_record_size - 1) / m_record_size : 0;
    return held < m_count ? static_cast<uint32_t>(held) : m_count;
}

void* XDBFixedRecTable::GetIdxPart(uint32_t idx, uint32_t size)
{
    if (!m_file)
        return nullptr;
    uint32_t got;
    return ReadPart(idx, size, got);
}

void XDBFixedRecTable::CheckStorable() const
{
    if (!m_file)
        XException::ThrowFHelper(0, "Table %s is not open", m_tag);
    // A store kept in the pages of a read-only file could never reach it.
    if (!IsWritable())
        XException::ThrowFHelper(0, "Table %s is open read-only", m_tag);
}

uint32_t XDBFixedRecTable::PutIdx(uint32_t idx, XDBRecord* record)
{
    CheckStorable();
    if (record->GetFixedSize() < m_record_size)
        XException::ThrowFHelper(0, "Record of %u bytes does not fit table %s of %u-byte records",
                                 record->GetFixedSize(), m_tag, m_record_size);
    uint32_t target = idx == kNoRecord ? m_count : idx;
    if (RecordOffset(target) + m_record_size > 0xFFFFFFFFull)
        XException::ThrowFHelper(0, "Table %s is full", m_tag);
    // Words in the file's order are written straight from the record; only
    // a swapped file needs a copy to turn.
    uint32_t const offset = static_cast<uint32_t>(RecordOffset(target));
    if (!m_database->GetSwapWords()) {
        m_cache.Write(*m_file, offset, record->GetData(), m_record_size);
    } else {
        std::vector<uint32_t> words(m_record_size / 4);
        std::memcpy(words.data(), record->GetData(), m_record_size);
        m_database->SwapUInt32ArrayIf(words.data(), static_cast<uint32_t>(words.size()));
        m_cache.Write(*m_file, offset, words.data(), m_record_size);
    }
    // The count goes up only once the record is stored; the file's count
    // is written on close.
    if (idx == kNoRecord)
        ++m_count;
    record->SetRecordIdx(target);
    return target;
}

void XDBFixedRecTable::PutIdxPart(uint32_t idx, void const* data, uint32_t size)
{
    CheckStorable();
    uint32_t const offset = static_cast<uint32_t>(RecordOffset(idx));
    if (!m_database->GetSwapWords()) {
        m_cache.Write(*m_file, offset, data, size);
        return;
    }
    std::vector<uint32_t> words((size + 3) / 4);
    std::memcpy(words.data(), data, size);
    m_database->SwapUInt32ArrayIf(words.data(), size / 4);
    m_cache.Write(*m_file, offset, words.data(), size);
}
