// XDBEntryStore: the memory copy of a word record file (XDBUInt32RecordFile):
// entries of a fixed number of words in host order, kept in chunks so that
// inserting, deleting and moving single entries in a long list costs little
// whatever the position.
// A store that keeps hints holds one pointer beside every entry for its
// owner's use; hints are never written anywhere and start out null whenever
// an entry is made, loaded or overwritten; a moved entry takes its hint along.
// A store that is told to spill keeps at most a fixed number of chunks in
// memory and the others in a scratch file of its own, which is unlinked as
// soon as it is made, so it never outlives the store; a spilling store keeps
// no hints. Pointers into the store stay valid until the next call.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class XFile;
class XFileSpec;

class XDBEntryStore {
public:
    explicit XDBEntryStore(uint32_t words);
    ~XDBEntryStore();

    XDBEntryStore(XDBEntryStore const&) = delete;
    XDBEntryStore& operator=(XDBEntryStore const&) = delete;

    // Empties the store; a spilling store closes its scratch file and keeps
    // everything in memory again.
    void Clear();
    void KeepHints(bool keep);
    bool KeepsHints() const { return m_hints; }
    uint32_t Count() const { return m_count; }
    uint32_t* At(uint32_t position);
    uint32_t const* At(uint32_t position) const;
    // Where the entry lies while its chunk is in memory, else null; reads
    // nothing from the scratch file (for looking ahead).
    uint32_t const* Resident(uint32_t position) const;
    // As Resident, with the entry's hint (null when the store keeps none).
    uint32_t const* Resident(uint32_t position, void const*& hint) const;
    // The entry and its hint slot (null when the store keeps no hints).
    uint32_t* At(uint32_t position, void const**& hint);
    void Insert(uint32_t position, uint32_t const* data, void const* hint = nullptr);
    void Erase(uint32_t position);
    void Load(uint32_t const* words, uint32_t count);
    // Calls out(words, count) for the entries in order, a run at a time.
    template <class Out>
    void CopyOut(Out out) const;
    void ClearHints();

    // From now on keeps at most memory_bytes of chunks in memory and the
    // rest in a scratch file made (and unlinked at once) at the path; drops
    // every hint. Nothing changes when the file cannot be made.
    void Spill(XFileSpec const& scratch, uint32_t memory_bytes);
    bool IsSpilling() const { return m_scratch != nullptr; }

private:
    struct Chunk {
        std::vector<uint32_t> words;       // empty while the chunk is out
        std::vector<void const*> hints;    // empty unless the store keeps hints
        uint32_t count = 0;                // entries
        uint32_t slot = 0xFFFFFFFF;        // its place in the scratch file
        bool resident = true;
        bool dirty = true;                 // differs from its scratch copy
        bool referenced = false;           // used since the clock hand passed
    };
    uint32_t Locate(uint32_t position, uint32_t& offset) const;
    // The chunk in memory, read back from the scratch file when it is out.
    Chunk& Use(uint32_t chunk) const;
    void MakeRoom(Chunk const* keep) const;
    void Evict(Chunk& chunk) const;
    void Read(Chunk const& chunk, uint32_t* words) const;
    void Forget(Chunk* chunk);
    uint32_t SlotBytes() const;

    uint32_t m_words;
    uint32_t m_count;
    bool m_hints;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    // m_starts[i] is the position of the first entry of chunk i.
    std::vector<uint32_t> m_starts;
    // The chunk Locate found last; any value is safe (it is checked).
    mutable uint32_t m_last_chunk = 0;

    // Spilling: the scratch file, the chunks in memory (a clock over them),
    // and the scratch slots that erased chunks left.
    std::unique_ptr<XFile> m_scratch;
    uint32_t m_max_resident = 0;
    mutable std::vector<Chunk*> m_resident;
    mutable uint32_t m_hand = 0;
    mutable uint32_t m_slots = 0;
    mutable std::vector<uint32_t> m_free_slots;
    mutable std::vector<uint32_t> m_buffer;
};

template <class Out>
void XDBEntryStore::CopyOut(Out out) const
{
    for (std::unique_ptr<Chunk> const& chunk : m_chunks) {
        if (chunk->count == 0)
            continue;
        if (chunk->resident) {
            out(chunk->words.data(), chunk->count);
        } else {
            m_buffer.resize(static_cast<size_t>(chunk->count) * m_words);
            Read(*chunk, m_buffer.data());
            out(m_buffer.data(), chunk->count);
        }
    }
}
