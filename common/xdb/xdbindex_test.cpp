/*
 * Checks that a table's sorted indexes stay in step with its records, by storing records through a
 * ValueTable and then looking at the index entries, the results of finds and the raw file bytes.
 * An index file is a count word followed by record numbers in key order, which is what the literal
 * word lists spell out. Some tests put two tables side by side, feed both the same pseudo-random
 * stores and require equal results from two ways of working. Index files are read only after the
 * table was closed or the index rebuilt.
 */
#include "xdbindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "xdbtestsupport.h"
#include "xexception.h"

using namespace xdbtest;

namespace {

// The parameter is the database budget. Each test gets a fresh fixture with its own folder and
// database, so record numbers start at 0 again.
class IndexTest : public ::testing::TestWithParam<uint32_t> {
protected:
    // Must stay declared before db: the database is built from this folder's path, and members are
    // destroyed in reverse order, so the database goes first.
    TempFolder folder;
    // The budget decides whether the index files live in memory or on disk;
    // both must give the same results.
    TestDatabase db{folder.Path(), GetParam()};

    // Appends one record per owner, numbered on from those already stored. Without values, entry i
    // of this call gets 100 + i, starting again at 100 on each call. A non-empty values list needs
    // an element for each owner, since both are read with the same i.
    void Fill(ValueTable& table, std::vector<uint32_t> const& owners, std::vector<uint32_t> const& values = {})
    {
        for (size_t i = 0; i < owners.size(); ++i) {
            ValueRec r(&db);
            r.SetOwner(owners[i]);
            r.SetValue(values.empty() ? 100 + static_cast<uint32_t>(i) : values[i]);
            table.Put(&r);
        }
    }

    // Builds a record that serves only as a search key and is not stored. The value matters only
    // to a compare that reads it.
    static std::unique_ptr<ValueRec> Probe(XDBDatabase* db, uint32_t owner, uint32_t value = 0)
    {
        std::unique_ptr<ValueRec> p(new ValueRec(db));
        p->SetOwner(owner);
        p->SetValue(value);
        return p;
    }
};

// Takes ownership of a find's result and frees it on return, so a find can stand directly inside
// an expectation. A find without a result counts as 0xFFFFFFFF.
uint32_t Number(XDBRecord* r)
{
    std::unique_ptr<XDBRecord> owned(r);
    return r ? r->GetRecordIdx() : 0xFFFFFFFF;
}

TEST_P(IndexTest, OrderedByOwnerThenNumberAndKeptCurrent)
{
    ValueTable table(&db, "OWNT");
    table.OpenReadWrite();
    Fill(table, {5, 3, 5, 1});
    // Owner 1 is record 3, owner 3 is record 1, and the two records with owner 5 follow by number,
    // 0 before 2.
    EXPECT_EQ((std::vector<uint32_t>{3, 1, 0, 2}), Entries(*table.owix));

    XDBIndexSearch search(table.owix);
    auto probe = Probe(&db, 5);
    // Comparing the owner alone makes the probe match the whole run of fives, at positions 2 and
    // 3. GetCurrent gives the position, not the record number: record 0 sits at position 2.
    EXPECT_EQ(0u, Number(search.FindFirstCustom(probe.get(), XDBRecord::CompareOwner)));
    EXPECT_EQ(2u, search.GetCurrent());
    EXPECT_EQ(2u, Number(search.FindNextCustom(probe.get(), XDBRecord::CompareOwner)));
    EXPECT_EQ(0xFFFFFFFFu, Number(search.FindNextCustom(probe.get(), XDBRecord::CompareOwner)));
    EXPECT_EQ(2u, Number(search.FindLastCustom(probe.get(), XDBRecord::CompareOwner)));
    EXPECT_EQ(3u, search.GetCurrent());
    EXPECT_EQ(0u, Number(search.FindPrevCustom(probe.get(), XDBRecord::CompareOwner)));
    auto missing = Probe(&db, 4);
    EXPECT_EQ(0xFFFFFFFFu, Number(search.FindFirstCustom(missing.get(), XDBRecord::CompareOwner)));

    // Owner 6 takes record 1 from position 1 to the end. The record 4 added next has owner 5, so
    // it lands behind 0 and 2 but before 1.
    std::unique_ptr<ValueRec> r(table.GetValue(1));
    r->SetOwner(6);
    table.Put(r.get());
    EXPECT_EQ((std::vector<uint32_t>{3, 0, 2, 1}), Entries(*table.owix));
    Fill(table, {5});
    EXPECT_EQ((std::vector<uint32_t>{3, 0, 2, 4, 1}), Entries(*table.owix));
    table.Close();
    EXPECT_EQ(WordBytes({5, 3, 0, 2, 4, 1}), ReadBytes(folder.File("OWNT_OWIX.IDX")));

    // The file is read back as it was written.
    table.OpenRead(table.owix);
    EXPECT_EQ((std::vector<uint32_t>{3, 0, 2, 4, 1}), Entries(*table.owix));
    XDBIndexSearch read(table.owix);
    // Find goes by the index's own compare, which includes the record number. Owner 5 alone would
    // fit records 0, 2 and 4, so the probe has to name number 4.
    auto exact = Probe(&db, 5);
    exact->SetRecordIdx(4);
    EXPECT_EQ(4u, Number(read.Find(exact.get())));
    table.Close();
}

TEST_P(IndexTest, VisibleWalksSkipHiddenRecords)
{
    ValueTable table(&db, "VIST");
    table.OpenReadWrite();
    // Owners 7 (hidden), 7 (visible), 7 (hidden), 7 (visible), 7 (hidden), 8 (visible).
    Fill(table, {7, 7, 7, 7, 7, 8});
    // The owners do not change here, so the index still lists 0 to 5 in order and the walks
    // themselves have to step over the hidden entries.
    for (uint32_t i : {0u, 2u, 4u}) {
        std::unique_ptr<ValueRec> r(table.GetValue(i));
        r->ClearVisible();
        table.Put(r.get());
    }
    XDBIndexSearch search(table.owix);
    auto probe = Probe(&db, 7);
    auto cmp = XDBRecord::CompareOwner;
    EXPECT_EQ(1u, Number(search.FindFirstVisibleCustom(probe.get(), cmp)));
    EXPECT_EQ(3u, Number(search.FindNextVisibleCustom(probe.get(), cmp)));
    EXPECT_EQ(0xFFFFFFFFu, Number(search.FindNextVisibleCustom(probe.get(), cmp)));  // 4 hidden, then 8
    // From the end of the run, 4 is hidden and 3 is the first hit; the next step passes 2 and
    // reaches 1. Behind that lies only the hidden 0, so the last step finds nothing.
    EXPECT_EQ(3u, Number(search.FindLastVisibleCustom(probe.get(), cmp)));
    EXPECT_EQ(1u, Number(search.FindPrevVisibleCustom(probe.get(), cmp)));
    EXPECT_EQ(0xFFFFFFFFu, Number(search.FindPrevVisibleCustom(probe.get(), cmp)));

    // A run of hidden records alone gives nothing.
    std::unique_ptr<ValueRec> r(table.GetValue(5));
    r->ClearVisible();
    table.Put(r.get());
    auto eight = Probe(&db, 8);
    EXPECT_EQ(0xFFFFFFFFu, Number(search.FindFirstVisibleCustom(eight.get(), cmp)));
    EXPECT_EQ(0xFFFFFFFFu, Number(search.FindLastVisibleCustom(eight.get(), cmp)));
    table.Close();
}

TEST_P(IndexTest, AnEmptyIndexFindsNothing)
{
    ValueTable table(&db, "EMPT");
    table.OpenReadWrite();
    XDBIndexSearch search(table.owix);
    auto probe = Probe(&db, 1);
    EXPECT_EQ(nullptr, search.Find(probe.get()));
    EXPECT_EQ(nullptr, search.FindFirst(probe.get()));
    EXPECT_EQ(nullptr, search.FindLast(probe.get()));
    // No find has succeeded before these two, so they also cover stepping without an earlier hit.
    EXPECT_EQ(nullptr, search.FindNext(probe.get()));
    EXPECT_EQ(nullptr, search.FindPrev(probe.get()));
    EXPECT_EQ(nullptr, search.FindFirstVisible(probe.get()));
    EXPECT_EQ(0u, search.FindClosestPosAfter(probe.get()));
    table.Close();
}

// An index without a record-number tie-break: moving a record must move its
// own number, whichever entry of the equal run the bisection meets.
TEST_P(IndexTest, UpdateMovesTheChangedRecordsOwnNumber)
{
    ValueTable table(&db, "DUPT");
    table.OpenReadWrite();
    // Records 0 to 6 share the value 5; record 7 sorts below them and record 8 above.
    std::vector<uint32_t> values{5, 5, 5, 5, 5, 5, 5, 2, 9};
    Fill(table, std::vector<uint32_t>(values.size(), 1), values);
    for (uint32_t changed : {0u, 3u, 6u, 4u}) {
        std::unique_ptr<ValueRec> r(table.GetValue(changed));
        // The new values are 1, 4, 7 and 7: records 0 and 3 leave the run downwards, 6 leaves it
        // upwards, and 4 then has to settle beside the equal 6.
        values[changed] = changed == 4 ? 7 : 1 + changed;
        r->SetValue(values[changed]);
        table.Put(r.get());

        // Sorted, the entries must be exactly 0 to 8. Had an update taken out the number of
        // another record with the same value, one number would be missing and another listed
        // twice.
        std::vector<uint32_t> entries = Entries(*table.valu);
        std::vector<uint32_t> sorted = entries;
        std::sort(sorted.begin(), sorted.end());
        std::vector<uint32_t> all(values.size());
        for (uint32_t i = 0; i < all.size(); ++i)
            all[i] = i;
        EXPECT_EQ(all, sorted) << "every record listed once after changing " << changed;
        for (size_t i = 1; i < entries.size(); ++i)
            EXPECT_LE(values[entries[i - 1]], values[entries[i]]) << "order after changing " << changed;
    }
    table.Close();
}

TEST_P(IndexTest, RebuildWritesWhatInsertingInOrderWould)
{
    ValueTable table(&db, "REBT");
    table.OpenReadWrite();
    Fill(table, {4, 2, 9, 2, 0, 4});
    // With owner 1 for record 2 the order is 4 (owner 0), 2 (1), 1 and 3 (2), 0 and 5 (4), behind
    // a count of 6.
    std::unique_ptr<ValueRec> r(table.GetValue(2));
    r->SetOwner(1);
    table.Put(r.get());
    table.Close();
    std::vector<uint8_t> expected = ReadBytes(folder.File("REBT_OWIX.IDX"));
    ASSERT_EQ(WordBytes({6, 4, 2, 1, 3, 0, 5}), expected);

    // Stale file, then missing file.
    WriteBytes(folder.File("REBT_OWIX.IDX"), WordBytes({2, 1, 0}));
    // The planted file claims two entries, 1 and 0. The rebuild has to go by the stored records
    // and ignore it, and must leave the closed table closed.
    table.RebuildIndexes();
    EXPECT_EQ(expected, ReadBytes(folder.File("REBT_OWIX.IDX")));
    EXPECT_FALSE(table.IsOpen());
    std::remove(folder.File("REBT_OWIX.IDX").c_str());
    table.RebuildIndex(table.owix);
    EXPECT_EQ(expected, ReadBytes(folder.File("REBT_OWIX.IDX")));

    // Rebuilt while the table is open read-write, the index stays open and
    // is kept current afterwards.
    table.OpenReadWrite();
    table.owix->Rebuild();
    EXPECT_TRUE(table.owix->IsOpen());
    // This is record 6; its owner 3 belongs between record 3 with owner 2 and record 0 with owner
    // 4.
    Fill(table, {3});
    EXPECT_EQ((std::vector<uint32_t>{4, 2, 1, 3, 6, 0, 5}), Entries(*table.owix));
    table.Close();
    table.owix->Close();
    // A closed index must refuse an insert with an exception.
    EXPECT_THROW(table.owix->InsertRecord(0, 1u), XException);
}

TEST_P(IndexTest, InsertPositionIsBehindEqualEntries)
{
    ValueTable table(&db, "POST");
    table.OpenReadWrite();
    Fill(table, {1, 1, 1}, {10, 20, 20});
    XDBIndexSearch search(table.valu);
    // The stored values are 10, 20, 20. A probe of 10 goes behind its equal at position 1, 15 goes
    // to the same place before the twenties, and 25 goes to the end at 3.
    struct {
        uint32_t value;
        uint32_t position;
    } cases[] = {{5, 0}, {10, 1}, {15, 1}, {25, 3}};
    for (auto const& c : cases) {
        auto probe = Probe(&db, 1, c.value);
        EXPECT_EQ(c.position, search.FindClosestPosAfter(probe.get())) << c.value;
    }
    // The bisection may meet either of the two twenties, and the position is the one behind the
    // entry it met: 2 or 3. Both keep the order, so the test accepts both.
    auto twenty = Probe(&db, 1, 20);
    uint32_t after = search.FindClosestPosAfter(twenty.get());
    EXPECT_TRUE(after == 2 || after == 3);
    table.Close();
}

// Mixed appends and rewrites keep both indexes in order against the stored
// records (the indexes place entries using records read earlier).
TEST_P(IndexTest, StoresKeepEveryIndexInOrder)
{
    ValueTable table(&db, "MIXT");
    table.OpenReadWrite();
    uint32_t state = 7;
    // A fixed start gives the same sequence of draws on each run. The shift drops the low bits,
    // which repeat quickly in a generator modulo 2^32; the lowest one merely alternates.
    auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    for (int step = 0; step < 300; ++step) {
        // The first five stores are appends, so that rewrites have records to choose from; after
        // that about one store in three is an append.
        if (table.Count() < 5 || next(3) == 0) {
            Fill(table, {next(20)}, {next(50)});
        } else {
            std::unique_ptr<ValueRec> r(table.GetValue(next(table.Count())));
            r->SetOwner(next(20));
            r->SetValue(next(50));
            if (next(4) == 0)
                r->ClearVisible();
            table.Put(r.get());
        }
    }
    for (XDBIndex* index : {table.owix, table.valu}) {
        std::vector<uint32_t> entries = Entries(*index);
        // Hidden records count too: clearing the visible flag must not drop an entry from the
        // index.
        ASSERT_EQ(table.Count(), entries.size());
        for (size_t i = 1; i < entries.size(); ++i) {
            std::unique_ptr<XDBRecord> a(table.Get(entries[i - 1]));
            std::unique_ptr<XDBRecord> b(table.Get(entries[i]));
            // Both neighbours are read afresh from the table and compared with the index's own
            // function, so an entry placed by an outdated record shows up here.
            EXPECT_LE(index->GetCompare()(a.get(), b.get()), 0) << index->GetShortName() << " at " << i;
        }
    }
    table.Close();
}

// An index that starts at its last position gives what a plain bisection
// gives: the same entry order, the same record for every kind of find and
// the same cursor. Keys come in ascending runs (the case it serves), with
// duplicates, jumps back and rewrites between.
TEST_P(IndexTest, LastPositionSearchesMatchPlainBisection)
{
    ValueTable plain(&db, "PLAN");
    ValueTable last(&db, "LAST");
    last.valu->UseLastPosition(true);
    plain.OpenReadWrite();
    last.OpenReadWrite();
    uint32_t state = 99;
    auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    XDBIndexSearch plainSearch(plain.valu);
    XDBIndexSearch lastSearch(last.valu);
    uint32_t key = 0;
    for (int step = 0; step < 3000; ++step) {
        uint32_t op = next(10);
        // One step in eight jumps to a key from 0 to 399; the others add 0, 1 or 2 to the previous
        // key.
        key = next(8) == 0 ? next(400) : key + next(3);  // mostly ascending, often equal
        if (op < 5 || plain.Count() < 3) {
            Fill(plain, {1}, {key});
            Fill(last, {1}, {key});
        } else if (op == 5) {
            uint32_t idx = next(plain.Count());
            // Both tables rewrite the same record number with the same key. Since each append also
            // goes to both, their numbers keep matching and the indexes can be compared entry by
            // entry.
            for (ValueTable* table : {&plain, &last}) {
                std::unique_ptr<ValueRec> r(table->GetValue(idx));
                r->SetValue(key);
                table->Put(r.get());
            }
        } else {
            auto probe = Probe(&db, 1, key);
            // The remaining draws 6 to 9 become kinds 0 to 3, one for each sort of find.
            uint32_t kind = op - 6;
            auto find = [&](XDBIndexSearch& search) {
                switch (kind) {
                case 0:
                    return Number(search.Find(probe.get()));
                case 1:
                    return Number(search.FindFirst(probe.get()));
                case 2:
                    return Number(search.FindLast(probe.get()));
                default:
                    return search.FindClosestPosAfter(probe.get());
                }
            };
            ASSERT_EQ(find(plainSearch), find(lastSearch)) << step << " kind " << kind << " key " << key;
            // Equal results are not enough: a later step starts from the cursor, so position and
            // both bounds have to agree as well.
            ASSERT_EQ(plainSearch.GetCurrent(), lastSearch.GetCurrent()) << step;
            ASSERT_EQ(plainSearch.GetLow(), lastSearch.GetLow()) << step;
            ASSERT_EQ(plainSearch.GetHigh(), lastSearch.GetHigh()) << step;
        }
        if (step % 100 == 0) {
            ASSERT_EQ(Entries(*plain.valu), Entries(*last.valu)) << step;
        }
    }
    EXPECT_EQ(Entries(*plain.valu), Entries(*last.valu));
    plain.Close();
    last.Close();
}

// An index over the leading 8 bytes compares header-only records and hands
// out the full record for a result.
TEST_P(IndexTest, LeadingSizeComparesHeadersAndReturnsFullRecords)
{
    ValueTable table(&db, "LEAD");
    table.OpenReadWrite();
    Fill(table, {5, 3, 5, 1});
    XDBIndex lead(&table, XDBRecord::CompareOwnerIdx, "HEAD", 8);
    // This index is built directly over the table after the records were stored, so it has no
    // entries until the rebuild collects them. The file then holds the count 4 and the order 3, 1,
    // 0, 2.
    lead.Rebuild();
    EXPECT_EQ(WordBytes({4, 3, 1, 0, 2}), ReadBytes(folder.File("LEAD_HEAD.IDX")));
    lead.Open(XDBTable::kOpenRead, lead.GetFileSpec(), false, false);
    std::unique_ptr<XDBRecord> plain(lead.GetRecord(2));
    EXPECT_EQ(8u, plain->GetFixedSize());
    // The smart pointer gives up the record before GetFull, so whatever full points to afterwards
    // is deleted exactly once, by the delete below.
    XDBRecord* full = plain.release();
    lead.GetFull(full);
    EXPECT_EQ(12u, full->GetFixedSize());
    delete full;

    XDBIndexSearch search(&lead);
    auto probe = Probe(&db, 5);
    std::unique_ptr<XDBRecord> last(search.FindLastCustom(probe.get(), XDBRecord::CompareOwner));
    ASSERT_TRUE(last);
    EXPECT_EQ(2u, last->GetRecordIdx());
    // Record 2 was the third of its Fill call and so holds 100 + 2. Getting that value shows that
    // the find returned more than the compared header.
    EXPECT_EQ(102u, static_cast<ValueRec*>(last.get())->Value());
    lead.Close();
    table.Close();
}

// Runs each TEST_P above once per budget. The plain TEST cases below choose their own budgets.
INSTANTIATE_TEST_SUITE_P(MemoryAndFile, IndexTest, ::testing::Values(1u, 1000000u));

// Indexes held in memory place entries using the records they remember from
// earlier compares; indexes on file (budget 1) keep nothing beside their
// entries. The same long run of stores, with rewrites, header-only writes
// that bypass the indexes, entries overwritten directly and a reopen in the
// middle, must leave byte-identical index files both ways.
TEST(IndexMemoryTest, RememberedRecordsNeverOutliveAStore)
{
    TempFolder memory_folder;
    TempFolder file_folder;
    TestDatabase memory_db(memory_folder.Path(), 100000000);
    TestDatabase file_db(file_folder.Path(), 1);
    ValueTable memory_table(&memory_db, "RUNT");
    ValueTable file_table(&file_db, "RUNT");
    ValueTable* tables[] = {&memory_table, &file_table};
    for (ValueTable* table : tables)
        table->OpenReadWrite();

    uint32_t state = 11;
    auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    for (int step = 0; step < 9000; ++step) {
        // Until ten records exist the operation is forced to 0, an append. The checks on count
        // also keep next from being called with 0, which would divide by zero.
        uint32_t count = memory_table.Count();
        uint32_t op = count < 10 ? 0 : next(10);
        uint32_t idx = count ? next(count) : 0;
        // All draws are made before the loop over the tables, so both get identical operations.
        uint32_t owner = next(30);
        uint32_t value = next(60);  // many equal values: positions follow the bisection
        uint32_t other = count ? next(count) : 0;
        for (ValueTable* table : tables) {
            if (op <= 2) {
                ValueRec r(table->GetDatabase());
                r.SetOwner(owner);
                r.SetValue(value);
                table->Put(&r);
            } else if (op <= 7) {
                std::unique_ptr<ValueRec> r(table->GetValue(idx));
                r->SetOwner(owner);
                r->SetValue(value);
                table->Put(r.get());
            } else if (op == 8) {
                std::unique_ptr<ValueRec> r(table->GetValue(idx));
                r->SetValue(value);
                // Changes the stored value without moving its entry, so the index is no longer in
                // order for it. Later bisections still have to take the same path in both tables,
                // which fails if one compares with an old copy.
                table->PutFixed(idx, r.get(), ValueRec::kSize);
            } else {
                // Swaps two entries, reading both before writing either. There is one entry per
                // record, so numbers below the record count also serve as positions.
                uint32_t a = table->valu->GetIdxAtPos(idx);
                uint32_t b = table->valu->GetIdxAtPos(other);
                table->valu->PutRecord(idx, &b);
                table->valu->PutRecord(other, &a);
            }
            if (step == 4500) {
                table->Close();
                table->OpenReadWrite();
            }
        }
        if (step % 1000 == 999) {
            EXPECT_EQ(Entries(*file_table.valu), Entries(*memory_table.valu)) << "step " << step;
            EXPECT_EQ(Entries(*file_table.owix), Entries(*memory_table.owix)) << "step " << step;
        }
    }
    // Makes sure the two budgets really led to different storage; otherwise the comparison would
    // prove nothing.
    EXPECT_TRUE(memory_table.valu->IsInMemory());
    EXPECT_FALSE(file_table.valu->IsInMemory());
    for (ValueTable* table : tables)
        table->Close();
    for (char const* name : {"RUNT_VALU.IDX", "RUNT_OWIX.IDX"})
        EXPECT_EQ(ReadBytes(file_folder.File(name)), ReadBytes(memory_folder.File(name))) << name;
}

// Inserts that an index in memory gathers and places in sorted batches end
// where placing each as it comes puts them (the indexes of the second table
// are read after every store), with distinct keys, with runs of equal keys,
// and over entries read from file.
TEST(IndexMemoryTest, GatheredInsertsLandWhereOneAtATimeWould)
{
    struct Case {
        char const* name;
        uint32_t values;     // keys drawn from 0 .. values - 1
        uint32_t reopen_at;  // records stored before the tables are reopened
        uint32_t tail_from;  // from here on keys 0, 1, 2, ... once each
    };
    for (Case const& c : {Case{"distinct", 1u << 30, 0, 3000}, Case{"ties", 40, 0, 3000},
                          Case{"distinct keys meeting runs of equal ones", 40, 0, 2900},
                          Case{"reopened", 1u << 30, 700, 3000}}) {
        SCOPED_TRACE(c.name);
        TempFolder memory_folder;
        TempFolder single_folder;
        TestDatabase memory_db(memory_folder.Path(), 100000000);
        TestDatabase single_db(single_folder.Path(), 100000000);
        ValueTable memory_table(&memory_db, "GATH");
        ValueTable single_table(&single_db, "GATH");
        uint32_t state = 5;
        for (uint32_t i = 0; i < 3000; ++i) {
            state = state * 1103515245u + 12345u;
            for (ValueTable* table : {&memory_table, &single_table}) {
                // With reopen_at 0 this happens only at the start. With 700 the later inserts meet
                // entries that were read from file.
                if (i == 0 || i == c.reopen_at) {
                    table->Close();
                    table->OpenReadWrite();
                }
                // Places what has been gathered so far, so the tail with its distinct keys starts
                // a batch of its own. A tail_from of 3000 is beyond the last record and leaves the
                // tail out.
                if (i == c.tail_from)
                    table->valu->Settle();
                ValueRec r(table->GetDatabase());
                r.SetOwner(state % 7);
                // The shifted state is below 2^28, so a modulus of 1 << 30 leaves it unchanged,
                // while 40 puts about 75 records on each key. With a tail from 2900 the last
                // hundred keys are 0 to 99: the first forty can meet runs of equal keys, the rest
                // lie beyond them.
                r.SetValue(i >= c.tail_from ? i - c.tail_from : (state >> 4) % c.values);
                table->Put(&r);
            }
            // Settling after each store keeps this table from gathering more than one insert. Both
            // tables have the same budget, so batching is the only difference.
            single_table.valu->Settle();
            single_table.owix->Settle();
        }
        EXPECT_EQ(Entries(*single_table.valu), Entries(*memory_table.valu));
        memory_table.Close();
        single_table.Close();
        for (char const* name : {"GATH_VALU.IDX", "GATH_OWIX.IDX"})
            EXPECT_EQ(ReadBytes(single_folder.File(name)), ReadBytes(memory_folder.File(name))) << name;
    }
}

}  // namespace
