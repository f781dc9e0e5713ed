#include "xdbuint32recordfile.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "xdbdatabase.h"
#include "xdbfileio.h"
#include "xexception.h"
#include "xfile.h"

namespace {

// Memory that a spilling list keeps of its entries (not charged: it is what
// the list needs to work at all past the budget).
const uint32_t kSpillMemory = 1u << 20;
// Words a list gathers for each write when it is saved.
const size_t kSaveWords = 16384;

}  // namespace

// ---------------------------------------------------------------------------
// XDBUInt32RecordFile

XDBUInt32RecordFile::XDBUInt32RecordFile(XDBDatabase* database, int32_t entry_shift)
    : m_database(database)
    , m_entry_shift(entry_shift)
    , m_file(nullptr)
    , m_capacity(0)
    , m_count(0)
    , m_store(1u << (entry_shift - 2))
    , m_modified(false)
    , m_in_memory(false)
    , m_open(false)
    , m_mode(0)
{
}

XDBUInt32RecordFile::~XDBUInt32RecordFile()
{
    try {
        Close();
    } catch (...) {
        // A destructor cannot report; Close has released what it held.
    }
}

uint64_t XDBUInt32RecordFile::EntryOffset(uint32_t position) const
{
    return 4 + (static_cast<uint64_t>(position) << m_entry_shift);
}

void XDBUInt32RecordFile::CloseFile()
{
    if (m_file) {
        std::unique_ptr<XFile> file(m_file);
        m_file = nullptr;
        file->Close();
    }
}

void XDBUInt32RecordFile::Open(int32_t mode, XFileSpec const& spec, bool table_empty, bool keep_on_file)
{
    m_disordered = false;
    m_unsettled = false;
    DropPending();
    ClearMem();
    CloseFile();
    m_modified = false;
    m_count = 0;
    m_capacity = 0;
    m_spec = spec;
    m_mode = mode;
    m_open = true;
    m_in_memory = true;
    m_store.KeepHints(m_keep_hints);

    if (table_empty || !spec.Exists())
        return;

    m_in_memory = false;
    m_file = new XFile;
    try {
        m_file->Open(spec, mode, false);
        uint32_t n = 0;
        if (XDBReadAt(*m_file, 0, &n, 4) != 4)
            XException::ThrowFHelper(0, "List file too short for its count: %s", spec.Path());
        m_database->SwapUInt32If(n);
        // The count comes from the file: it must not claim more entries than
        // the file holds.
        uint64_t end = EntryOffset(n);
        if (end > XDBFileSize(*m_file))
            XException::ThrowFHelper(0, "List file count %u exceeds the file: %s", n, spec.Path());
        m_count = n;
        m_capacity = n;
        // Nothing tells whether entries that come from the file follow
        // their records' order.
        m_disordered = n != 0;
        if (keep_on_file)
            return;

        uint64_t capacity = (static_cast<uint64_t>(n) + kBlockEntries - 1) / kBlockEntries * kBlockEntries;
        uint64_t bytes = capacity * ChargeBytes();
        if (m_store.KeepsHints() && bytes > m_database->GetMemoryBudget()) {
            // Without hints, if that fits.
            m_store.KeepHints(false);
            bytes = capacity * ChargeBytes();
        }
        if (bytes > 0xFFFFFFFFull
            || !m_database->UseMemory(static_cast<uint32_t>(bytes), static_cast<uint32_t>(bytes)))
            return;  // stays on the open file

        try {
            std::vector<uint32_t> words(static_cast<size_t>(n) * EntryWords());
            uint32_t want = static_cast<uint32_t>(end - 4);
            if (XDBReadAt(*m_file, 4, words.data(), want) != want)
                XException::ThrowFHelper(0, "Error reading from file: %s", spec.Path());
            m_database->SwapUInt32ArrayIf(words.data(), static_cast<uint32_t>(words.size()));
            m_store.Load(words.data(), n);
        } catch (...) {
            m_database->ReleaseMemory(static_cast<uint32_t>(bytes));
            m_store.Clear();
            throw;
        }
        m_capacity = static_cast<uint32_t>(capacity);
        m_in_memory = true;
        CloseFile();
    } catch (...) {
        try {
            CloseFile();
        } catch (...) {
        }
        m_count = 0;
        m_capacity = 0;
        m_open = false;
        m_in_memory = false;
        throw;
    }
}

void XDBUInt32RecordFile::Close()
{
    Settle();
    if (m_in_memory) {
        try {
            if (m_modified)
                SaveMem();
        } catch (...) {
            ClearMem();
            m_count = 0;
            m_modified = false;
            m_open = false;
            throw;
        }
        ClearMem();
    } else {
        try {
            CloseFile();
        } catch (...) {
            m_count = 0;
            m_modified = false;
            m_open = false;
            throw;
        }
    }
    m_count = 0;
    m_capacity = 0;
    m_modified = false;
    m_open = false;
    m_in_memory = false;
}

void XDBUInt32RecordFile::SaveMem()
{
    Settle();
    // Gathered into writes of up to 64 KiB: no second copy of a long list,
    // and few writes for a short one.
    XDBReplaceFileWith(m_spec, [this](XFile& file) {
        std::vector<uint32_t> buffer;
        size_t const limit = kSaveWords;
        buffer.reserve(std::min<size_t>(limit, 1 + static_cast<size_t>(m_count) * EntryWords()));
        auto flush = [&] {
            m_database->SwapUInt32ArrayIf(buffer.data(), static_cast<uint32_t>(buffer.size()));
            file.Write(buffer.data(), static_cast<uint32_t>(buffer.size() * 4));
            buffer.clear();
        };
        buffer.push_back(m_count);
        m_store.CopyOut([&](uint32_t const* words, uint32_t count) {
            size_t left = static_cast<size_t>(count) * EntryWords();
            while (left != 0) {
                size_t const n = std::min(left, limit - buffer.size());
                buffer.insert(buffer.end(), words, words + n);
                words += n;
                left -= n;
                if (buffer.size() == limit)
                    flush();
            }
        });
        if (!buffer.empty())
            flush();
    });
}

void XDBUInt32RecordFile::Discard()
{
    m_unsettled = false;
    DropPending();
    if (m_in_memory) {
        ClearMem();
    } else {
        try {
            CloseFile();
        } catch (...) {
            // The list is given up; what its file holds stays.
        }
    }
    m_count = 0;
    m_capacity = 0;
    m_modified = false;
    m_open = false;
    m_in_memory = false;
}

void XDBUInt32RecordFile::ClearMem()
{
    if (!m_in_memory)
        return;
    if (m_capacity)
        m_database->ReleaseMemory(m_capacity * ChargeBytes());
    m_store.Clear();
    m_count = 0;
    m_capacity = 0;
    m_in_memory = false;
}

void XDBUInt32RecordFile::Reset(XFileSpec const& spec)
{
    // What an open list holds would otherwise be saved over the emptied file.
    bool const open = m_open;
    int32_t const mode = m_mode;
    if (open)
        Discard();
    if (spec.Exists()) {
        uint32_t zero = 0;
        XDBReplaceFile(spec, &zero, 4);
    }
    if (open)
        Open(mode, spec, true, false);
}

void XDBUInt32RecordFile::CheckOpen() const
{
    if (!m_open)
        XException::ThrowFHelper(0, "List file is not open: %s", m_spec.Path());
}

void XDBUInt32RecordFile::ReadEntryFromFile(uint32_t position, uint32_t* out) const
{
    uint32_t bytes = EntryBytes();
    if (XDBReadAt(*m_file, static_cast<uint32_t>(EntryOffset(position)), out, bytes) != bytes)
        XException::ThrowFHelper(0, "Error reading from file: %s", m_spec.Path());
    m_database->SwapUInt32ArrayIf(out, EntryWords());
}

void XDBUInt32RecordFile::WriteEntryToFile(uint32_t position, uint32_t const* data)
{
    uint32_t words[2];
    std::memcpy(words, data, EntryBytes());
    m_database->SwapUInt32ArrayIf(words, EntryWords());
    XDBWriteAt(*m_file, static_cast<uint32_t>(EntryOffset(position)), words, EntryBytes());
}

void XDBUInt32RecordFile::WriteCountToFile()
{
    uint32_t n = m_count;
    m_database->SwapUInt32If(n);
    XDBWriteAt(*m_file, 0, &n, 4);
}

void XDBUInt32RecordFile::GetRecord(uint32_t position, uint32_t* out) const
{
    Settle();
    if (m_in_memory)
        std::memcpy(out, m_store.At(position), EntryBytes());
    else
        ReadEntryFromFile(position, out);
}

void XDBUInt32RecordFile::PutRecord(uint32_t position, uint32_t const* data)
{
    Settle();
    m_disordered = true;
    CheckOpen();
    if (m_in_memory) {
        void const** hint;
        std::memcpy(m_store.At(position, hint), data, EntryBytes());
        if (hint)
            *hint = nullptr;
    } else {
        WriteEntryToFile(position, data);
    }
    m_modified = true;
}

uint32_t* XDBUInt32RecordFile::GetRecordLocked(uint32_t position) const
{
    Settle();
    const_cast<XDBUInt32RecordFile*>(this)->m_disordered = true;
    if (m_in_memory) {
        // The entry may be changed through the pointer: its hint goes.
        void const** hint;
        uint32_t* entry = const_cast<XDBEntryStore&>(m_store).At(position, hint);
        if (hint)
            *hint = nullptr;
        return entry;
    }
    std::unique_ptr<uint32_t[]> entry(new uint32_t[EntryWords()]);
    ReadEntryFromFile(position, entry.get());
    return entry.release();
}

void XDBUInt32RecordFile::UnlockRecord(uint32_t*& pointer) const
{
    if (!m_in_memory)
        delete[] pointer;
    pointer = nullptr;
}

void const** XDBUInt32RecordFile::GetHintSlot(uint32_t position, uint32_t const** words)
{
    Settle();
    if (!m_in_memory || !m_store.KeepsHints())
        return nullptr;
    void const** hint;
    uint32_t const* entry = m_store.At(position, hint);
    if (words)
        *words = entry;
    return hint;
}

uint32_t XDBUInt32RecordFile::GetNthRecordValue(uint32_t position, uint32_t word) const
{
    Settle();
    if (m_in_memory)
        return m_store.At(position)[word];
    uint32_t entry[2];
    ReadEntryFromFile(position, entry);
    return entry[word];
}

bool XDBUInt32RecordFile::AddBlocks()
{
    uint64_t need = (static_cast<uint64_t>(m_capacity) + kBlockEntries) * ChargeBytes();
    uint32_t amount = static_cast<uint32_t>(kBlockEntries) * ChargeBytes();
    if (need > 0xFFFFFFFFull || !m_database->UseMemory(amount, static_cast<uint32_t>(need)))
        return false;
    m_capacity += kBlockEntries;
    return true;
}

void XDBUInt32RecordFile::RemoveBlocks()
{
    m_capacity -= kBlockEntries;
    m_database->ReleaseMemory(static_cast<uint32_t>(kBlockEntries) * ChargeBytes());
}

void XDBUInt32RecordFile::MakeRoomFull()
{
    if (m_store.KeepsHints()) {
        // The hints go first: they only save lookups.
        m_database->ReleaseMemory(m_capacity * static_cast<uint32_t>(sizeof(void*)));
        m_store.KeepHints(false);
        if (AddBlocks())
            return;
    }
    if (m_spill_when_full) {
        XFileSpec scratch(m_spec);
        XString name(m_spec.FileName());
        name += ".swap";
        scratch.FileName(name);
        m_store.Spill(scratch, kSpillMemory);
        if (m_store.IsSpilling()) {
            // The entries held in memory are bounded from now on.
            m_database->ReleaseMemory(m_capacity * ChargeBytes());
            m_capacity = 0;
            return;
        }
    }
    SwitchToFile();
}

void XDBUInt32RecordFile::SwitchToFile()
{
    SaveMem();
    ClearMem();
    Open(3, m_spec, false, true);
}

void XDBUInt32RecordFile::InsertRecord(uint32_t position, uint32_t const* data)
{
    Settle();
    CheckOpen();
    if (position > m_count)
        position = m_count;
    if (m_in_memory && !m_store.IsSpilling() && m_count == m_capacity && !AddBlocks())
        MakeRoomFull();
    if (m_in_memory) {
        m_store.Insert(position, data);
        ++m_count;
    } else {
        InsertOnFile(position, data);
    }
    m_modified = true;
}

void XDBUInt32RecordFile::InsertRecord(uint32_t position, uint32_t value)
{
    uint32_t entry[2] = {value, 0};
    InsertRecord(position, entry);
}

void XDBUInt32RecordFile::DeleteRecord(uint32_t position)
{
    Settle();
    CheckOpen();
    if (m_in_memory) {
        m_store.Erase(position);
        --m_count;
        if (!m_store.IsSpilling() && m_capacity >= kBlockEntries && m_count == m_capacity - kBlockEntries)
            RemoveBlocks();
    } else {
        DeleteOnFile(position);
    }
    m_modified = true;
}

void XDBUInt32RecordFile::MoveRecord(uint32_t from, uint32_t to)
{
    Settle();
    CheckOpen();
    if (from == to)
        return;
    if (m_in_memory) {
        uint32_t entry[2];
        void const** slot;
        std::memcpy(entry, m_store.At(from, slot), EntryBytes());
        void const* hint = slot ? *slot : nullptr;
        m_store.Erase(from);
        m_store.Insert(to, entry, hint);
    } else {
        MoveOnFile(from, to);
    }
    m_modified = true;
}

// ---------------------------------------------------------------------------
// Changes on the file
//
// A list on file is changed in place, and a write may fail part way (a full
// disk, a pulled card). The one write that lengthens the file, the only one
// a full disk refuses, comes first; entries are then shifted in steps of one
// write each, every step leaving the entry it overwrote in the place next to
// it. When a write fails, the steps done are undone, so the list is as it
// was. Only a file that refuses the undo as well (a device that takes no
// write at all any more) leaves an insert with one entry listed twice, next
// to itself, and a move or delete without the entry it was moving.

uint32_t XDBUInt32RecordFile::ShiftStep() const
{
    return XFile::kBufferSize >> m_entry_shift;
}

void XDBUInt32RecordFile::ShiftOnFile(uint32_t to, uint32_t from, uint32_t count)
{
    m_file->Move(static_cast<uint32_t>(EntryOffset(to)), static_cast<uint32_t>(EntryOffset(from)),
                 count << m_entry_shift);
}

void XDBUInt32RecordFile::InsertOnFile(uint32_t position, uint32_t const* data)
{
    uint32_t const n = m_count;
    uint32_t last[2];
    if (position < n)
        ReadEntryFromFile(n - 1, last);
    WriteEntryToFile(n, position < n ? last : data);
    m_count = n + 1;
    try {
        WriteCountToFile();
    } catch (...) {
        m_count = n;
        throw;
    }
    if (position == n)
        return;
    // Entries [low, n] now hold the old entries [low - 1, n - 1].
    uint32_t low = n;
    try {
        while (low > position + 1) {
            uint32_t k = std::min(ShiftStep(), low - position - 1);
            ShiftOnFile(low - k, low - k - 1, k);
            low -= k;
        }
        WriteEntryToFile(position, data);
    } catch (...) {
        try {
            ShiftOnFile(low - 1, low, n - low + 1);
            m_count = n;
            WriteCountToFile();
            XDBTruncate(*m_file, static_cast<uint32_t>(EntryOffset(n)));
        } catch (...) {
        }
        throw;
    }
}

void XDBUInt32RecordFile::MoveOnFile(uint32_t from, uint32_t to)
{
    uint32_t entry[2];
    ReadEntryFromFile(from, entry);
    if (from < to) {
        // Entries [from, next) hold the old entries [from + 1, next].
        uint32_t next = from;
        try {
            while (next < to) {
                uint32_t k = std::min(ShiftStep(), to - next);
                ShiftOnFile(next, next + 1, k);
                next += k;
            }
            WriteEntryToFile(to, entry);
        } catch (...) {
            try {
                ShiftOnFile(from + 1, from, next - from);
                WriteEntryToFile(from, entry);
            } catch (...) {
            }
            throw;
        }
    } else {
        // Entries (high, from] hold the old entries [high, from).
        uint32_t high = from;
        try {
            while (high > to) {
                uint32_t k = std::min(ShiftStep(), high - to);
                ShiftOnFile(high - k + 1, high - k, k);
                high -= k;
            }
            WriteEntryToFile(to, entry);
        } catch (...) {
            try {
                ShiftOnFile(high, high + 1, from - high);
                WriteEntryToFile(from, entry);
            } catch (...) {
            }
            throw;
        }
    }
}

void XDBUInt32RecordFile::DeleteOnFile(uint32_t position)
{
    uint32_t const n = m_count;
    // The entry goes to the end, then the count drops below it.
    if (position + 1 < n)
        MoveOnFile(position, n - 1);
    m_count = n - 1;
    try {
        WriteCountToFile();
    } catch (...) {
        m_count = n;
        try {
            if (position + 1 < n)
                MoveOnFile(n - 1, position);
        } catch (...) {
        }
        throw;
    }
    XDBTruncate(*m_file, static_cast<uint32_t>(EntryOffset(m_count)));
}

int XDBUInt32RecordFile::Compare(uint32_t const* a, uint32_t const* b)
{
    if (!a)
        return b ? -1 : 0;
    if (!b)
        return 1;
    if (*a < *b)
        return -1;
    return *a > *b ? 1 : 0;
}

bool XDBUInt32RecordFile::Find(uint32_t const* key, uint32_t& position) const
{
    Settle();
    position = 0;
    if (m_count == 0)
        return false;
    uint32_t k = *key;
    uint32_t low = 0;
    uint32_t high = m_count - 1;
    for (;;) {
        uint32_t middle = low + (high - low) / 2;
        position = middle;
        uint32_t v = GetNthRecordValue(middle, 0);
        if (k == v)
            return true;
        if (k < v) {
            if (middle == 0)
                return false;
            high = middle - 1;
        } else {
            low = middle + 1;
        }
        if (high < low)
            return false;
    }
}

uint32_t XDBUInt32RecordFile::FindClosestPosAfter(uint32_t const* key) const
{
    Settle();
    if (m_count == 0)
        return 0;
    uint32_t position;
    Find(key, position);
    while (position < m_count && GetNthRecordValue(position, 0) <= *key)
        ++position;
    return position;
}

uint32_t XDBUInt32RecordFile::GetNthByFirstValue(uint32_t value) const
{
    Settle();
    for (uint32_t i = 0; i < m_count; ++i)
        if (GetNthRecordValue(i, 0) == value)
            return i;
    return 0xFFFFFFFF;
}
