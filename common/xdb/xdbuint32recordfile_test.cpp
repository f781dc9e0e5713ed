/*
 * Runs a list of fixed-size entries both as a memory copy and directly on its file, and checks
 * that entries, file bytes and the memory charged come out as expected. A budget of 1 byte forces
 * the work onto the file and a larger one allows the memory copy, so the same steps can be run
 * both ways. Most tests write a starting file, open a small concrete list on it, change it, close
 * it and read the bytes back, because a changed memory copy is written at the close. The
 * write-failure test uses a static switch of the file class, which has to be cleared before
 * anything else writes.
 */
#include "xdbuint32recordfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "xdbtestsupport.h"
#include "xexception.h"
#include "xfile.h"

using namespace xdbtest;

namespace {

// Supplies the one pure virtual of the base, with a fixed path. It calls neither KeepHints nor
// SpillWhenFull, so an entry is charged its own 4 or 8 bytes with no pointer added, and a list
// refused memory works on its own file. The budget figures in the tests rest on both.
class TestList : public XDBUInt32RecordFile {
public:
    TestList(XDBDatabase* db, int32_t shift, std::string path)
        : XDBUInt32RecordFile(db, shift)
        , m_path(std::move(path))
    {
    }
    XFileSpec GetFileSpec() const override { return XFileSpec(m_path.c_str()); }
    // Mode 3 is read-write. With keep_on_file false, the budget decides between memory and file.
    void OpenRW(bool table_empty = false) { Open(3, GetFileSpec(), table_empty, false); }
    // Reads through the public calls, so it works alike for a list in memory and one on file. The
    // second word of an 8-byte entry is not returned; tests of such entries compare file bytes as
    // well.
    std::vector<uint32_t> FirstWords() const
    {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < GetCount(); ++i)
            out.push_back(GetNthRecordValue(i, 0));
        return out;
    }

private:
    std::string m_path;
};

// A list file with the count and one-word entries, host order.
void WriteList(std::string const& path, std::vector<uint32_t> const& entries)
{
    // The count goes in front of the entries: {7, 8} is stored as the words 2, 7, 8. No swapping
    // is done, so this suits only databases that keep host order.
    std::vector<uint32_t> words{static_cast<uint32_t>(entries.size())};
    words.insert(words.end(), entries.begin(), entries.end());
    WriteBytes(path, WordBytes(words));
}

// The values rise with gaps of one, which leaves odd values free to be inserted in order. Entry i
// holds 2 * i, so the last of 45 is 88.
std::vector<uint32_t> Evens(uint32_t n)
{
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < n; ++i)
        out.push_back(2 * i);
    return out;
}

class RecordFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in the order
    // of declaration.
    std::string path = folder.File("T.IDX");
};

TEST_F(RecordFileTest, LoadsIntoMemoryWithinBudgetAndNeverRewritesAnUnchangedList)
{
    WriteList(path, Evens(45));
    // The list keeps a plain pointer to the database, so the database is declared first and
    // destroyed last.
    TestDatabase db(folder.Path(), 1000);
    TestList list(&db, 2, path);
    list.OpenRW();
    EXPECT_TRUE(list.IsInMemory());
    EXPECT_EQ(45u, list.GetCount());
    // 45 entries need three blocks of 20, so the capacity is 60; at 4 bytes each that charges 240,
    // leaving 760 of 1000.
    EXPECT_EQ(60u, list.GetCapacity());
    EXPECT_EQ(760u, db.GetMemoryBudget());
    EXPECT_EQ(88u, list.GetNthRecordValue(44, 0));

    // Whatever lies on disk now survives closing the unchanged list.
    WriteBytes(path, {1, 2, 3});
    // The three bytes put on disk are not a valid list. If the close saved an unmodified copy,
    // they would be replaced by 184 bytes of list.
    list.Close();
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), ReadBytes(path));
    EXPECT_EQ(1000u, db.GetMemoryBudget());
    EXPECT_EQ(0u, list.GetCount());
}

TEST_F(RecordFileTest, StaysOnFileWhenTheBudgetRefuses)
{
    WriteList(path, Evens(45));
    // The three blocks for 45 entries need 240 bytes, more than the 200 available. Nothing stays
    // charged after the refusal.
    TestDatabase db(folder.Path(), 200);
    TestList list(&db, 2, path);
    list.OpenRW();
    EXPECT_FALSE(list.IsInMemory());
    EXPECT_EQ(200u, db.GetMemoryBudget());
    EXPECT_EQ(45u, list.GetCount());
    EXPECT_EQ(88u, list.GetNthRecordValue(44, 0));
    list.Close();
}

// The same operations in memory and on file leave the same file.
TEST_F(RecordFileTest, MemoryAndFileGiveIdenticalResults)
{
    // Shift 2 gives one-word entries of 4 bytes, shift 3 two-word entries of 8 bytes.
    for (int32_t shift : {2, 3}) {
        std::vector<std::vector<uint8_t>> results;
        std::vector<std::vector<uint32_t>> firsts;
        // One byte cannot pay for even a single block, so the first pass works on file and the
        // second in memory.
        for (uint32_t budget : {1u, 100000u}) {
            SCOPED_TRACE(testing::Message() << "shift " << shift << " budget " << budget);
            std::vector<uint32_t> words{45};
            for (uint32_t i = 0; i < 45; ++i) {
                words.push_back(2 * i);
                if (shift == 3)
                    words.push_back(1000 + i);
            }
            WriteBytes(path, WordBytes(words));
            TestDatabase db(folder.Path(), budget);
            TestList list(&db, shift, path);
            list.OpenRW();
            EXPECT_EQ(budget > 1, list.IsInMemory());
            uint32_t entry[2] = {7, 77};
            list.InsertRecord(3, entry);
            list.InsertRecord(1000, entry);  // appends
            list.DeleteRecord(0);
            // The two moves go in opposite directions, since the entries between the two positions
            // shift down in one case and up in the other.
            list.MoveRecord(1, 40);
            list.MoveRecord(44, 2);
            uint32_t put[2] = {5, 55};
            list.PutRecord(10, put);
            uint32_t out[2] = {0, 0};
            list.GetRecord(10, out);
            EXPECT_EQ(5u, out[0]);
            uint32_t* locked = list.GetRecordLocked(2);
            EXPECT_EQ(list.GetNthRecordValue(2, 0), locked[0]);
            // The pointer is passed by reference and set to null, so it cannot be used after the
            // release.
            list.UnlockRecord(locked);
            EXPECT_EQ(nullptr, locked);
            EXPECT_EQ(46u, list.GetCount());
            firsts.push_back(list.FirstWords());
            list.Close();
            results.push_back(ReadBytes(path));
            // 45 entries plus two inserts less one delete make 46; moves and the put leave the
            // count alone. Behind the 4-byte count that is 188 bytes in all for shift 2 and 372
            // for shift 3.
            EXPECT_EQ(4u + 46u * (1u << shift), results.back().size());
        }
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(firsts[0], firsts[1]);
    }
}

TEST_F(RecordFileTest, GrowthAsksTheBudgetPerBlockAndFallsBackToFile)
{
    // 60 entries in memory take 240 bytes; the 61st asks for 80 needing 320.
    for (uint32_t left : {320u, 319u, 100u}) {
        SCOPED_TRACE(left);
        WriteList(path, Evens(60));
        TestDatabase db(folder.Path(), 240 + left);
        TestList list(&db, 2, path);
        list.OpenRW();
        ASSERT_TRUE(list.IsInMemory());
        EXPECT_EQ(left, db.GetMemoryBudget());
        list.InsertRecord(60, 999);
        EXPECT_EQ(61u, list.GetCount());
        // Growing needs the whole new size of 320 free, although only 80 more stays charged. So
        // 319 is refused by one byte, and 100 is refused even though it exceeds 80. A refused list
        // goes over to its file and gives back its 240.
        if (left >= 320) {
            EXPECT_TRUE(list.IsInMemory());
            EXPECT_EQ(80u, list.GetCapacity());
            EXPECT_EQ(left - 80, db.GetMemoryBudget());
        } else {
            EXPECT_FALSE(list.IsInMemory());
            EXPECT_EQ(240 + left, db.GetMemoryBudget());
        }
        EXPECT_EQ(999u, list.GetNthRecordValue(60, 0));
        list.Close();
        std::vector<uint32_t> expected = Evens(60);
        expected.push_back(999);
        expected.insert(expected.begin(), 61);
        EXPECT_EQ(WordBytes(expected), ReadBytes(path));
        EXPECT_EQ(240 + left, db.GetMemoryBudget());
    }
}

TEST_F(RecordFileTest, ShrinksOneBlockWhenTheCountDropsBelowIt)
{
    WriteList(path, Evens(41));
    TestDatabase db(folder.Path(), 1000);
    TestList list(&db, 2, path);
    list.OpenRW();
    EXPECT_EQ(60u, list.GetCapacity());
    EXPECT_EQ(760u, db.GetMemoryBudget());
    // 41 entries need a third block, 40 fit in two. The delete therefore returns 80 bytes, raising
    // the budget from 760 to 840.
    list.DeleteRecord(5);
    EXPECT_EQ(40u, list.GetCapacity());
    EXPECT_EQ(840u, db.GetMemoryBudget());
    list.Close();
}

TEST_F(RecordFileTest, InsertBeyondTheCountAppends)
{
    TestDatabase db(folder.Path(), 1000);
    TestList list(&db, 2, path);
    list.OpenRW(true);
    for (uint32_t v : {1u, 2u, 3u})
        list.InsertRecord(list.GetCount(), v);
    // Position 10 lies past the three entries, so the value lands at position 3 and no gap is
    // left.
    list.InsertRecord(10, 9);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 9}), list.FirstWords());
    list.Close();
    EXPECT_EQ(WordBytes({4, 1, 2, 3, 9}), ReadBytes(path));
}

TEST_F(RecordFileTest, FindsByFirstWord)
{
    for (uint32_t budget : {1u, 1000u}) {
        WriteList(path, {2, 4, 6});
        TestDatabase db(folder.Path(), budget);
        TestList list(&db, 2, path);
        list.OpenRW();
        uint32_t key = 4;
        uint32_t position = 99;
        EXPECT_TRUE(list.Find(&key, position));
        EXPECT_EQ(1u, position);
        struct {
            uint32_t key;
            uint32_t after;
        } cases[] = {{1, 0}, {4, 2}, {5, 2}, {7, 3}};
        // The result is the position behind an equal entry, or where the key would go: in {2, 4,
        // 6}, 4 and 5 both give 2. A key above all entries gives the count, 3.
        for (auto const& c : cases) {
            key = c.key;
            EXPECT_EQ(c.after, list.FindClosestPosAfter(&key)) << c.key;
        }
        key = 5;
        EXPECT_FALSE(list.Find(&key, position));
        list.Close();
    }
    TestDatabase db(folder.Path(), 1000);
    TestList empty(&db, 2, path);
    // The file still holds three entries from the loop above, but the list is opened as that of an
    // empty table and starts with none.
    empty.OpenRW(true);
    uint32_t key = 1;
    uint32_t position = 9;
    EXPECT_FALSE(empty.Find(&key, position));
    EXPECT_EQ(0u, position);
    EXPECT_EQ(0u, empty.FindClosestPosAfter(&key));
    empty.Close();

    // A null key sorts before any entry, and two nulls are equal.
    EXPECT_LT(XDBUInt32RecordFile::Compare(nullptr, &key), 0);
    EXPECT_EQ(0, XDBUInt32RecordFile::Compare(nullptr, nullptr));
    // As a signed number this would be negative and sort below 1.
    uint32_t big = 0x80000000;
    EXPECT_GT(XDBUInt32RecordFile::Compare(&big, &key), 0);  // unsigned
}

TEST_F(RecordFileTest, GetNthByFirstValueScansInListOrder)
{
    // The values are unsorted and 5 occurs twice, so only a scan from the front gives position 3.
    // A value not found gives 0xFFFFFFFF.
    WriteList(path, {9, 8, 7, 5, 6, 5});
    TestDatabase db(folder.Path(), 1000);
    TestList list(&db, 2, path);
    list.OpenRW();
    EXPECT_EQ(3u, list.GetNthByFirstValue(5));
    EXPECT_EQ(0xFFFFFFFFu, list.GetNthByFirstValue(4));
    list.Close();
}

TEST_F(RecordFileTest, AnEmptyTablesListIgnoresTheFile)
{
    WriteList(path, {1, 2, 3});
    TestDatabase db(folder.Path(), 1000);
    TestList list(&db, 2, path);
    list.OpenRW(true);
    EXPECT_EQ(0u, list.GetCount());
    // The list was not changed, so the close writes nothing and the old three entries remain on
    // disk.
    list.Close();
    EXPECT_EQ(WordBytes({3, 1, 2, 3}), ReadBytes(path));
}

TEST_F(RecordFileTest, DeletingOnFileCutsTheFile)
{
    for (int32_t shift : {2, 3}) {
        WriteBytes(path, WordBytes(shift == 2 ? std::vector<uint32_t>{2, 10, 11}
                                              : std::vector<uint32_t>{2, 10, 20, 11, 21}));
        TestDatabase db(folder.Path(), 1);
        TestList list(&db, shift, path);
        list.OpenRW();
        ASSERT_FALSE(list.IsInMemory());
        list.DeleteRecord(1);
        EXPECT_EQ(1u, list.GetCount());
        list.Close();
        // The file must end right behind the remaining entry, at 8 bytes for shift 2 and 12 for
        // shift 3, with no leftover words.
        EXPECT_EQ(shift == 2 ? WordBytes({1, 10}) : WordBytes({1, 10, 20}), ReadBytes(path));
    }
}

TEST_F(RecordFileTest, AFailedWriteOnFileLeavesTheListAsItWasOrAsItWillBe)
{
    // The switch is static and outlives the test body. A failed ASSERT returns early, and this
    // destructor clears the switch on that path too.
    struct Off {
        ~Off() { XFile::FailWrite(0); }
    } off;
    // Values run from 0 to 1198. The inserts below are chosen to keep the list sorted: a second 0
    // in front, 599 between 598 and 600, and 5000 at the end. The order check further down depends
    // on this.
    std::vector<uint32_t> const before = Evens(600);
    struct Case {
        char const* what;
        // The zero inserted by the first case is written 0u because a plain 0 would be ambiguous
        // between the value and the pointer form of InsertRecord.
        std::function<void(TestList&)> run;
        bool grows;
    } const cases[] = {
        {"insert first", [](TestList& l) { l.InsertRecord(0, 0u); }, true},
        {"insert inside", [](TestList& l) { l.InsertRecord(300, 599u); }, true},
        {"append", [](TestList& l) { l.InsertRecord(600, 5000u); }, true},
        {"move up", [](TestList& l) { l.MoveRecord(5, 550); }, false},
        {"move down", [](TestList& l) { l.MoveRecord(550, 5); }, false},
        {"delete inside", [](TestList& l) { l.DeleteRecord(100); }, false},
        {"delete last", [](TestList& l) { l.DeleteRecord(599); }, false},
    };
    // Opens the file afresh with its own database, so it shows what is really stored and not what
    // the failed list object believes.
    auto stored = [&] {
        TestDatabase db(folder.Path(), 1);
        TestList list(&db, 2, path);
        list.OpenRW();
        return list.FirstWords();
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        WriteList(path, before);
        // A run without failures counts the writes of the operation; each of them is then made to
        // fail in turn.
        uint32_t writes = 0;
        {
            TestDatabase db(folder.Path(), 1);
            TestList list(&db, 2, path);
            list.OpenRW();
            ASSERT_FALSE(list.IsInMemory());
            XFile::FailWrite(0);
            c.run(list);
            writes = XFile::WriteCount();
        }
        std::vector<uint32_t> const after = stored();
        // If the operation changed nothing, the comparison with both states below would prove
        // little.
        ASSERT_NE(before, after);
        for (bool from_then_on : {false, true}) {
            for (uint32_t n = 1; n <= writes; ++n) {
                SCOPED_TRACE("write " + std::to_string(n) + (from_then_on ? " and on" : ""));
                WriteList(path, before);
                {
                    TestDatabase db(folder.Path(), 1);
                    TestList list(&db, 2, path);
                    list.OpenRW();
                    XFile::FailWrite(n, from_then_on);
                    EXPECT_THROW(c.run(list), XException);
                    // Cleared before the list is destroyed and before the next round rebuilds the
                    // file, so that neither meets the failure.
                    XFile::FailWrite(0);
                }
                std::vector<uint32_t> const got = stored();
                // With a single failed write the undo can still succeed, so the stored list must
                // be entirely the old or entirely the new one, never a mixture.
                if (!from_then_on) {
                    EXPECT_TRUE(got == before || got == after);
                } else if (c.grows) {
                    // The undo is refused as well: every entry is kept in
                    // order, one of them at most twice. (A file that refuses
                    // every write refuses the undo of a move too; a full
                    // disk never does: it refuses only writes that lengthen
                    // a file, and those come first.)
                    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
                    // std::includes needs both ranges sorted and counts duplicates, so every one
                    // of the 600 old entries must be present. The size check then allows one more
                    // at most.
                    EXPECT_TRUE(std::includes(got.begin(), got.end(), before.begin(), before.end()));
                    EXPECT_LE(got.size(), before.size() + 1);
                }
            }
        }
    }
}

TEST_F(RecordFileTest, RefusesACountTheFileCannotHold)
{
    TestDatabase db(folder.Path(), 1000000);
    // The file has room for three entries. The larger counts test the size arithmetic: 0x40000000
    // times 4 is 2^32, which is 0 in 32 bits, and 0xFFFFFFFF entries plus the count word also wrap
    // to 0. Computed that way, both would seem to fit.
    for (uint32_t count : {4u, 0x40000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(count);
        WriteBytes(path, WordBytes({count, 1, 2, 3}));
        TestList list(&db, 2, path);
        EXPECT_THROW(list.OpenRW(), XException);
        EXPECT_FALSE(list.IsOpen());
        // A refused open must leave no charge behind, or each attempt would shrink the budget for
        // other lists.
        EXPECT_EQ(1000000u, db.GetMemoryBudget());
    }
    // An 8-byte-entry list of 3 words behind the count holds one entry only.
    WriteBytes(path, WordBytes({2, 1, 2, 3}));
    TestList pairs(&db, 3, path);
    EXPECT_THROW(pairs.OpenRW(), XException);
}

TEST_F(RecordFileTest, SavesInTheDatabaseByteOrder)
{
    TestDatabase db(folder.Path(), 1000);
    db.PutSwapWords(true);
    TestList list(&db, 2, path);
    list.OpenRW(true);
    list.InsertRecord(0, 0x01020304);
    list.Close();
    // Both the count 1 and the entry are stored high byte first, the reverse of a little-endian
    // host. Reading the value back after reopening shows that loading swaps too.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 1, 1, 2, 3, 4}), ReadBytes(path));
    list.OpenRW();
    EXPECT_EQ(0x01020304u, list.GetNthRecordValue(0, 0));
    list.Close();

    // The list is closed here, so only its file is emptied, down to a zero count. A file that does
    // not exist is not created.
    list.Reset(list.GetFileSpec());
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), ReadBytes(path));
    std::string missing = folder.File("NONE.IDX");
    list.Reset(XFileSpec(missing.c_str()));
    EXPECT_FALSE(FileExists(missing));
}

// Many inserts and deletes at scattered positions keep the memory copy in
// step with a plain array (the copy is kept in chunks).
TEST_F(RecordFileTest, LongListStaysInOrder)
{
    TestDatabase db(folder.Path(), 100000000);
    TestList list(&db, 2, path);
    list.OpenRW(true);
    std::vector<uint32_t> model;
    // A fixed start value makes each run use the same positions. The unsigned arithmetic wraps by
    // design, and the shifts below drop the low bits, which repeat quickly in such a generator.
    uint32_t state = 12345;
    for (uint32_t i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        // The remainder by size + 1 allows the position just behind the last entry, so appends
        // occur as well.
        uint32_t pos = model.empty() ? 0 : (state >> 8) % (model.size() + 1);
        list.InsertRecord(pos, i);
        model.insert(model.begin() + pos, i);
        if (i % 3 == 0) {
            // An entry was inserted just above, so the size is at least 1 and the remainder is
            // defined.
            uint32_t del = (state >> 4) % model.size();
            list.DeleteRecord(del);
            model.erase(model.begin() + del);
        }
    }
    // The target is the position after the move. Taking the first entry out shifts the rest down
    // by one, which the model repeats by appending its front and erasing it.
    list.MoveRecord(0, static_cast<uint32_t>(model.size() - 1));
    model.push_back(model.front());
    model.erase(model.begin());
    EXPECT_EQ(model, list.FirstWords());
    list.Close();
    std::vector<uint32_t> expected{static_cast<uint32_t>(model.size())};
    expected.insert(expected.end(), model.begin(), model.end());
    EXPECT_EQ(WordBytes(expected), ReadBytes(path));
}

}  // namespace
