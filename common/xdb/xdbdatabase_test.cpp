/*
 * Checks the database base class through a concrete test database: first budget, encryption hooks
 * and byte order, then the handling of tables in a temporary folder. The table tests watch closing
 * through one shared string: a table adds its tag as its files close, so the string spells out
 * which tables closed and in what order. Tables are made with new and handed to AddTable, after
 * which the database deletes them. Folder and string must outlive the database, because destroying
 * it still closes tables.
 */
#include "xdbdatabase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "iprogress.h"
#include "xdbtestdatabase.h"
#include "xdbtestsupport.h"
#include "xexception.h"
#include "xrijndaelengine.h"

// The two figures of UseMemory are kept apart here: 20 bytes would fit into 30, but 40 must be
// free, so the request is refused and the budget stays 30. Exactly 40 is enough, and only 20 are
// taken.
TEST(XDBDatabase, MemoryBudget)
{
    XDBTestDatabase tight(nullptr, false, 30);
    EXPECT_FALSE(tight.UseMemory(20, 40));
    EXPECT_EQ(tight.GetMemoryBudget(), 30u);

    XDBTestDatabase enough(nullptr, false, 40);
    EXPECT_TRUE(enough.UseMemory(20, 40));
    EXPECT_EQ(enough.GetMemoryBudget(), 20u);
    enough.ReleaseMemory(20);
    EXPECT_EQ(enough.GetMemoryBudget(), 40u);

    // A budget of 1 byte refuses every non-empty file.
    XDBTestDatabase one(nullptr, false, 1);
    EXPECT_FALSE(one.UseMemory(4, 4));
    EXPECT_TRUE(one.UseMemory(0, 0));
}

TEST(XDBDatabase, EncryptionHooksWithoutAnEngine)
{
    XDBTestDatabase db;
    EXPECT_FALSE(db.HasEncryptionEngine());
    EXPECT_EQ(db.CalcEncryptedSize(5), 5u);
    db.SetPassword(XString("secret"));
    // Starts non-empty, so the check shows that GetPassword overwrites the string.
    XString password("left over");
    db.GetPassword(password);
    EXPECT_EQ(password, "");
    unsigned char data[16] = {1, 2, 3};
    db.EncryptInPlace(data, 16);
    db.DecryptInPlace(data, 16);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(data[3], 0);
}

TEST(XDBDatabase, EncryptionHooksForwardToTheEngine)
{
    XRijndaelEngine engine;
    XDBTestDatabase db(&engine);
    // Five bytes grow to one whole 16-byte cipher block, so buffers must be sized by this result.
    EXPECT_EQ(db.CalcEncryptedSize(5), 16u);
    db.SetPassword(XString("secret"));
    XString password;
    db.GetPassword(password);
    EXPECT_EQ(password, "secret");

    unsigned char data[16] = {};
    db.EncryptInPlace(data, 16);
    unsigned char expected[16] = {};
    // The engine itself, holding the password set through the database, supplies the reference
    // bytes.
    engine.EncryptInPlace(expected, 16);
    EXPECT_EQ(0, std::memcmp(data, expected, 16));
    db.DecryptInPlace(data, 16);
    EXPECT_EQ(0, std::memcmp(data, std::string(16, '\0').data(), 16));
}

TEST(XDBDatabase, ByteOrder)
{
    XDBTestDatabase plain;
    const unsigned char four[4] = {0x04, 0x00, 0x00, 0x00};
    uint32_t word;
    // The word is built from bytes, not from a number, so the expected pattern holds on hosts of
    // either byte order.
    std::memcpy(&word, four, 4);
    uint32_t before = word;
    EXPECT_EQ(plain.SwapUInt32If(word), before);
    EXPECT_EQ(word, before);

    XDBTestDatabase swapping(nullptr, true);
    uint32_t swapped = swapping.SwapUInt32If(word);
    const unsigned char expected[4] = {0x00, 0x00, 0x00, 0x04};
    EXPECT_EQ(0, std::memcmp(&word, expected, 4));
    EXPECT_EQ(swapped, word);

    uint32_t words[2] = {0x01020304, 0xA0B0C0D0};
    plain.SwapUInt32ArrayIf(words, 2);
    EXPECT_EQ(words[0], 0x01020304u);
    XDBDatabase::SwapUInt32Array(words, 2); // whatever the flag
    EXPECT_EQ(words[0], 0x04030201u);
    EXPECT_EQ(words[1], 0xD0C0B0A0u);
    swapping.SwapUInt32ArrayIf(words, 1);
    EXPECT_EQ(words[0], 0x01020304u);
    EXPECT_EQ(words[1], 0xD0C0B0A0u);
}

// ---------------------------------------------------------------------------
// The set of tables

namespace {

// A table that notes every time it closes its data files.
class NotingTable : public xdbtest::ValueTable {
public:
    NotingTable(XDBDatabase* db, char const* tag, std::string* closes)
        : ValueTable(db, tag), m_closes(closes), m_tag(tag) {}
    void DoOpenClose(int32_t mode) override
    {
        // The base class closes first, so a tag is noted only when that close came back without an
        // exception.
        ValueTable::DoOpenClose(mode);
        if (mode == kClosed)
            *m_closes += m_tag;
    }

private:
    std::string* m_closes;
    std::string m_tag;
};

// A table whose data files close but report a failure.
class FailingCloseTable : public NotingTable {
public:
    using NotingTable::NotingTable;
    void DoOpenClose(int32_t mode) override
    {
        // The tag is noted before the throw, so a failed close still shows in the string.
        NotingTable::DoOpenClose(mode);
        if (mode == kClosed)
            XException::ThrowFHelper(0, "Error writing to file: %s", "B.TBL");
    }
};

class CountingDatabase : public XDBTestDatabase {
public:
    explicit CountingDatabase(std::string const& folder) : XDBTestDatabase(folder, 100000) {}
    void Initialize() override { initialized++; }
    int initialized = 0;
};

class TickCounter : public IProgress {
public:
    TickCounter() : IProgress(nullptr) {}
    void Tick() override { ticks++; }
    int ticks = 0;

protected:
    void DoText(char const*) override {}
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t) override {}
};

// The common setup: three closed tables, added in the order A, B, C. The string is declared before
// the database and so destroyed after it; swapping them would let tables closed by the destructor
// write to a dead object.
struct ThreeTables {
    explicit ThreeTables(std::string const& folder) : db(folder)
    {
        a = new NotingTable(&db, "A", &closes);
        b = new NotingTable(&db, "B", &closes);
        c = new NotingTable(&db, "C", &closes);
        db.AddTable(a);
        db.AddTable(b);
        db.AddTable(c);
    }
    std::string closes;
    CountingDatabase db;
    NotingTable* a;
    NotingTable* b;
    NotingTable* c;
};

} // namespace

TEST(XDBDatabaseTables, CloseAllTablesClosesTheLastOpenedFirst)
{
    xdbtest::TempFolder folder;
    ThreeTables t(folder.Path());
    t.a->OpenReadWrite();
    t.b->OpenRead();
    t.c->OpenReadWrite();
    EXPECT_EQ(t.db.GetOpenTables().Count(), 3u);
    t.db.CloseAllTables();
    EXPECT_EQ(t.closes, "CBA");
    EXPECT_EQ(t.db.GetOpenTables().Count(), 0u);
    EXPECT_FALSE(t.a->IsOpen() || t.b->IsOpen() || t.c->IsOpen());
}

TEST(XDBDatabaseTables, CloseNotInListAndOpenSets)
{
    xdbtest::TempFolder folder;
    ThreeTables t(folder.Path());
    XVector all(5, nullptr), none(5, nullptr), keepB(5, nullptr);
    all.Append(t.a);
    all.Append(t.b);
    all.Append(t.c);
    keepB.Append(t.b);

    t.db.OpenTablesReadWriteCloseOthers(&all);
    EXPECT_TRUE(t.a->IsOpenReadWrite() && t.b->IsOpenReadWrite() && t.c->IsOpenReadWrite());
    t.db.CloseNotInList(&all);
    EXPECT_EQ(t.closes, "");
    // The open list is A, B, C; walking it from the end and skipping B closes C, then A.
    t.db.CloseNotInList(&keepB);
    EXPECT_EQ(t.closes, "CA");
    EXPECT_TRUE(t.b->IsOpenReadWrite());
    t.db.CloseNotInList(&none);
    EXPECT_EQ(t.closes, "CAB");

    t.a->OpenReadWrite();
    // B goes from closed to read-only here, while A, just opened again, is the table to be closed.
    t.db.OpenTablesReadCloseOthers(&keepB);
    EXPECT_FALSE(t.a->IsOpen());
    EXPECT_EQ(t.b->GetOpenState(), XDBTable::kOpenRead);
    EXPECT_EQ(t.b->GetReadIndex(), nullptr);
}

TEST(XDBDatabaseTables, ResetTicksOncePerTableThenInitializes)
{
    xdbtest::TempFolder folder;
    ThreeTables t(folder.Path());
    TickCounter progress;
    t.db.Reset(&progress);
    EXPECT_EQ(progress.ticks, 3);
    EXPECT_EQ(t.db.initialized, 1);
    EXPECT_TRUE(xdbtest::FileExists(folder.File("B.TBL")));
    // A null progress is allowed: the reset still runs through to Initialize.
    t.db.Reset(nullptr);
    EXPECT_EQ(t.db.initialized, 2);
}

TEST(XDBDatabaseTables, ImportPassesRestoreTheOpenState)
{
    xdbtest::TempFolder folder;
    ThreeTables t(folder.Path());
    t.a->OpenReadWrite();
    xdbtest::ValueRec record(&t.db);
    record.SetValue(5);
    // The first record of the table, so it is record 0 in the checks below.
    t.a->Put(&record);
    t.a->PutImported(&record);
    t.a->Close();

    t.db.PreProcessImportedTable(t.a);
    EXPECT_FALSE(t.a->IsOpen());

    // Now the table starts out read-only with an index; the pass opens it read-write, so both mode
    // and index have to be put back.
    t.a->OpenRead(t.a->valu);
    t.db.PostProcessImportedTable(t.a);
    EXPECT_EQ(t.a->GetOpenState(), XDBTable::kOpenRead);
    EXPECT_EQ(t.a->GetReadIndex(), t.a->valu);
    EXPECT_EQ(xdbtest::Entries(*t.a->valu), std::vector<uint32_t>{0});
    // The record was imported before but not by this pass: now hidden.
    XDBRecord* stored = t.a->Get(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->IsVisible());
    delete stored;

    t.a->OpenReadWrite();
    t.db.PostProcessImportedTable(t.a);
    EXPECT_TRUE(t.a->IsOpenReadWrite());
}

TEST(XDBDatabaseTables, RebuildIndexesClosesFirstThenRebuildsEveryTable)
{
    xdbtest::TempFolder folder;
    ThreeTables t(folder.Path());
    t.a->OpenReadWrite();
    // Stored as records 0, 1 and 2. Sorted by value (10, 20, 30) their numbers read 1, 2, 0, which
    // the rebuilt index must hold.
    for (uint32_t value : {30u, 10u, 20u}) {
        xdbtest::ValueRec record(&t.db);
        record.SetValue(value);
        t.a->Put(&record);
    }
    t.a->Close();
    // Lose the index file's contents; the rebuild restores them.
    xdbtest::WriteBytes(folder.File("A_VALU.IDX"), xdbtest::WordBytes({0}));
    t.b->OpenReadWrite();
    // Drops the tag left by closing A above, so the string holds the closes of the rebuild alone.
    t.closes.clear();

    t.db.RebuildIndexes();
    EXPECT_EQ(t.db.GetOpenTables().Count(), 0u);
    // B closed first, then each table opened, rebuilt and closed in list order.
    EXPECT_EQ(t.closes, "BABC");
    t.a->OpenRead(t.a->valu);
    EXPECT_EQ(xdbtest::Entries(*t.a->valu), (std::vector<uint32_t>{1, 2, 0}));
}

TEST(XDBDatabaseTables, DestroyingTheDatabaseClosesAndDeletesItsTables)
{
    xdbtest::TempFolder folder;
    std::string closes;
    {
        CountingDatabase db(folder.Path());
        NotingTable* a = new NotingTable(&db, "A", &closes);
        NotingTable* b = new NotingTable(&db, "B", &closes);
        db.AddTable(a);
        db.AddTable(b);
        // Opened in the reverse of the order added, so "AB" means last opened first; walking the
        // table list from its end would give "BA".
        b->OpenReadWrite();
        a->OpenReadWrite();
        EXPECT_EQ(db.GetTables().Count(), 2u);
    }
    EXPECT_EQ(closes, "AB");
}

// CloseAllTables passes a failed close on; destroying the database closes
// every other table and throws nothing.
TEST(XDBDatabaseTables, AFailedCloseIsPassedOnButNeverStopsTheDestructor)
{
    xdbtest::TempFolder folder;
    std::string closes;
    {
        CountingDatabase db(folder.Path());
        NotingTable* a = new NotingTable(&db, "A", &closes);
        FailingCloseTable* b = new FailingCloseTable(&db, "B", &closes);
        db.AddTable(a);
        db.AddTable(b);
        a->OpenReadWrite();
        b->OpenReadWrite();
        // B was opened last, so it is closed first and throws before A is reached. A stays open,
        // while B has left the open list all the same.
        EXPECT_THROW(db.CloseAllTables(), XException);
        EXPECT_EQ(closes, "B");
        EXPECT_TRUE(a->IsOpen());
        EXPECT_FALSE(b->IsOpen());
        // Opening B again puts it behind A in the open list. The destructor therefore meets the
        // failure first and must still go on to A, adding "BA" to the earlier "B".
        b->OpenRead();
    }
    EXPECT_EQ(closes, "BBA");
}
