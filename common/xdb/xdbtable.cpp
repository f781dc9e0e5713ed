#include "xdbtable.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

#include "xdbdatabase.h"
#include "xdbfileio.h"
#include "xdbindex.h"
#include "xdbrecord.h"
#include "xexception.h"
#include "xmemory.h"
#include "xstring.h"
#include "xxmlfile.h"

char const* const XDBTable::kSchemaNamespace = "urn:xdb:table-schema";

XDBTable::XDBTable(XDBDatabase* database, char const* tag)
    : m_open_state(kClosed)
    , m_count(0)
    , m_database(database)
    , m_read_index(nullptr)
    , m_records_saved(false)
{
    std::memset(m_tag, 0, sizeof m_tag);
    if (tag)
        std::strncpy(m_tag, tag, sizeof m_tag - 1);
}

XDBTable::~XDBTable()
{
    ForgetCachedRecords();
    for (XDBIndex* index : m_indexes)
        delete index;
    m_indexes.clear();
}

void XDBTable::SchemaIndexes(XXMLFile&)
{
}

XDBIndex* XDBTable::AddIndex(XDBCompareFunc compare, char const* short_name)
{
    std::unique_ptr<XDBIndex> index(new XDBIndex(this, compare, short_name, 0));
    index->KeepRecordHints();
    m_indexes.push_back(index.get());
    return index.release();
}

XFileSpec XDBTable::GetFileSpec() const
{
    XFileSpec spec(m_database->GetFolder());
    XString name(m_tag);
    name += ".TBL";
    spec.FileName(name);
    return spec;
}

bool XDBTable::Exists() const
{
    return GetFileSpec().Exists();
}

// ---------------------------------------------------------------------------
// Open state

void XDBTable::OpenRead(XDBIndex* read_index)
{
    if (m_open_state == kOpenReadWrite)
        Close();
    if (m_open_state == kClosed) {
        m_open_state = kOpenRead;
        try {
            DoOpenClose(kOpenRead);
        } catch (...) {
            m_open_state = kClosed;
            m_count = 0;
            throw;
        }
        m_database->GetOpenTables().Append(this);
    }
    SetReadIndex(read_index);
}

void XDBTable::SetReadIndex(XDBIndex* read_index)
{
    // Only a read-only open has a read index; a read-write open keeps every
    // index open already.
    if (m_open_state != kOpenRead || read_index == m_read_index)
        return;
    if (m_read_index)
        m_read_index->Close();
    m_read_index = nullptr;
    if (read_index) {
        read_index->OpenWithTable(kOpenRead);
        m_read_index = read_index;
    }
}

void XDBTable::OpenReadWrite()
{
    if (m_open_state == kOpenReadWrite)
        return;
    ForgetCachedRecords();
    if (m_open_state == kOpenRead)
        Close();
    m_open_state = kOpenReadWrite;
    try {
        DoOpenClose(kOpenReadWrite);
    } catch (...) {
        m_open_state = kClosed;
        m_count = 0;
        throw;
    }
    m_database->GetOpenTables().Append(this);
    try {
        for (XDBIndex* index : m_indexes)
            index->OpenWithTable(kOpenReadWrite);
    } catch (...) {
        // Half-open is no state to write in: close again.
        try {
            Close();
        } catch (...) {
        }
        throw;
    }
}

void XDBTable::Close()
{
    // Everything is closed even when one file fails; the first error is
    // passed on afterwards. A table open for writing saves its records
    // first: the data and the list of record numbers (which DoOpenClose
    // reports through m_records_saved), then the indexes. Indexes that could
    // name records whose bytes never reached the data file are dropped, so
    // the files on disk keep their previous, consistent state.
    std::exception_ptr error;
    // A table open for writing keeps its cached records until its indexes
    // have placed what they gathered, which compares against them.
    if (m_open_state != kOpenReadWrite)
        ForgetCachedRecords();
    if (m_open_state == kOpenRead) {
        try {
            if (m_read_index)
                m_read_index->Close();
        } catch (...) {
            error = std::current_exception();
        }
        m_read_index = nullptr;
    }
    if (m_open_state == kOpenReadWrite) {
        // Indexes place the inserts they gathered while the records can
        // still be read.
        for (XDBIndex* index : m_indexes) {
            try {
                index->Settle();
            } catch (...) {
                if (!error)
                    error = std::current_exception();
            }
        }
        ForgetCachedRecords();
    }
    if (m_open_state != kClosed) {
        bool const writing = m_open_state == kOpenReadWrite;
        m_records_saved = false;
        try {
            DoOpenClose(kClosed);
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
        if (writing) {
            for (XDBIndex* index : m_indexes) {
                if (!m_records_saved) {
                    index->Discard();
                    continue;
                }
                try {
                    index->Close();
                } catch (...) {
                    if (!error)
                        error = std::current_exception();
                }
            }
        }
        // After a failed close, an index file may no longer match the
        // records on disk (a save that failed keeps the previous file, and
        // a data write that failed may have changed records in place): the
        // files go, and the next open rebuilds them from the records.
        if (writing && error)
            for (XDBIndex* index : m_indexes)
                XDBDeleteQuietly(index->GetFileSpec());
        m_open_state = kClosed;
        m_database->GetOpenTables().Remove(static_cast<void const*>(this));
    }
    m_count = 0;
    if (error)
        std::rethrow_exception(error);
}

void XDBTable::SafeOpenRead(XDBTableSafeOpenInfo& info, XDBIndex* read_index)
{
    info.open_state = m_open_state;
    info.read_index = m_read_index;
    if (m_open_state == kOpenReadWrite)
        return;
    if (m_open_state == kClosed)
        OpenRead(read_index);
    else
        SetReadIndex(read_index);
}

void XDBTable::SafeOpenReadWrite(XDBTableSafeOpenInfo& info)
{
    info.open_state = m_open_state;
    info.read_index = m_read_index;
    if (m_open_state != kOpenReadWrite) {
        Close();
        OpenReadWrite();
    }
}

void XDBTable::SafeClose(XDBTableSafeOpenInfo& info)
{
    if (info.open_state != m_open_state) {
        Close();
        if (info.open_state == kOpenRead)
            OpenRead(info.read_index);
        else if (info.open_state == kOpenReadWrite)
            OpenReadWrite();
    } else if (m_open_state == kOpenRead) {
        SetReadIndex(info.read_index);
    }
}

uint32_t XDBTable::GetCountEvenClosed()
{
    if (m_open_state != kClosed)
        return m_count;
    OpenRead(nullptr);
    uint32_t count = m_count;
    Close();
    return count;
}

// ---------------------------------------------------------------------------
// Records

namespace {

// Slots of the record cache: a power of two between these, growing with the
// table.
const uint32_t kCacheMinSlots = 1u << 12;
const uint32_t kCacheMaxSlots = 1u << 20;
// What one cached record costs beside its bytes: the record object, its
// lists and the heap's overhead, as measured for short records.
const uint32_t kCachedRecordBytes = 224;

}  // namespace

XDBRecord const* XDBTable::PeekRecord(uint32_t idx, bool* cached)
{
    if (m_charged_records == 0) {
        // What a cached record of this table costs: the object and the heap's
        // overhead, its stored bytes and their unpacked copy.
        uint64_t const charge = kCachedRecordBytes + 2 * uint64_t(GetAverageStoredSize());
        m_record_charge = static_cast<uint32_t>(std::min<uint64_t>(charge, 1u << 20));
    }
    size_t slots = m_record_cache.size();
    if (slots == 0 || (slots < m_count && slots < kCacheMaxSlots)) {
        uint32_t wanted = static_cast<uint32_t>(std::max<size_t>(slots, kCacheMinSlots / 2));
        while (wanted <= slots || (wanted < m_count && wanted < kCacheMaxSlots))
            wanted <<= 1;
        // The slots are charged too; a refused growth keeps what is there.
        uint32_t const more = static_cast<uint32_t>((wanted - slots) * sizeof(CacheSlot));
        if (m_database->UseCacheMemory(more)) {
            // Grow, keeping what is cached: slots that differ under the old
            // mask differ under the wider one too.
            std::vector<CacheSlot> grown;
            try {
                grown.assign(wanted, CacheSlot{0, nullptr});
            } catch (...) {
                m_database->ReleaseMemory(more);
                throw;
            }
            for (CacheSlot const& slot : m_record_cache)
                if (slot.record)
                    grown[slot.idx & (wanted - 1)] = slot;
            m_record_cache.swap(grown);
        }
    }
    if (cached)
        *cached = false;
    if (m_record_cache.empty())
        return ReadInto(m_transient, idx);
    // The bits say whether the slot holds the record: a table far larger
    // than its cache then reads no slot for the records it does not hold.
    size_t const mask = m_record_cache.size() - 1;
    if (IsRecordCached(idx)) {
        if (cached)
            *cached = true;
        return m_record_cache[idx & mask].record;
    }
    bool charged = m_database->UseCacheMemory(m_record_charge);
    if (!charged && m_retired.size() >= std::max<size_t>(4096, m_count / 64)) {
        // Retired records hold the budget: let them go and try again.
        DeleteRetired();
        charged = m_database->UseCacheMemory(m_record_charge);
    }
    if (!charged)
        return ReadInto(m_transient, idx);  // the slot keeps what it holds
    CacheSlot& slot = m_record_cache[idx & mask];
    if (slot.record) {
        XDBRecord* evicted = slot.record;
        slot.record = nullptr;
        m_cached_bits.Clear(slot.idx);
        try {
            Retire(slot.idx, evicted);
        } catch (...) {
            m_database->ReleaseMemory(m_record_charge);
            throw;
        }
    }
    ++m_charged_records;
    try {
        slot.record = Get(idx);
    } catch (...) {
        ReleaseRecordCharge(1);
        throw;
    }
    slot.idx = idx;
    if (!slot.record) {
        ReleaseRecordCharge(1);
    } else {
        try {
            m_cached_bits.Set(idx);
        } catch (...) {
            delete slot.record;
            slot.record = nullptr;
            ReleaseRecordCharge(1);
            throw;
        }
    }
    if (cached)
        *cached = true;
    return slot.record;
}

XDBRecord const* XDBTable::ReadInto(std::unique_ptr<XDBRecord>& held, uint32_t idx)
{
    try {
        if (!held || !Reread(*held, idx))
            held.reset(Get(idx));
    } catch (...) {
        held.reset();
        throw;
    }
    return held.get();
}

XDBRecord const* XDBTable::ReadBatchRecord(size_t slot, uint32_t idx)
{
    if (slot >= m_batch_records.size())
        m_batch_records.resize(slot + 1);
    return ReadInto(m_batch_records[slot], idx);
}

void XDBTable::ReleaseRecordCharge(size_t records)
{
    m_charged_records -= records;
    m_database->ReleaseMemory(static_cast<uint32_t>(records * m_record_charge));
}

void XDBTable::ReleaseCacheSlots()
{
    m_database->ReleaseMemory(static_cast<uint32_t>(m_record_cache.size() * sizeof(CacheSlot)));
    std::vector<CacheSlot>().swap(m_record_cache);
}

void XDBTable::ForgetCachedRecord(uint32_t idx)
{
    if (m_record_cache.empty())
        return;
    CacheSlot& slot = m_record_cache[idx & (m_record_cache.size() - 1)];
    if (slot.record && slot.idx == idx) {
        XDBRecord* dropped = slot.record;
        slot.record = nullptr;
        m_cached_bits.Clear(idx);
        Retire(idx, dropped);
    }
}

void XDBTable::Retire(uint32_t idx, XDBRecord* record)
{
    for (XDBIndex* index : m_indexes)
        index->ForgetHint(idx);
    try {
        m_retired.push_back(record);
    } catch (...) {
        DeleteRetired();
        delete record;
        ReleaseRecordCharge(1);
        throw;
    }
    // Forgetting every hint costs a pass over each index: do it seldom.
    if (m_retired.size() > std::max<size_t>(4096, m_count / 8))
        DeleteRetired();
}

void XDBTable::DeleteRetired()
{
    for (XDBIndex* index : m_indexes)
        index->ForgetAllHints();
    for (XDBRecord* record : m_retired)
        delete record;
    ReleaseRecordCharge(m_retired.size());
    m_retired.clear();
}

void XDBTable::ForgetCachedRecords()
{
    for (XDBIndex* index : m_indexes)
        index->ForgetAllHints();
    size_t held = 0;
    for (CacheSlot& slot : m_record_cache) {
        if (slot.record)
            ++held;
        delete slot.record;
    }
    ReleaseRecordCharge(held);
    ReleaseCacheSlots();
    m_cached_bits.Release();
    DeleteRetired();
    std::vector<XDBRecord*>().swap(m_retired);
    m_transient.reset();
    std::vector<std::unique_ptr<XDBRecord>>().swap(m_batch_records);
}

void XDBTable::BypassIndexes()
{
    // The indexes place what they gathered by the records as they are now;
    // from here on their order may no longer follow the records.
    for (XDBIndex* index : m_indexes) {
        index->Settle();
        index->MarkDisordered();
    }
}

void XDBTable::CheckWritable(char const* operation) const
{
    if (m_open_state != kOpenReadWrite)
        XException::ThrowFHelper(0, "%s: table %s is not open for writing", operation, m_tag);
}

void XDBTable::CheckStored(XDBRecord const* record, char const* operation) const
{
    uint32_t idx = record->GetRecordIdx();
    if (idx >= m_count)
        XException::ThrowFHelper(0, "%s: record %u of table %s is beyond its %u records", operation, idx, m_tag,
                                 m_count);
}

XDBRecord* XDBTable::GetFixed(uint32_t idx, uint32_t size)
{
    void* data = GetIdxPart(idx, size);
    if (!data)
        return nullptr;
    return new XDBRecord(m_database, size, idx, data);
}

void XDBTable::PutFixed(uint32_t idx, XDBRecord* record, uint32_t size)
{
    CheckWritable("PutFixed");
    if (idx >= m_count)
        XException::ThrowFHelper(0, "PutFixed: record %u of table %s is beyond its %u records", idx, m_tag, m_count);
    BypassIndexes();
    ForgetCachedRecord(idx);
    PutIdxPart(idx, record->GetFixedData(), size);
}

void XDBTable::Put(XDBRecord* record)
{
    if (!record->IsModified())
        return;
    CheckWritable("Put");
    uint32_t idx = record->GetRecordIdx();
    if (idx != kNoRecord) {
        CheckStored(record, "Put");
        std::unique_ptr<XDBRecord> stored(Get(idx));
        if (!stored)
            XException::ThrowFHelper(0, "Put: record %u of table %s could not be read", idx, m_tag);
        // The indexes compare against the stored records, so they move the
        // number before the new data is written.
        for (XDBIndex* index : m_indexes)
            index->Update(stored.get(), record);
        ForgetCachedRecord(idx);
        PutIdx(idx, record);
    } else {
        ForgetCachedRecord(PutIdx(kNoRecord, record));
        for (XDBIndex* index : m_indexes)
            index->Insert(record);
    }
}

void XDBTable::PutIfRawDifferent(XDBRecord* record)
{
    uint32_t idx = record->GetRecordIdx();
    if (idx != kNoRecord) {
        CheckWritable("PutIfRawDifferent");
        CheckStored(record, "PutIfRawDifferent");
        std::unique_ptr<XDBRecord> stored(Get(idx));
        if (stored && record->CompareData(stored.get()) == 0)
            return;
    }
    record->SetModified();
    Put(record);
}

void XDBTable::PutFlagsNoModChange(XDBRecord* record)
{
    uint32_t idx = record->GetRecordIdx();
    if (idx == kNoRecord)
        return;
    CheckWritable("PutFlagsNoModChange");
    CheckStored(record, "PutFlagsNoModChange");
    BypassIndexes();
    ForgetCachedRecord(idx);
    PutIdxPart(idx, record->GetFixedData(), 4);
}

void XDBTable::PutUpdated(XDBRecord* record)
{
    record->SetUpdatedNoMod();
    PutFlagsNoModChange(record);
}

void XDBTable::PutImported(XDBRecord* record)
{
    record->SetImportedEverNoMod();
    record->SetImportedNowNoMod();
    PutFlagsNoModChange(record);
}

void XDBTable::PutAsImported(XDBRecord* record)
{
    if (!record->IsModified()) {
        PutImported(record);
        return;
    }
    record->SetImportedEverNoMod();
    record->SetImportedNowNoMod();
    Put(record);
}

void XDBTable::CopyFromMaster(XDBRecord* record)
{
    CheckWritable("CopyFromMaster");
    struct CopyFlag {
        XDBDatabase* db;
        explicit CopyFlag(XDBDatabase* d) : db(d) { db->PutCopyInProgress(true); }
        ~CopyFlag() { db->PutCopyInProgress(false); }
    } flag(m_database);

    uint32_t idx = record->GetRecordIdx();
    // Appending gives the record the next number; a record that would land
    // under another number than its own is refused.
    if (idx != kNoRecord && idx > m_count)
        XException::ThrowFHelper(0, "CopyFromMaster: record %u would be stored as %u in table %s", idx, m_count,
                                 m_tag);
    record->SetDatabase(m_database);
    std::unique_ptr<XDBRecord> stored(idx != kNoRecord && idx < m_count ? Get(idx) : nullptr);
    if (stored) {
        for (XDBIndex* index : m_indexes)
            index->Update(stored.get(), record);
        ForgetCachedRecord(idx);
        PutIdx(idx, record);
    } else {
        if (idx != kNoRecord && idx != m_count)
            XException::ThrowFHelper(0, "CopyFromMaster: record %u would be stored as %u in table %s", idx,
                                     m_count, m_tag);
        ForgetCachedRecord(PutIdx(kNoRecord, record));
        for (XDBIndex* index : m_indexes)
            index->Insert(record);
    }
}

// ---------------------------------------------------------------------------
// Whole-table operations

void XDBTable::Reset()
{
    ForgetCachedRecords();
    DoReset();
    // An open table stays open, empty: a later close writes no old count.
    if (m_open_state != kClosed)
        m_count = 0;
    for (XDBIndex* index : m_indexes)
        index->Reset(index->GetFileSpec());
}

void XDBTable::RebuildIndexes()
{
    OpenRead(nullptr);
    try {
        for (XDBIndex* index : m_indexes)
            index->Rebuild();
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

void XDBTable::RebuildIndex(XDBIndex* index)
{
    OpenRead(nullptr);
    try {
        index->Rebuild();
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

void XDBTable::HeaderPass(bool post)
{
    CheckWritable(post ? "PostProcessImportedRecords" : "PreProcessImportedRecords");
    uint32_t size = XDBRecord::XDBRecordFixedDataSize;
    for (uint32_t i = 0; i < m_count; ++i) {
        std::unique_ptr<XDBRecord> header(GetFixed(i, size));
        if (!header)
            continue;
        if (post) {
            header->ResolveImported();
            if (header->IsModified())
                PutFixed(i, header.get(), size);
        } else {
            header->InitImported();
            PutFixed(i, header.get(), size);
        }
    }
}

void XDBTable::PreProcessImportedRecords()
{
    HeaderPass(false);
}

void XDBTable::PostProcessImportedRecords()
{
    HeaderPass(true);
}

// ---------------------------------------------------------------------------
// Schema file

void XDBTable::Schema()
{
#ifndef X_HANDHELD  // the schema file is for desktop tools; the viewer writes none
    XFileSpec spec = GetFileSpec();
    spec.FileExt("XML");
    XString location(kSchemaNamespace);
    location += " schema.xsd";
    XXMLFile xml;
    xml.WriteFile(spec, XString("schema"), true, kSchemaNamespace, location.Get());
    xml.WriteElementStart(XString("table"));
    xml.WriteElementAttribute(XString("name"), XString(m_tag));
    xml.WriteElementDeclarationEnd(false);
    SchemaRecord(xml);
    SchemaIndexes(xml);
    xml.WriteElementEnd(XString("table"));
    xml.EndFileWrite(XString("schema"));
#endif
}

void XDBTable::SchemaIndexStart(XXMLFile& file, char const* name)
{
    file.WriteElementStart(XString("index"));
    file.WriteElementAttribute(XString("name"), XString(name));
    file.WriteElementDeclarationEnd(false);
}

void XDBTable::SchemaIndexField(XXMLFile& file, char const* name, bool descending, bool blank_sort_low)
{
    file.WriteElementStart(XString("field"));
    file.WriteElementAttribute(XString("descending"), XString(descending ? "1" : "0"));
    file.WriteElementAttribute(XString("blank-sort-low"), XString(blank_sort_low ? "1" : "0"));
    file.WriteElementString(XString(name));
    file.WriteElementEnd(XString("field"));
}

void XDBTable::SchemaIndexEnd(XXMLFile& file)
{
    file.WriteElementEnd(XString("index"));
}
