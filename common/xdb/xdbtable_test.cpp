#include "xdbtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "xdbownedstring.h"
#include "xdbtestsupport.h"
#include "xexception.h"
#include "xfile.h"

using namespace xdbtest;

namespace {

// Equal under CompareData whenever the owners match, whatever the value.
class OwnerOnlyRec : public ValueRec {
public:
    using ValueRec::ValueRec;
    int CompareData(XDBRecord const* other) const override
    {
        return XDBRecord::CompareOwner(this, other);
    }
};

class TableTest : public ::testing::Test {
protected:
    TempFolder folder;
    TestDatabase db{folder.Path(), 100000};

    // A table of records numbered 0..owners-1 with the given owners and
    // values 100 + number.
    void Fill(ValueTable& table, std::vector<uint32_t> const& owners)
    {
        for (size_t i = 0; i < owners.size(); ++i) {
            ValueRec r(&db);
            r.SetOwner(owners[i]);
            r.SetValue(100 + static_cast<uint32_t>(i));
            table.Put(&r);
        }
    }
};

TEST_F(TableTest, PutAppendsNumbersAndKeepsEveryIndexComplete)
{
    ValueTable table(&db, "VALT");
    table.OpenReadWrite();
    Fill(table, {5, 3, 5, 1, 2});
    ValueRec r(&db);
    r.SetOwner(4);
    table.Put(&r);
    EXPECT_EQ(5u, r.GetRecordIdx());
    EXPECT_EQ(6u, table.Count());
    EXPECT_EQ(6u, table.owix->GetCount());
    EXPECT_EQ(6u, table.valu->GetCount());
    EXPECT_TRUE(r.IsModified());  // the mark stays

    // An unmarked record is not written.
    std::unique_ptr<ValueRec> stored(table.GetValue(1));
    static_cast<uint32_t*>(stored->GetFixedData())[2] = 999;
    ASSERT_FALSE(stored->IsModified());
    table.Put(stored.get());
    std::unique_ptr<ValueRec> again(table.GetValue(1));
    EXPECT_EQ(101u, again->Value());
    table.Close();
}

TEST_F(TableTest, WritesOfNumbersBeyondTheCountAreRefused)
{
    ValueTable table(&db, "VALT");
    table.OpenReadWrite();
    Fill(table, {1, 2});
    std::unique_ptr<ValueRec> r(table.GetValue(1));
    r->SetValue(5);
    r->SetRecordIdx(2);
    EXPECT_THROW(table.Put(r.get()), XException);
    EXPECT_THROW(table.PutIfRawDifferent(r.get()), XException);
    EXPECT_THROW(table.PutFlagsNoModChange(r.get()), XException);
    EXPECT_THROW(table.PutUpdated(r.get()), XException);
    EXPECT_THROW(table.PutImported(r.get()), XException);
    EXPECT_THROW(table.PutFixed(7, r.get(), 8), XException);
    EXPECT_EQ(2u, table.Count());
    EXPECT_EQ(2u, table.owix->GetCount());

    // A new record is ignored by the flag-only writes.
    ValueRec fresh(&db);
    table.PutImported(&fresh);
    EXPECT_EQ(2u, table.Count());
    table.Close();

    // Nothing is written to a table that is not open read-write.
    ValueRec closed(&db);
    EXPECT_THROW(table.Put(&closed), XException);
    table.OpenRead();
    EXPECT_THROW(table.Put(&closed), XException);
    table.Close();
}

TEST_F(TableTest, PutIfRawDifferentSkipsEqualRecordsEvenWhenMarked)
{
    ValueTable table(&db, "VALT");
    table.OpenReadWrite();
    Fill(table, {1, 2});
    uint32_t size = 0;
    // A record that CompareData calls equal to the stored one is not
    // written, although it is marked and its value differs.
    OwnerOnlyRec same(&db, 1, table.GetIdx(1, size));
    same.SetValue(555);
    ASSERT_TRUE(same.IsModified());
    table.PutIfRawDifferent(&same);
    std::unique_ptr<ValueRec> stored(table.GetValue(1));
    EXPECT_EQ(101u, stored->Value());

    // A different one is marked and written, indexes updated.
    OwnerOnlyRec other(&db, 1, table.GetIdx(1, size));
    other.SetOwner(0);
    other.ClearModified();
    table.PutIfRawDifferent(&other);
    EXPECT_TRUE(other.IsModified());
    stored.reset(table.GetValue(1));
    EXPECT_EQ(0u, stored->Owner());
    EXPECT_EQ((std::vector<uint32_t>{1, 0}), Entries(*table.owix));

    // A new record is always stored.
    ValueRec fresh(&db);
    fresh.ClearModified();
    table.PutIfRawDifferent(&fresh);
    EXPECT_EQ(2u, fresh.GetRecordIdx());
    table.Close();
}

TEST_F(TableTest, FlagOnlyWritesChangeTheFirstWordAlone)
{
    ValueTable table(&db, "VALT");
    table.OpenReadWrite();
    Fill(table, {9, 8, 7, 6, 5});
    table.Close();
    std::vector<uint8_t> before = ReadBytes(folder.File("VALT.TBL"));
    std::vector<uint8_t> owix = ReadBytes(folder.File("VALT_OWIX.IDX"));

    table.OpenReadWrite();
    std::unique_ptr<ValueRec> r(table.GetValue(3));
    r->SetOwner(1);  // not written by the flag write
    table.PutImported(r.get());
    EXPECT_TRUE(r->IsModified());  // the mark is left as it was
    table.Close();

    std::vector<uint8_t> after = ReadBytes(folder.File("VALT.TBL"));
    uint32_t flags = 0xFFFFFFFF & ~6u;  // ImportedEver and ImportedNow stored inverted
    std::vector<uint8_t> expected = before;
    std::memcpy(&expected[4 + 3 * 12], &flags, 4);
    EXPECT_EQ(expected, after);
    EXPECT_EQ(owix, ReadBytes(folder.File("VALT_OWIX.IDX")));

    table.OpenReadWrite();
    r.reset(table.GetValue(0));
    r->ClearModified();
    table.PutUpdated(r.get());
    EXPECT_FALSE(r->IsModified());
    std::unique_ptr<ValueRec> back(table.GetValue(0));
    EXPECT_EQ(0xFFFFFFFFu & ~0x20u, static_cast<uint32_t const*>(back->GetFixedData())[0]);
    table.Close();
}

TEST_F(TableTest, PutAsImportedStoresWhatPutThenPutImportedStores)
{
    // Two tables take the same writes, one by each route: a new record, a
    // changed record and an unchanged record.
    auto run = [&](char const* tag, bool combined) {
        ValueTable table(&db, tag);
        table.OpenReadWrite();
        Fill(table, {9, 8, 7});
        auto store = [&](XDBRecord* r) {
            if (combined) {
                table.PutAsImported(r);
            } else {
                table.Put(r);
                table.PutImported(r);
            }
        };
        ValueRec fresh(&db);
        fresh.SetOwner(4);
        fresh.SetValue(7);
        store(&fresh);
        std::unique_ptr<ValueRec> changed(table.GetValue(1));
        changed->SetValue(55);
        store(changed.get());
        std::unique_ptr<ValueRec> same(table.GetValue(2));
        same->ClearModified();
        store(same.get());
        table.Close();
        return ReadBytes(folder.File(std::string(tag) + ".TBL"));
    };
    std::vector<uint8_t> const separate = run("VALA", false);
    EXPECT_EQ(separate, run("VALB", true));
}

TEST_F(TableTest, OpenStatesAndTheDatabaseOpenList)
{
    ValueTable table(&db, "VALT");
    table.OpenReadWrite();
    Fill(table, {5, 3, 5});
    EXPECT_EQ(1u, db.GetOpenTables().Count());
    table.Close();
    EXPECT_EQ(0u, db.GetOpenTables().Count());
    EXPECT_EQ(0u, table.Count());

    table.OpenRead(table.owix);
    EXPECT_TRUE(table.owix->IsOpen());
    table.OpenRead(table.valu);
    EXPECT_FALSE(table.owix->IsOpen());
    EXPECT_TRUE(table.valu->IsOpen());
    EXPECT_EQ(1u, db.GetOpenTables().Count());

    // Read-write, write, back to read-only: the index sees the new record.
    table.OpenReadWrite();
    EXPECT_TRUE(table.owix->IsOpen());
    Fill(table, {0});
    table.OpenRead(table.owix);
    EXPECT_FALSE(table.valu->IsOpen());
    EXPECT_EQ((std::vector<uint32_t>{3, 1, 0, 2}), Entries(*table.owix));

    XDBTableSafeOpenInfo info;
    table.SafeOpenRead(info, table.valu);
    EXPECT_TRUE(table.valu->IsOpen());
    table.SafeClose(info);
    EXPECT_EQ(table.owix, table.GetReadIndex());
    EXPECT_TRUE(table.owix->IsOpen());
    table.SafeOpenReadWrite(info);
    EXPECT_TRUE(table.IsOpenReadWrite());
    table.SafeClose(info);
    EXPECT_EQ(XDBTable::kOpenRead, table.GetOpenState());
    EXPECT_EQ(table.owix, table.GetReadIndex());
    table.Close();
    EXPECT_FALSE(table.owix->IsOpen());

    EXPECT_EQ(4u, table.GetCountEvenClosed());
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(0u, db.GetOpenTables().Count());
}

TEST_F(TableTest, ADamagedIndexFileLeavesTheTableClosed)
{
    ValueTable table(&db, "VALT");
    table.OpenReadWrite();
    Fill(table, {1, 2});
    table.Close();
    WriteBytes(folder.File("VALT_VALU.IDX"), WordBytes({9, 0, 1}));
    EXPECT_THROW(table.OpenReadWrite(), XException);
    EXPECT_FALSE(table.IsOpen());
    EXPECT_FALSE(table.owix->IsOpen());
    EXPECT_EQ(0u, db.GetOpenTables().Count());
    EXPECT_THROW(table.OpenRead(table.valu), XException);
    EXPECT_EQ(nullptr, table.GetReadIndex());
    table.Close();
    EXPECT_EQ(0u, db.GetOpenTables().Count());
}

TEST_F(TableTest, CopyFromMasterKeepsNumbersAndRefusesGaps)
{
    ValueTable source(&db, "VALT");
    source.OpenReadWrite();
    Fill(source, {5, 3, 5});

    TempFolder other_folder;
    TestDatabase card(other_folder.Path(), 100000);
    card.PutSwapWords(true);
    ValueTable copy(&card, "VALT");
    copy.OpenReadWrite();
    for (uint32_t i = 0; i < 3; ++i) {
        std::unique_ptr<ValueRec> r(source.GetValue(i));
        r->ClearModified();
        copy.CopyFromMaster(r.get());
        EXPECT_EQ(i, r->GetRecordIdx());
        EXPECT_FALSE(card.GetCopyInProgress());
    }
    EXPECT_EQ((std::vector<uint32_t>{1, 0, 2}), Entries(*copy.owix));
    for (uint32_t i = 0; i < 3; ++i) {
        std::unique_ptr<ValueRec> a(source.GetValue(i));
        std::unique_ptr<ValueRec> b(copy.GetValue(i));
        EXPECT_EQ(0, a->CompareData(b.get()));
    }

    // Copying an existing number again rewrites it in place.
    std::unique_ptr<ValueRec> r(source.GetValue(1));
    r->SetOwner(9);
    copy.CopyFromMaster(r.get());
    EXPECT_EQ(3u, copy.Count());
    EXPECT_EQ((std::vector<uint32_t>{0, 2, 1}), Entries(*copy.owix));

    // A record that would land under another number is refused.
    r->SetRecordIdx(5);
    EXPECT_THROW(copy.CopyFromMaster(r.get()), XException);
    EXPECT_FALSE(card.GetCopyInProgress());
    EXPECT_EQ(3u, copy.Count());
    copy.Close();
    source.Close();
}

TEST_F(TableTest, ImportHeaderPasses)
{
    ValueTable table(&db, "VALT");
    table.OpenReadWrite();
    Fill(table, {1, 2, 3});
    std::unique_ptr<ValueRec> delivered(table.GetValue(0));
    std::unique_ptr<ValueRec> dropped(table.GetValue(1));
    table.PutImported(delivered.get());
    table.PutImported(dropped.get());

    table.PreProcessImportedRecords();
    delivered.reset(table.GetValue(0));
    table.PutImported(delivered.get());  // this import delivers record 0 only
    table.PostProcessImportedRecords();

    std::unique_ptr<ValueRec> r0(table.GetValue(0));
    std::unique_ptr<ValueRec> r1(table.GetValue(1));
    std::unique_ptr<ValueRec> r2(table.GetValue(2));
    EXPECT_TRUE(r0->IsVisible());
    EXPECT_FALSE(r1->IsVisible());
    EXPECT_TRUE(r2->IsVisible());  // never imported: left alone
    EXPECT_EQ(0xFFFFFFFFu, static_cast<uint32_t const*>(r2->GetFixedData())[0]);
    table.Close();
}

TEST_F(TableTest, FileNamesComeFromTheTag)
{
    char const* tag = "ABCDEFGHIJKLMNOPQRS";  // 19 characters
    ValueTable table(&db, tag);
    EXPECT_EQ(folder.Path() + tag + ".TBL", table.GetFileSpec().Path());
    EXPECT_EQ(folder.Path() + tag + "_OWIX.IDX", table.owix->GetFileSpec().Path());
    EXPECT_FALSE(table.Exists());
    table.OpenReadWrite();
    table.Close();
    EXPECT_TRUE(table.Exists());
    EXPECT_TRUE(FileExists(folder.Path() + tag + ".XML"));
}

TEST_F(TableTest, ResetEmptiesTheIndexFilesThatExist)
{
    ValueTable table(&db, "VALT");
    table.OpenReadWrite();
    Fill(table, {1, 2});
    table.Close();
    std::remove(folder.File("VALT_VALU.IDX").c_str());
    table.Reset();
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), ReadBytes(folder.File("VALT_OWIX.IDX")));
    EXPECT_FALSE(FileExists(folder.File("VALT_VALU.IDX")));
    EXPECT_EQ(0u, table.GetCountEvenClosed());
}

// ---------------------------------------------------------------------------
// A full disk: a write that fails leaves tables that open read-write and
// keep every record saved before it.

// Turns the failing writes off however a test ends.
struct WriteFaults {
    ~WriteFaults() { XFile::FailWrite(0); }
};

std::string TextOf(uint32_t i)
{
    return "value " + std::to_string(i * 7919 % 100003);
}

// A database of one text table with two indexes, OWVL and VALU.
struct TextDb {
    TextDb(std::string const& folder, uint32_t budget) : db(folder, budget), table(new XDBOwnedStringTable(&db, "OWST"))
    {
        db.AddTable(table);
    }
    void Append(uint32_t i)
    {
        XDBOwnedString rec(&db);
        rec.PutOwnerIdx(i % 37);
        rec.PutValue(TextOf(i).c_str());
        table->Put(&rec);
    }
    TestDatabase db;
    XDBOwnedStringTable* table;
};

// Opens the folder's table read-write. Records below `kept` read back and
// both indexes list them in order (a search finds them); every other record
// of the used list but `loose` (a failed put's own record) reads back whole;
// the indexes list only records of the used list, none twice. Every
// stride-th kept record is also searched for. Returns the record count.
// Every record of the table is kept.
uint32_t const kEvery = 0xFFFFFFFF;

uint32_t ExpectSound(std::string const& path, uint32_t kept, uint32_t loose = XDBTable::kNoRecord,
                     uint32_t stride = 1, uint32_t budget = 100000000)
{
    TextDb d(path, budget);
    XDBOwnedStringTable* table = d.table;
    EXPECT_NO_THROW(table->OpenReadWrite());
    uint32_t const count = table->Count();
    if (kept == kEvery)
        kept = count;
    EXPECT_GE(count, kept);
    std::vector<std::unique_ptr<XDBOwnedString>> records(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (i == loose)
            continue;
        records[i].reset(table->Get(i));
        if (!records[i]) {
            ADD_FAILURE() << "record " << i << " is missing";
            return count;
        }
        EXPECT_EQ(i % 37, records[i]->GetOwnerIdx()) << i;
        EXPECT_EQ(TextOf(i), records[i]->GetValue()) << i;
    }
    for (XDBIndex* index : {table->GetOwnerValueIndex(), table->GetValueIndex()}) {
        std::vector<bool> listed(count, false);
        XDBRecord const* before = nullptr;
        for (uint32_t idx : Entries(*index)) {
            if (idx >= count) {
                ADD_FAILURE() << idx << " beyond the count in " << index->GetShortName();
                continue;
            }
            EXPECT_FALSE(listed[idx]) << idx << " listed twice in " << index->GetShortName();
            listed[idx] = true;
            XDBRecord const* rec = records[idx].get();
            if (!rec)
                continue;
            if (before) {
                EXPECT_LE(index->GetCompare()(before, rec), 0) << idx << " out of order in " << index->GetShortName();
            }
            before = rec;
        }
        for (uint32_t i = 0; i < kept; ++i)
            EXPECT_TRUE(listed[i]) << i << " missing from " << index->GetShortName();
        for (uint32_t i = 0; i < kept; i += stride) {
            XDBIndexSearch search(index);
            std::unique_ptr<XDBRecord> found(search.Find(records[i].get()));
            EXPECT_TRUE(found && found->GetRecordIdx() == i) << i << " " << index->GetShortName();
        }
    }
    EXPECT_NO_THROW(table->Close());
    return count;
}

// Everything a table keeps in memory is charged to its database's budget
// while it is open (lists, index entries, pages, cached records) and
// handed back when it closes; a budget too small for the caches keeps them
// within it.
TEST(TableBudgetTest, WhatAnOpenTableHoldsIsChargedAndHandedBack)
{
    for (uint32_t budget : {20000000u, 200000u}) {
        SCOPED_TRACE(budget);
        TempFolder folder;
        TextDb d(folder.Path(), budget);
        d.table->OpenReadWrite();
        for (uint32_t i = 0; i < 3000; ++i)
            d.Append(i);
        XDBIndexSearch search(d.table->GetValueIndex());
        for (uint32_t i = 0; i < 3000; i += 7) {
            std::unique_ptr<XDBOwnedString> probe(d.table->Get(i));
            std::unique_ptr<XDBRecord> found(search.Find(probe.get()));
            ASSERT_TRUE(found && found->GetRecordIdx() == i) << i;
        }
        uint32_t const held = budget - d.db.GetMemoryBudget();
        // Entries of the used list and both indexes at the least.
        EXPECT_GE(held, std::min(budget / 2, 3000u * (8 + 4 + 4)));
        EXPECT_LE(held, budget);
        d.table->Close();
        EXPECT_EQ(budget, d.db.GetMemoryBudget());
        d.table->OpenRead(d.table->GetValueIndex());
        for (uint32_t pos = 0; pos < d.table->Count(); pos += 11)
            d.table->PeekRecord(d.table->GetValueIndex()->GetIdxAtPos(pos));
        EXPECT_LT(d.db.GetMemoryBudget(), budget);
        d.table->Close();
        EXPECT_EQ(budget, d.db.GetMemoryBudget());
    }
}

class FullDiskTest : public ::testing::Test {
protected:
    static constexpr uint32_t kFirst = 1000;
    static constexpr uint32_t kAppended = 100;

    void SetUp() override
    {
        std::filesystem::create_directories(folder.File("base"));
        TextDb d(Base(), 100000000);
        d.table->OpenReadWrite();
        for (uint32_t i = 0; i < kFirst; ++i)
            d.Append(i);
        d.table->Close();
    }

    std::string Base() const { return folder.File("base/"); }
    std::string Work() const { return folder.File("work/"); }

    void CopyBase()
    {
        std::filesystem::remove_all(Work());
        std::filesystem::copy(Base(), Work());
    }

    TempFolder folder;
    WriteFaults faults;
};

// The budgets of the fault loop: lists and indexes in memory; the used list
// on its file with one index held without hints and one spilling to scratch.
constexpr uint32_t kLargeBudget = 100000000;
constexpr uint32_t kSmallBudget = 6000;

TEST_F(FullDiskTest, AFailedCloseKeepsTheRecordsSavedBefore)
{
    for (uint32_t budget : {kLargeBudget, kSmallBudget}) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        // The writes a close makes after the appends, counted once.
        CopyBase();
        uint32_t writes = 0;
        {
            TextDb d(Work(), budget);
            d.table->OpenReadWrite();
            for (uint32_t i = kFirst; i < kFirst + kAppended; ++i)
                d.Append(i);
            if (budget == kSmallBudget) {
                d.table->GetValueIndex()->Settle();
                d.table->GetOwnerValueIndex()->Settle();
                EXPECT_FALSE(d.table->GetUsedList().IsInMemory());
                XDBIndex* spilled = d.table->GetValueIndex()->IsInMemory() ? d.table->GetValueIndex()
                                                                             : d.table->GetOwnerValueIndex();
                EXPECT_TRUE(spilled->IsSpilling());
            }
            XFile::FailWrite(0);
            d.table->Close();
            writes = XFile::WriteCount();
        }
        // Data, used list and two indexes; under the small budget only
        // what is held in memory is left to write.
        ASSERT_GE(writes, budget == kLargeBudget ? 4u : 1u);
        EXPECT_EQ(kFirst + kAppended, ExpectSound(Work(), kFirst + kAppended, XDBTable::kNoRecord, 1, budget));

        for (bool from_then_on : {false, true}) {
            for (uint32_t n = 1; n <= writes; ++n) {
                SCOPED_TRACE("write " + std::to_string(n) + (from_then_on ? " and on" : ""));
                CopyBase();
                {
                    TextDb d(Work(), budget);
                    d.table->OpenReadWrite();
                    for (uint32_t i = kFirst; i < kFirst + kAppended; ++i)
                        d.Append(i);
                    XFile::FailWrite(n, from_then_on);
                    EXPECT_THROW(d.table->Close(), XException);
                    XFile::FailWrite(0);
                    EXPECT_FALSE(d.table->IsOpen());
                }
                // Every record the table holds, appended or not, is found
                // through both indexes, alike under either budget.
                uint32_t count = ExpectSound(Work(), kEvery, XDBTable::kNoRecord, 1, kSmallBudget);
                EXPECT_TRUE(count == kFirst || count == kFirst + kAppended) << count;
                EXPECT_EQ(count, ExpectSound(Work(), kEvery));
                for (char const* ext : {"UL.new", "FL.new"})
                    EXPECT_FALSE(FileExists(Work() + "OWST." + ext));
            }
        }
    }
}

TEST_F(FullDiskTest, AFailedPutWithTheListsOnDiskKeepsEveryEarlierRecord)
{
    // Put after put on the base (lists and indexes on disk), each write of
    // each put failed once on a copy of the folder as it stood before it.
    std::string const good = folder.File("good/");
    std::filesystem::copy(Base(), good);
    auto copy_good = [&] {
        std::filesystem::remove_all(Work());
        std::filesystem::copy(good, Work());
    };
    for (uint32_t i = kFirst; i < kFirst + kAppended; ++i) {
        uint32_t writes = 0;
        copy_good();
        {
            TextDb d(Work(), 1);
            d.table->OpenReadWrite();
            XFile::FailWrite(0);
            d.Append(i);
            writes = XFile::WriteCount();
            d.table->Close();
        }
        ASSERT_GE(writes, 4u);
        for (uint32_t n = 1; n <= writes; ++n) {
            SCOPED_TRACE("record " + std::to_string(i) + ", write " + std::to_string(n));
            copy_good();
            {
                TextDb d(Work(), 1);
                d.table->OpenReadWrite();
                XFile::FailWrite(n);
                EXPECT_THROW(d.Append(i), XException);
                XFile::FailWrite(0);
                EXPECT_NO_THROW(d.table->Close());
            }
            EXPECT_LE(ExpectSound(Work(), i, i, 97), i + 1);
        }
        TextDb d(good, 1);
        d.table->OpenReadWrite();
        d.Append(i);
        d.table->Close();
    }
    EXPECT_EQ(kFirst + kAppended, ExpectSound(good, kFirst + kAppended));
}

}  // namespace
