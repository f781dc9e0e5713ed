/*
 * Holds a set of tables and what they share: the folder, a memory budget, an optional encryption
 * engine and the byte-order switch. One list owns the tables, and a second one names those that
 * are open, which a table leaves when it closes. The operations on the whole set walk one of these
 * lists: closing and switching tables use the open list, resetting and rebuilding indexes the full
 * one.
 */
#include "xdbdatabase.h"

#include "iprogress.h"
#include "xdbtable.h"
#include "xencryptionengine.h"

XDBDatabase::XDBDatabase(const XFileSpec& folder, uint32_t memoryBudget, XEncryptionEngine* engine)
    : m_folder(folder),
      m_memoryBudget(memoryBudget),
      m_initialBudget(memoryBudget),
      m_engine(engine),
      m_swapWords(false),
      m_copyInProgress(false),
      m_tables(new XVector(5, nullptr)),
      m_openTables(new XVector(5, nullptr))
{
}

// Does nothing at this level; Reset calls it once all tables have been reset.
void XDBDatabase::Initialize()
{
}

XDBDatabase::~XDBDatabase()
{
    // A destructor must not throw (it may run while another exception
    // unwinds): a table whose close fails is passed over and the others are
    // still closed.
    CloseOpenTables(false);
    // This list only refers to tables. They are owned through m_tables and deleted there, after
    // the closing above.
    delete m_openTables;
    DeleteTables();
    delete m_tables;
}

// The database takes ownership: DeleteTables deletes the table.
void XDBDatabase::AddTable(XDBTable* table)
{
    m_tables->Append(table);
}

// Takes amount from the budget, but only if needed is available as well. With 100 left, an amount
// of 30 and a need of 80 succeeds and leaves 70; the same call again then fails and takes nothing.
bool XDBDatabase::UseMemory(uint32_t amount, uint32_t needed)
{
    if (m_memoryBudget < needed || m_memoryBudget < amount)
        return false;
    m_memoryBudget -= amount;
    return true;
}

// The amount must be one that a successful UseMemory took, or the budget no longer matches the
// memory in use.
void XDBDatabase::ReleaseMemory(uint32_t amount)
{
    m_memoryBudget += amount;
}

// Without an engine data is stored as it is, so the size stays the same.
uint32_t XDBDatabase::CalcEncryptedSize(uint32_t size) const
{
    return m_engine != nullptr ? m_engine->CalcEncryptedSize(size) : size;
}

void XDBDatabase::EncryptInPlace(void* data, uint32_t size) const
{
    if (m_engine != nullptr)
        m_engine->EncryptInPlace(data, size);
}

void XDBDatabase::DecryptInPlace(void* data, uint32_t size) const
{
    if (m_engine != nullptr)
        m_engine->DecryptInPlace(data, size);
}

void XDBDatabase::GetPassword(XString& password) const
{
    password = "";
    if (m_engine != nullptr)
        password = m_engine->GetPassword();
}

void XDBDatabase::SetPassword(const XString& password)
{
    if (m_engine != nullptr)
        m_engine->PutPassword(password);
}

void XDBDatabase::SwapUInt32Array(uint32_t* words, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        words[i] = __builtin_bswap32(words[i]);
}

void XDBDatabase::SwapUInt32ArrayIf(uint32_t* words, uint32_t count) const
{
    if (m_swapWords)
        SwapUInt32Array(words, count);
}

// Changes the word in place and also returns it, so a caller may use either. Swapping twice
// restores the word, so the same call serves reading and writing: 0x00000005 becomes 0x05000000
// and back.
uint32_t XDBDatabase::SwapUInt32If(uint32_t& word) const
{
    if (m_swapWords)
        word = __builtin_bswap32(word);
    return word;
}

// ---------------------------------------------------------------------------
// The set of tables

namespace {

XDBTable* TableAt(const XVector& tables, uint32_t index)
{
    return static_cast<XDBTable*>(tables.Get(index));
}

} // namespace

void XDBDatabase::DeleteTables()
{
    for (uint32_t i = 0; i < m_tables->Count(); i++)
        delete TableAt(*m_tables, i);
    m_tables->RemoveAll();
}

void XDBDatabase::CloseAllTables()
{
    CloseOpenTables(true);
}

// Works from the end of the list, which shrinks as tables close. With passErrorsOn the first error
// ends the loop, and the tables before the failing one stay open.
void XDBDatabase::CloseOpenTables(bool passErrorsOn)
{
    while (m_openTables->Count() != 0) {
        uint32_t last = m_openTables->Count() - 1;
        XDBTable* table = TableAt(*m_openTables, last);
        try {
            table->Close();
        } catch (...) {
            if (passErrorsOn)
                throw;
        }
        // A table leaves the list as it closes; never loop on one that did not.
        if (m_openTables->Count() > last && m_openTables->Get(last) == table)
            m_openTables->Remove(last);
    }
}

// Runs backwards, so a table that leaves the list does not shift those still to be visited. With a
// null list every open table is closed.
void XDBDatabase::CloseNotInList(XVector* keep)
{
    for (uint32_t i = m_openTables->Count(); i-- > 0;) {
        // One close may take more than one table off the list, which can leave the index past its
        // end.
        if (i >= m_openTables->Count())
            continue;
        XDBTable* table = TableAt(*m_openTables, i);
        if (keep == nullptr || !keep->Contains(table))
            table->Close();
    }
}

// The others are closed before any table is opened. Tables in the list that are already open are
// not closed first, and a null list only closes.
void XDBDatabase::OpenTablesReadWriteCloseOthers(XVector* tables)
{
    CloseNotInList(tables);
    if (tables == nullptr)
        return;
    for (uint32_t i = 0; i < tables->Count(); i++)
        TableAt(*tables, i)->OpenReadWrite();
}

void XDBDatabase::OpenTablesReadCloseOthers(XVector* tables)
{
    CloseNotInList(tables);
    if (tables == nullptr)
        return;
    for (uint32_t i = 0; i < tables->Count(); i++)
        TableAt(*tables, i)->OpenRead(nullptr);
}

void XDBDatabase::Reset(IProgress* progress)
{
    for (uint32_t i = 0; i < m_tables->Count(); i++) {
        TableAt(*m_tables, i)->Reset();
        if (progress != nullptr)
            progress->Tick();
    }
    Initialize();
}

// An error while closing is passed on, so no index is rebuilt unless all tables closed.
void XDBDatabase::RebuildIndexes()
{
    CloseAllTables();
    for (uint32_t i = 0; i < m_tables->Count(); i++)
        TableAt(*m_tables, i)->RebuildIndexes();
}

void XDBDatabase::PreProcessImportedTable(XDBTable* table)
{
    ProcessImportedTable(table, false);
}

void XDBDatabase::PostProcessImportedTable(XDBTable* table)
{
    ProcessImportedTable(table, true);
}

// Runs one of the two import steps with the table open for writing, then puts it back as it was:
// left open if it was open for writing, reopened with the same index if it was open for reading,
// otherwise closed.
void XDBDatabase::ProcessImportedTable(XDBTable* table, bool post)
{
    // The state and the index must be noted before OpenReadWrite, which changes how the table is
    // open.
    int32_t state = table->GetOpenState();
    XDBIndex* readIndex = table->GetReadIndex();
    table->OpenReadWrite();
    if (post)
        table->PostProcessImportedRecords();
    else
        table->PreProcessImportedRecords();
    if (state == XDBTable::kOpenReadWrite)
        return;
    table->Close();
    if (state == XDBTable::kOpenRead)
        table->OpenRead(readIndex);
}
