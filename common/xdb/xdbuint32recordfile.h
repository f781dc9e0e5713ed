// XDBUInt32RecordFile: a file of fixed-size entries made of 32-bit words, a
// count followed by the entries; the base of index files and of the used and
// free lists of variable-record tables.
// The list is held in memory while its database's memory budget allows and
// written back whole on close; otherwise it works on the open file, entry by
// entry. Both ways give the same results.
// Pointers from GetRecordLocked are released with UnlockRecord; nothing else
// is handed to the caller.
#pragma once

#include <cstdint>
#include <vector>

#include "xfilespec.h"

class XDBDatabase;
class XFile;

class XDBUInt32RecordFile {
public:
    enum { kBlockEntries = 20 };

    XDBUInt32RecordFile(XDBDatabase* database, int32_t entry_shift);
    virtual ~XDBUInt32RecordFile();

    virtual XFileSpec GetFileSpec() const = 0;

    // mode 1 read-only, 3 read-write.
    void Open(int32_t mode, XFileSpec const& spec, bool table_empty, bool keep_on_file);
    void Close();
    // Writes the memory copy to the list's file, replacing the file whole
    // (a failure leaves the file as it was).
    void SaveMem();
    // Closes the list without writing anything: changes held in memory are
    // dropped, the file keeps what it holds.
    void Discard();
    void ClearMem();
    // Empties the list's file where one exists; an open list is emptied too
    // and stays open in its mode.
    void Reset(XFileSpec const& spec);

    void GetRecord(uint32_t position, uint32_t* out) const;
    void PutRecord(uint32_t position, uint32_t const* data);
    uint32_t* GetRecordLocked(uint32_t position) const;
    void UnlockRecord(uint32_t*& pointer) const;
    uint32_t GetNthRecordValue(uint32_t position, uint32_t word) const;

    void InsertRecord(uint32_t position, uint32_t const* data);
    void InsertRecord(uint32_t position, uint32_t value);
    void DeleteRecord(uint32_t position);
    void MoveRecord(uint32_t from, uint32_t to);

    static int Compare(uint32_t const* a, uint32_t const* b);
    bool Find(uint32_t const* key, uint32_t& position) const;
    uint32_t FindClosestPosAfter(uint32_t const* key) const;
    uint32_t GetNthByFirstValue(uint32_t value) const;

    // Grow or shrink the memory copy by one block of 20 entries; AddBlocks
    // returns false when the budget refuses.
    bool AddBlocks();
    void RemoveBlocks();

    uint32_t GetCount() const { return m_count; }
    uint32_t GetCapacity() const { return m_capacity; }
    bool IsModified() const { return m_modified; }
    bool IsInMemory() const { return m_in_memory; }
    bool IsOpen() const { return m_open; }
    XDBDatabase* GetDatabase() const { return m_database; }
    int32_t GetEntryShift() const { return m_entry_shift; }
    int32_t GetOpenMode() const { return m_mode; }

protected:
    // Hints: one pointer kept beside every entry of the memory copy, for the
    // owner's use (an index keeps the record an entry names there). Only a
    // list that called KeepHints before it was opened keeps them.
    void KeepHints() { m_store.KeepHints(); }
    // The hint slot of the entry at the position, null when the list keeps
    // no hints or works on the file; with words, also the entry itself.
    // Valid until the list changes.
    void const** GetHintSlot(uint32_t position, uint32_t const** words = nullptr);
    // Sets every hint to null.
    void ClearHints() { m_store.ClearHints(); }
    // The entries in memory are not to be saved at the close.
    void KeepUnsaved() { m_modified = false; }

    XDBDatabase* m_database;

private:
    // The memory copy: entries in host order, kept in chunks so that
    // inserting, deleting and moving single entries in a long list costs
    // little whatever the position. A store that keeps hints holds one
    // pointer beside every entry (see GetValueAndHint); hints are never
    // written to the file and start out null whenever an entry is made,
    // loaded or overwritten; a moved entry takes its hint along.
    class Store {
    public:
        explicit Store(uint32_t words) : m_words(words), m_count(0), m_hints(false) {}
        void Clear();
        void KeepHints() { m_hints = true; }
        uint32_t Count() const { return m_count; }
        uint32_t* At(uint32_t position);
        uint32_t const* At(uint32_t position) const;
        // The entry and its hint slot (null when the store keeps no hints).
        uint32_t* At(uint32_t position, void const**& hint);
        void Insert(uint32_t position, uint32_t const* data, void const* hint = nullptr);
        void Erase(uint32_t position);
        void Load(uint32_t const* words, uint32_t count);
        void CopyOut(uint32_t* words) const;
        void ClearHints();

    private:
        struct Chunk {
            std::vector<uint32_t> words;
            std::vector<void const*> hints;  // empty unless m_hints
        };
        uint32_t Locate(uint32_t position, uint32_t& offset) const;
        uint32_t m_words;
        uint32_t m_count;
        bool m_hints;
        std::vector<Chunk> m_chunks;
        // m_starts[i] is the position of the first entry of chunk i.
        std::vector<uint32_t> m_starts;
        // The chunk Locate found last; any value is safe (it is checked).
        mutable uint32_t m_last_chunk = 0;
    };

    uint32_t EntryBytes() const { return 1u << m_entry_shift; }
    uint32_t EntryWords() const { return 1u << (m_entry_shift - 2); }
    uint64_t EntryOffset(uint32_t position) const;
    void ReadEntryFromFile(uint32_t position, uint32_t* out) const;
    void WriteEntryToFile(uint32_t position, uint32_t const* data);
    void WriteCountToFile();
    void SwitchToFile();
    // Changes of a list on file (see the .cpp); each leaves the list as it
    // was when a write fails.
    void InsertOnFile(uint32_t position, uint32_t const* data);
    void MoveOnFile(uint32_t from, uint32_t to);
    void DeleteOnFile(uint32_t position);
    void ShiftOnFile(uint32_t to, uint32_t from, uint32_t count);
    uint32_t ShiftStep() const;
    void CheckOpen() const;
    void CloseFile();

    int32_t m_entry_shift;
    XFile* m_file;
    uint32_t m_capacity;
    uint32_t m_count;
    Store m_store;
    bool m_modified;
    bool m_in_memory;
    bool m_open;
    int32_t m_mode;
    XFileSpec m_spec;
};
