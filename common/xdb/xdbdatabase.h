// XDBDatabase: the root object of the record database engine, one folder of
// tables. It owns its table objects and carries the settings every table,
// list file and record consults: the memory budget for list and index files
// kept in memory, the byte-order (swap) flag, the optional encryption engine
// and the copy-in-progress flag.
// The engine is not owned: its creator keeps it alive as long as the
// database. Records read from a table belong to the caller.
#pragma once

#include <cstdint>

#include "xfilespec.h"
#include "xstring.h"
#include "xvector.h"

class IProgress;
class XDBIndex;
class XDBTable;
class XEncryptionEngine;

class XDBDatabase {
public:
    // Copies the folder; the engine may be null. Both flags start clear.
    XDBDatabase(const XFileSpec& folder, uint32_t memoryBudget, XEncryptionEngine* engine);

    // Called at the end of Reset so that a derived database can write its
    // initial records. Does nothing here.
    virtual void Initialize();

    virtual ~XDBDatabase();

    // Whether the database exists on disk.
    virtual bool Exists() = 0;

    // Checks a password against what the database stored.
    virtual bool CheckPassword(const XString& password) = 0;

    XDBDatabase(const XDBDatabase&) = delete;
    XDBDatabase& operator=(const XDBDatabase&) = delete;

    // --- table set ---

    // Appends a table; the database owns it from now on.
    void AddTable(XDBTable* table);

    // Every table, in the order added (XDBTable*), owned by the database.
    XVector& GetTables() { return *m_tables; }
    // The open tables in the order opened (XDBTable*); tables add and remove
    // themselves as they open and close.
    XVector& GetOpenTables() { return *m_openTables; }

    // Closes the open tables from the last opened to the first.
    void CloseAllTables();
    // Closes every open table (last opened first) that the vector of
    // XDBTable* does not hold; null keeps none.
    void CloseNotInList(XVector* keep);
    // CloseNotInList with the vector, then opens its tables read-write, or
    // read-only without a read index, in vector order.
    void OpenTablesReadWriteCloseOthers(XVector* tables);
    void OpenTablesReadCloseOthers(XVector* tables);

    // --- whole-database operations ---

    // Resets every table in list order (ticking the progress, when given,
    // once per table), then calls Initialize. The tables should be closed.
    void Reset(IProgress* progress);
    // Closes every table, then rebuilds every table's indexes.
    void RebuildIndexes();
    // The bracket around one import pass over a table: opens it read-write,
    // runs its pre- or post-pass, and puts it back in the open state it had
    // (a read-only table with its read index).
    void PreProcessImportedTable(XDBTable* table);
    void PostProcessImportedTable(XDBTable* table);

    // --- settings ---

    const XFileSpec& GetFolder() const { return m_folder; }

    bool GetSwapWords() const { return m_swapWords; }
    void PutSwapWords(bool swap) { m_swapWords = swap; }

    bool GetCopyInProgress() const { return m_copyInProgress; }
    void PutCopyInProgress(bool copying) { m_copyInProgress = copying; }

    XEncryptionEngine* GetEncryptionEngine() const { return m_engine; }
    bool HasEncryptionEngine() const { return m_engine != nullptr; }

    // --- memory budget ---
    // Everything the engine keeps in memory for the database is charged to
    // it: lists and indexes held in memory, the pages of open data files and
    // the records the tables cache. Past the budget lists and indexes work
    // from files and caches stop growing.

    // False, changing nothing, when the remaining budget is below needed;
    // otherwise lowers the budget by amount.
    bool UseMemory(uint32_t amount, uint32_t needed);
    void ReleaseMemory(uint32_t amount);
    uint32_t GetMemoryBudget() const { return m_memoryBudget; }
    // The charge of a cache: granted only while part of the database's whole
    // budget stays free for its lists, which are worth more. Cached records
    // may take a fifth of the budget; the pages of data files (a page holds
    // many records, and a record read from one costs a copy, not a read) all
    // but an eighth.
    bool UseCacheMemory(uint32_t amount, bool pages = false)
    {
        uint32_t const keep = pages ? m_initialBudget / 4 : m_initialBudget / 5 * 4;
        return UseMemory(amount, amount + keep);
    }
    // The budget the database was made with.
    uint32_t GetInitialMemoryBudget() const { return m_initialBudget; }

    // --- encryption hooks; without an engine they pass everything through ---

    uint32_t CalcEncryptedSize(uint32_t size) const;
    void EncryptInPlace(void* data, uint32_t size) const;
    void DecryptInPlace(void* data, uint32_t size) const;
    // "" without an engine, else the engine's password.
    void GetPassword(XString& password) const;
    // Gives the engine a new password (and so a new key); nothing without one.
    void SetPassword(const XString& password);

    // --- byte order ---

    // Reverses the bytes of count words in place, whatever the flag.
    static void SwapUInt32Array(uint32_t* words, uint32_t count);
    // The same, only when the swap flag is set.
    void SwapUInt32ArrayIf(uint32_t* words, uint32_t count) const;
    // Reverses the word in place when the flag is set; returns its new value.
    uint32_t SwapUInt32If(uint32_t& word) const;

private:
    void DeleteTables();
    // Closes the open tables, last opened first. A table that fails to
    // close leaves the list either way; its error is passed on, or, when
    // not, the next table is closed.
    void CloseOpenTables(bool passErrorsOn);
    void ProcessImportedTable(XDBTable* table, bool post);

    XFileSpec m_folder;
    uint32_t m_memoryBudget;
    uint32_t m_initialBudget;
    XEncryptionEngine* m_engine;
    bool m_swapWords;
    bool m_copyInProgress;
    XVector* m_tables;
    XVector* m_openTables;
};
