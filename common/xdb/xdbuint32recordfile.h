// XDBUInt32RecordFile: a file of fixed-size entries made of 32-bit words, a
// count followed by the entries; the base of index files and of the used and
// free lists of variable-record tables.
// The list is held in memory while its database's memory budget allows and
// written back whole on close; otherwise it works on the open file, entry by
// entry, or (an index that outgrows the budget while open) keeps most of its
// memory copy in a scratch file. Every way gives the same results.
// Pointers from GetRecordLocked are released with UnlockRecord; nothing else
// is handed to the caller.
#pragma once

#include <cstdint>
#include <vector>

#include "xdbentrystore.h"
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
    // The entry's words where the memory copy holds them at hand, else
    // null (a list on file, a chunk in the scratch file, entries not yet
    // placed): for looking ahead, never for reading what the list holds.
    // The second form also gives the entry's hint (null where none is kept).
    uint32_t const* EntryAtHand(uint32_t position) const
    {
        void const* hint;
        return EntryAtHand(position, hint);
    }
    uint32_t const* EntryAtHand(uint32_t position, void const*& hint) const
    {
        hint = nullptr;
        return m_in_memory && !m_unsettled ? m_store.Resident(position, hint) : nullptr;
    }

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

    // Places the entries an owner gathered (see MarkUnsettled); every
    // read or change of the list does so first.
    void Settle() const
    {
        if (m_unsettled) {
            m_unsettled = false;
            const_cast<XDBUInt32RecordFile*>(this)->SettlePending();
        }
    }
    // Whether the list was opened with entries from its file, or entries
    // were written directly (PutRecord, GetRecordLocked) or it was marked
    // so since: an index may then be out of the order of its records.
    bool IsDisordered() const { return m_disordered; }
    void MarkDisordered() { m_disordered = true; }
    uint32_t GetCount() const
    {
        Settle();
        return m_count;
    }
    uint32_t GetCapacity() const { return m_capacity; }
    bool IsModified() const { return m_modified; }
    bool IsInMemory() const { return m_in_memory; }
    // Whether part of the memory copy lies in a scratch file (SpillWhenFull).
    bool IsSpilling() const { return m_store.IsSpilling(); }
    bool IsOpen() const { return m_open; }
    XDBDatabase* GetDatabase() const { return m_database; }
    int32_t GetEntryShift() const { return m_entry_shift; }
    int32_t GetOpenMode() const { return m_mode; }

protected:
    // Entries an owner has accepted but not yet placed (an index gathers
    // inserts and places them in one sorted pass): marked with
    // MarkUnsettled, they are placed by SettlePending before anything reads
    // or changes the list, and dropped by DropPending when the list is
    // discarded.
    void MarkUnsettled() { m_unsettled = true; }
    virtual void SettlePending() {}
    virtual void DropPending() {}

    // Hints: one pointer kept beside every entry of the memory copy, for the
    // owner's use (an index keeps the record an entry names there). Only a
    // list that called KeepHints before it was opened keeps them.
    void KeepHints() { m_keep_hints = true; }
    // The hint slot of the entry at the position, null when the list keeps
    // no hints or works on the file; with words, also the entry itself.
    // Valid until the list changes.
    void const** GetHintSlot(uint32_t position, uint32_t const** words = nullptr);
    // Sets every hint to null.
    void ClearHints() { m_store.ClearHints(); }
    // A list whose entries go in at any position (an index) keeps part of
    // its memory copy in a scratch file when the budget refuses it more
    // memory, instead of working on its own file, where each such insert
    // moves the entries behind it.
    void SpillWhenFull() { m_spill_when_full = true; }
    // The entries in memory are not to be saved at the close.
    void KeepUnsaved()
    {
        Settle();
        m_modified = false;
    }

    XDBDatabase* m_database;

private:
    uint32_t EntryBytes() const { return 1u << m_entry_shift; }
    uint32_t EntryWords() const { return 1u << (m_entry_shift - 2); }
    // Bytes charged to the budget per entry of the memory copy: the entry
    // and its hint.
    uint32_t ChargeBytes() const { return EntryBytes() + (m_store.KeepsHints() ? sizeof(void*) : 0); }
    // Keeps the memory copy from growing further: first without hints, then
    // (a list that may) spilling or else working on the file.
    void MakeRoomFull();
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
    XDBEntryStore m_store;
    bool m_keep_hints = false;
    mutable bool m_unsettled = false;
    bool m_disordered = false;
    bool m_spill_when_full = false;
    bool m_modified;
    bool m_in_memory;
    bool m_open;
    int32_t m_mode;
    XFileSpec m_spec;
};
