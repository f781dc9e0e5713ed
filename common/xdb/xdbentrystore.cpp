/*
 * Holds a long list of fixed-size entries as a row of chunks, so an insert or erase moves the
 * words of one chunk and not of the whole list. Locate turns a position into a chunk and an
 * offset, using the start positions kept parallel to the chunks; Use then makes sure the chunk is
 * in memory. Before Spill that is a plain lookup. Afterwards Use may read the chunk back and write
 * others out, so a pointer handed out earlier can go stale with the next call.
 */
#include "xdbentrystore.h"

#include <algorithm>
#include <cstring>

#include "xdbfileio.h"
#include "xexception.h"
#include "xfile.h"
#include "xfilespec.h"

namespace {

// Entries per chunk before the chunk is split.
const uint32_t kChunkMax = 512;
// Chunks a spilling store keeps in memory at the least.
const uint32_t kMinResident = 4;

}  // namespace

XDBEntryStore::XDBEntryStore(uint32_t words) : m_words(words), m_count(0), m_hints(false) {}

XDBEntryStore::~XDBEntryStore() = default;

void XDBEntryStore::Clear()
{
    m_chunks.clear();
    m_starts.clear();
    m_count = 0;
    m_last_chunk = 0;
    m_resident.clear();
    m_hand = 0;
    m_slots = 0;
    m_free_slots.clear();
    std::vector<uint32_t>().swap(m_buffer);
    if (m_scratch) {
        // Moved out first, so the store no longer counts as spilling even when Close throws.
        std::unique_ptr<XFile> scratch(std::move(m_scratch));
        try {
            scratch->Close();
        } catch (...) {
            // An unlinked scratch file: nothing of it is kept.
        }
    }
}

// Turning hints on sets them all to null, even those already held; while spilling the request is
// ignored. Turning them off frees their memory.
void XDBEntryStore::KeepHints(bool keep)
{
    if (keep && m_scratch)
        return;
    m_hints = keep;
    for (std::unique_ptr<Chunk>& chunk : m_chunks) {
        if (keep && chunk->resident)
            chunk->hints.assign(chunk->count, nullptr);
        else
            std::vector<void const*>().swap(chunk->hints);
    }
}

// Slots have one size, so a slot left by one chunk fits another. With 2 words per entry it is 513
// * 2 * 4 = 4104 bytes.
uint32_t XDBEntryStore::SlotBytes() const
{
    return (kChunkMax + 1) * m_words * 4;
}

// Needs at least one chunk, and a position below m_count if the offset is to name an entry.
uint32_t XDBEntryStore::Locate(uint32_t position, uint32_t& offset) const
{
    // The last chunk that starts at or before the position. Bisections
    // probe one chunk many times in a row, so the last answer is tried first.
    auto holds = [this, position](uint32_t chunk) {
        return chunk < m_starts.size() && position >= m_starts[chunk]
               && (chunk + 1 == m_starts.size() || position < m_starts[chunk + 1]);
    };
    uint32_t chunk = m_last_chunk;
    if (!holds(chunk)) {
        // A list that only grows at its end (a used list) has chunks of
        // half the maximum each: its chunk follows from the position.
        chunk = position / (kChunkMax / 2);
        // Load cuts chunks of this size too: position 700 gives 700 / 256 = 2, a chunk starting at
        // 512, hence offset 188. Once entries were inserted or erased in the middle the guess can
        // miss, and the bisection decides.
        if (!holds(chunk)) {
            auto it = std::upper_bound(m_starts.begin(), m_starts.end(), position);
            chunk = static_cast<uint32_t>(it - m_starts.begin()) - 1;
        }
        m_last_chunk = chunk;
    }
    offset = position - m_starts[chunk];
    return chunk;
}

uint32_t const* XDBEntryStore::Resident(uint32_t position) const
{
    void const* hint;
    return Resident(position, hint);
}

// Does not mark the chunk as used, so looking ahead has no influence on what is evicted.
uint32_t const* XDBEntryStore::Resident(uint32_t position, void const*& hint) const
{
    hint = nullptr;
    if (position >= m_count)
        return nullptr;
    uint32_t offset;
    Chunk const& chunk = *m_chunks[Locate(position, offset)];
    if (!chunk.resident)
        return nullptr;
    if (m_hints)
        hint = chunk.hints[offset];
    return chunk.words.data() + static_cast<size_t>(offset) * m_words;
}

void XDBEntryStore::Read(Chunk const& chunk, uint32_t* words) const
{
    uint32_t const bytes = chunk.count * m_words * 4;
    if (XDBReadAt(*m_scratch, chunk.slot * SlotBytes(), words, bytes) != bytes)
        XException::ThrowFHelper(0, "Error reading the scratch file of a list");
}

// A clean chunk already has an equal copy in its slot and is just dropped. New chunks start out
// dirty, so none is dropped unwritten.
void XDBEntryStore::Evict(Chunk& chunk) const
{
    if (chunk.dirty) {
        if (chunk.slot == 0xFFFFFFFF) {
            if (!m_free_slots.empty()) {
                chunk.slot = m_free_slots.back();
                m_free_slots.pop_back();
            } else {
                chunk.slot = m_slots++;
            }
        }
        XDBWriteAt(*m_scratch, chunk.slot * SlotBytes(), chunk.words.data(), chunk.count * m_words * 4);
        // Cleared only after the write has returned; if that throws, the words are still in memory
        // and still marked as changed.
        chunk.dirty = false;
    }
    std::vector<uint32_t>().swap(chunk.words);
    chunk.resident = false;
}

// When the chunk to keep is still out, one place is left free for it: with a maximum of 4 the loop
// stops at 3. As the maximum is at least 4, there is another chunk to evict, and clearing the
// marks on the way makes the loop end.
void XDBEntryStore::MakeRoom(Chunk const* keep) const
{
    // A clock over the chunks in memory: a chunk used since the hand last
    // passed it is passed over once more.
    uint32_t const target = keep && keep->resident ? m_max_resident : m_max_resident - 1;
    while (m_resident.size() > target) {
        if (m_hand >= m_resident.size())
            m_hand = 0;
        Chunk* chunk = m_resident[m_hand];
        if (chunk == keep || chunk->referenced) {
            chunk->referenced = false;
            ++m_hand;
            continue;
        }
        Evict(*chunk);
        // The last chunk fills the gap and the hand stays put, so that chunk is looked at next.
        m_resident[m_hand] = m_resident.back();
        m_resident.pop_back();
    }
}

XDBEntryStore::Chunk& XDBEntryStore::Use(uint32_t index) const
{
    Chunk& chunk = *m_chunks[index];
    if (!m_scratch)
        return chunk;
    if (!chunk.resident) {
        MakeRoom(&chunk);
        // Read into a local vector, so a failed read leaves the chunk marked as out.
        std::vector<uint32_t> words(static_cast<size_t>(chunk.count) * m_words);
        Read(chunk, words.data());
        chunk.words.swap(words);
        chunk.resident = true;
        chunk.dirty = false;
        m_resident.push_back(&chunk);
    } else if (m_resident.size() > m_max_resident) {
        // A split in Insert, or Spill itself, can leave too many chunks in memory. With 40 chunks
        // and a maximum of 4, the first use after Spill evicts 36.
        MakeRoom(&chunk);
    }
    chunk.referenced = true;
    return chunk;
}

// Must run before the chunk is destroyed, because m_resident holds plain pointers. The freed slot
// needs no clearing: a chunk is written to it before being read back.
void XDBEntryStore::Forget(Chunk* chunk)
{
    if (!m_scratch)
        return;
    auto it = std::find(m_resident.begin(), m_resident.end(), chunk);
    if (it != m_resident.end()) {
        *it = m_resident.back();
        m_resident.pop_back();
    }
    if (chunk->slot != 0xFFFFFFFF)
        m_free_slots.push_back(chunk->slot);
}

// While spilling, even a mere look through this overload costs a write at eviction; the const one
// avoids that.
uint32_t* XDBEntryStore::At(uint32_t position)
{
    uint32_t offset;
    Chunk& chunk = Use(Locate(position, offset));
    chunk.dirty = true;  // the caller may change the entry through the pointer
    return chunk.words.data() + static_cast<size_t>(offset) * m_words;
}

uint32_t const* XDBEntryStore::At(uint32_t position) const
{
    uint32_t offset;
    uint32_t chunk = Locate(position, offset);
    return Use(chunk).words.data() + static_cast<size_t>(offset) * m_words;
}

uint32_t* XDBEntryStore::At(uint32_t position, void const**& hint)
{
    uint32_t offset;
    Chunk& chunk = Use(Locate(position, offset));
    hint = m_hints ? chunk.hints.data() + offset : nullptr;
    chunk.dirty = true;  // the caller may change the entry through the pointer
    return chunk.words.data() + static_cast<size_t>(offset) * m_words;
}

// A position at or past the end appends. The data must not point into this store, since Use may
// evict it and the insertion may move it.
void XDBEntryStore::Insert(uint32_t position, uint32_t const* data, void const* hint)
{
    if (m_chunks.empty()) {
        m_chunks.emplace_back(new Chunk);
        m_starts.push_back(0);
        if (m_scratch)
            m_resident.push_back(m_chunks.back().get());
    }
    uint32_t index;
    uint32_t offset;
    if (position >= m_count) {
        index = static_cast<uint32_t>(m_chunks.size()) - 1;
        offset = m_count - m_starts[index];
    } else {
        index = Locate(position, offset);
    }
    Chunk& c = Use(index);
    c.words.insert(c.words.begin() + static_cast<size_t>(offset) * m_words, data, data + m_words);
    if (m_hints)
        c.hints.insert(c.hints.begin() + offset, hint);
    ++c.count;
    c.dirty = true;
    ++m_count;
    for (size_t i = index + 1; i < m_starts.size(); ++i)
        ++m_starts[i];
    if (c.count > kChunkMax) {
        // Split the chunk in two halves; the new one is in memory and is
        // written out, when need be, by a later call.
        uint32_t half = c.count / 2;
        // Of 513 entries 256 stay and 257 move, so a list growing at its end leaves chunks of 256
        // behind.
        std::unique_ptr<Chunk> upper(new Chunk);
        upper->words.assign(c.words.begin() + static_cast<size_t>(half) * m_words, c.words.end());
        upper->count = c.count - half;
        if (m_hints)
            upper->hints.assign(c.hints.begin() + half, c.hints.end());
        // Only the owning pointers shift, not the chunks, so c and the pointers in m_resident stay
        // valid.
        m_chunks.insert(m_chunks.begin() + index + 1, std::move(upper));
        m_starts.insert(m_starts.begin() + index + 1, m_starts[index] + half);
        c.words.resize(static_cast<size_t>(half) * m_words);
        if (m_hints)
            c.hints.resize(half);
        c.count = half;
        if (m_scratch)
            m_resident.push_back(m_chunks[index + 1].get());
    }
}

// The position must be below Count(). Small neighbours are not merged; a chunk goes when its last
// entry does.
void XDBEntryStore::Erase(uint32_t position)
{
    uint32_t offset;
    uint32_t index = Locate(position, offset);
    Chunk& c = Use(index);
    auto first = c.words.begin() + static_cast<size_t>(offset) * m_words;
    c.words.erase(first, first + m_words);
    if (m_hints)
        c.hints.erase(c.hints.begin() + offset);
    --c.count;
    c.dirty = true;
    --m_count;
    for (size_t i = index + 1; i < m_starts.size(); ++i)
        --m_starts[i];
    if (c.count == 0) {
        Forget(&c);
        m_chunks.erase(m_chunks.begin() + index);
        m_starts.erase(m_starts.begin() + index);
    }
}

// Clears first, so the words must lie outside the store, and spilling ends. 600 entries become
// chunks of 256, 256 and 88.
void XDBEntryStore::Load(uint32_t const* words, uint32_t count)
{
    Clear();
    for (uint32_t done = 0; done < count;) {
        uint32_t n = std::min(count - done, kChunkMax / 2);
        std::unique_ptr<Chunk> chunk(new Chunk);
        chunk->words.assign(words + static_cast<size_t>(done) * m_words,
                            words + static_cast<size_t>(done + n) * m_words);
        chunk->count = n;
        if (m_hints)
            chunk->hints.assign(n, nullptr);
        m_chunks.push_back(std::move(chunk));
        m_starts.push_back(done);
        done += n;
    }
    m_count = count;
}

void XDBEntryStore::ClearHints()
{
    if (!m_hints)
        return;
    for (std::unique_ptr<Chunk>& chunk : m_chunks)
        std::fill(chunk->hints.begin(), chunk->hints.end(), nullptr);
}

void XDBEntryStore::Spill(XFileSpec const& scratch, uint32_t memory_bytes)
{
    if (m_scratch)
        return;
    std::unique_ptr<XFile> file(new XFile);
    try {
        file->Open(scratch, XFile::kRead | XFile::kWrite, false);
    } catch (...) {
        return;
    }
    // The open file is all the store needs: no name is left behind.
    XDBDeleteQuietly(scratch);
    KeepHints(false);
    // With 1 word per entry a slot is 2052 bytes, so 100000 bytes allow 48 chunks; 4000 bytes
    // would allow 1, raised to 4.
    m_max_resident = std::max(kMinResident, memory_bytes / SlotBytes());
    m_resident.clear();
    for (std::unique_ptr<Chunk>& chunk : m_chunks)
        m_resident.push_back(chunk.get());
    m_hand = 0;
    // Set last, as this pointer is what switches the other methods to spilling.
    m_scratch = std::move(file);
}
