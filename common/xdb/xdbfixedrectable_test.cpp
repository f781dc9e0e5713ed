/*
 * Drives a fixed-record table through ValueTable, whose 12-byte records hold three words: flags,
 * owner and value. Most cases store records, close the table and compare TAG.TBL byte by byte,
 * because stores may sit in pages until the close. The second argument of TestDatabase limits the
 * memory for those pages, so the same stores can be run with no page kept, a few or all of them.
 * XFile::FailWrite makes a chosen later write fail, and the table is then reopened to see which
 * records and index entries survived. That setting outlives a table, so each test that uses it
 * sets it back to 0.
 */
#include "xdbfixedrectable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "xdbindex.h"
#include "xdbtestsupport.h"
#include "xexception.h"
#include "xfile.h"
#include "xmemory.h"

using namespace xdbtest;

namespace {

// Removes every file of the folder.
void EmptyFolder(std::string const& path)
{
    // The folder itself stays, since the fixture's paths and the next TestDatabase still point
    // into it.
    for (auto const& entry : std::filesystem::directory_iterator(path))
        std::filesystem::remove_all(entry.path());
}

// Gives each test its own empty folder and the paths of the table's data and schema files in it.
class FixedTableTest : public ::testing::Test {
protected:
    // Must stay declared before the two paths: members are initialised in declaration order, and
    // both paths are built from it.
    TempFolder folder;
    std::string tbl = folder.File("FIXT.TBL");
    std::string xml = folder.File("FIXT.XML");
};

TEST_F(FixedTableTest, AMissingTableComesIntoExistenceOnARead)
{
    TestDatabase db(folder.Path(), 1000);
    ValueTable table(&db, "FIXT", false);
    table.OpenRead();
    EXPECT_EQ(0u, table.Count());
    // The four bytes are a count of zero. The open wrote them through a file handle of its own
    // before it opened the table for reading, which is why even a read-only open can create the
    // file.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), ReadBytes(tbl));
    EXPECT_TRUE(FileExists(xml));
    table.Close();
}

TEST_F(FixedTableTest, SchemaFileListsTheRecordThenTheIndexes)
{
    TestDatabase db(folder.Path(), 1000);
    ValueTable table(&db, "FIXT");
    // The table does not exist yet, so this open creates it and writes the schema file with it; an
    // open of an existing table would leave no XML to compare.
    table.OpenRead();
    table.Close();
    std::string expected =
        std::string("<?xml version=\"1.0\"?>\r\n"
        "\r\n"
        "<schema xmlns=\"urn:xdb:table-schema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"urn:xdb:table-schema schema.xsd\">\r\n"
        "<table name=\"FIXT\">\r\n")
        + xdbtest::kHeaderSchemaLines +
        "<field type=\"uint32\">Value</field>\r\n"
        "<index name=\"OWIX\">\r\n"
        "<field descending=\"0\" blank-sort-low=\"0\">OwnerIdx</field>\r\n"
        "</index>\r\n"
        "<index name=\"VALU\">\r\n"
        "<field descending=\"0\" blank-sort-low=\"0\">Value</field>\r\n"
        "</index>\r\n"
        "</table>\r\n"
        "</schema>\r\n";
    EXPECT_EQ(expected, ReadText(xml));

    // The second half calls the static schema helpers on a file of its own, written over the
    // table's XML. The two flags are set in opposite ways on the two fields, so swapping
    // descending and blank-sort-low would show.
    XFileSpec spec = table.GetFileSpec();
    spec.FileExt("XML");
    XXMLFile file;
    file.WriteFile(spec, XString("x"), false);
    XDBTable::SchemaIndexStart(file, "LAST");
    XDBTable::SchemaIndexField(file, "Visible", true, false);
    XDBTable::SchemaIndexField(file, "Name", false, true);
    XDBTable::SchemaIndexEnd(file);
    file.EndFileWrite(XString("x"));
    EXPECT_EQ("<x>\r\n<index name=\"LAST\">\r\n"
              "<field descending=\"1\" blank-sort-low=\"0\">Visible</field>\r\n"
              "<field descending=\"0\" blank-sort-low=\"1\">Name</field>\r\n"
              "</index>\r\n</x>\r\n",
              ReadText(xml));
}

TEST_F(FixedTableTest, SwappedFileLayout)
{
    TestDatabase db(folder.Path(), 1000);
    // Must be set before the first store: the words of each record and the count are turned as
    // they are written, and a file with mixed orders could not be read back.
    db.PutSwapWords(true);
    ValueTable table(&db, "FIXT", false);
    table.OpenReadWrite();
    ValueRec a(&db);
    a.SetFlags(1);
    a.SetOwner(0x0A0B0C0D);
    a.SetValue(7);
    table.Put(&a);
    EXPECT_EQ(0u, a.GetRecordIdx());
    // PutIdx turns the words in a copy when the file is swapped, so the caller's record keeps the
    // host's order and can be used or stored again.
    EXPECT_EQ(1u, static_cast<uint32_t const*>(a.GetFixedData())[0]);  // unchanged by the write
    ValueRec b(&db);
    table.Put(&b);
    EXPECT_EQ(1u, b.GetRecordIdx());
    EXPECT_EQ(2u, table.Count());
    // Two records are numbered 0 and 1, so 2 is the first number past the count and yields no
    // record.
    std::unique_ptr<XDBRecord> none(table.Get(2));
    EXPECT_EQ(nullptr, none);
    table.Close();

    // Each word has its high byte first: count 2, then flags 1, the owner and value 7. Record b
    // was never filled in, and its twelve 0xFF bytes look the same in either order.
    std::vector<uint8_t> expected{0, 0, 0, 2, 0, 0, 0, 1, 0x0A, 0x0B, 0x0C, 0x0D, 0, 0, 0, 7};
    expected.insert(expected.end(), 12, 0xFF);
    EXPECT_EQ(expected, ReadBytes(tbl));

    table.OpenRead();
    std::unique_ptr<ValueRec> back(table.GetValue(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(0x0A0B0C0Du, back->Owner());
    EXPECT_EQ(7u, back->Value());
    table.Close();
}

TEST_F(FixedTableTest, RewriteInPlaceAndReadOnlyCloseLeavesTheCount)
{
    TestDatabase db(folder.Path(), 1000);
    ValueTable table(&db, "FIXT", false);
    table.OpenReadWrite();
    for (uint32_t v : {1u, 2u}) {
        ValueRec r(&db);
        r.SetValue(v);
        table.Put(&r);
    }
    std::unique_ptr<ValueRec> first(table.GetValue(0));
    first->SetValue(9);
    // An explicit number rewrites that record where it lies. Only kNoRecord appends and raises the
    // count, so it stays at 2.
    EXPECT_EQ(0u, table.PutIdx(0, first.get()));
    EXPECT_EQ(2u, table.Count());
    table.Close();
    std::vector<uint8_t> bytes = ReadBytes(tbl);
    // The count takes 4 bytes and the two records 12 each: 4 + 2 * 12 = 28. The 16 bytes compared
    // next are the count and record 0, whose flags and owner were left blank.
    ASSERT_EQ(28u, bytes.size());
    EXPECT_EQ(WordBytes({2, 0xFFFFFFFF, 0xFFFFFFFF, 9}), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16));

    table.OpenRead();
    EXPECT_EQ(2u, table.Count());
    // Whatever the count on disk says now stays: a read-only close writes nothing.
    std::vector<uint8_t> changed = bytes;
    // This byte belongs to the count, which the open table has already read as 2. If the read-only
    // close wrote its header, the 5 would be overwritten.
    changed[0] = 5;
    WriteBytes(tbl, changed);
    table.Close();
    EXPECT_EQ(5, ReadBytes(tbl)[0]);
}

TEST_F(FixedTableTest, AShortRecordReadsAsBlank)
{
    // The count claims 3 records; the file ends 6 bytes into the third.
    std::vector<uint8_t> bytes = WordBytes({3, 1, 2, 3, 4, 5, 6, 7});
    bytes.insert(bytes.end(), {0x11, 0x22});
    // Record 2 starts at 4 + 2 * 12 = 28 and the file is 34 bytes long, so 6 bytes of it exist:
    // the word 7 and two loose bytes.
    WriteBytes(tbl, bytes);
    TestDatabase db(folder.Path(), 1000);
    ValueTable table(&db, "FIXT", false);
    table.OpenRead();
    EXPECT_EQ(3u, table.Count());
    uint32_t size = 0;
    void* data = table.GetIdx(2, size);
    ASSERT_NE(nullptr, data);
    // The size reports what the file held, while the buffer is always a full record; the rest is
    // filled with 0xFF, starting at byte 6 in the middle of the second word.
    EXPECT_EQ(6u, size);
    uint32_t const* words = static_cast<uint32_t const*>(data);
    EXPECT_EQ(7u, words[0]);
    uint8_t const* raw = static_cast<uint8_t const*>(data);
    EXPECT_EQ(0x11, raw[4]);
    EXPECT_EQ(0x22, raw[5]);
    EXPECT_EQ(0xFF, raw[6]);
    EXPECT_EQ(0xFFFFFFFFu, words[2]);
    // The buffer from GetIdx belongs to the caller.
    XFree(data);
    table.Close();
}

TEST_F(FixedTableTest, ACountFarBeyondTheFileRefusesTheIndexedOpen)
{
    // Two records on file, a count of 218,103,814: an index that does not
    // list the count is not rebuilt over blank records; the open names the
    // table instead. A table opened without an index still reads.
    {
        TestDatabase db(folder.Path(), 1000);
        ValueTable table(&db, "FIXT");
        table.OpenReadWrite();
        for (uint32_t i = 0; i < 2; ++i) {
            ValueRec r(&db);
            r.SetOwner(i);
            r.SetValue(i);
            table.Put(&r);
        }
        table.Close();
    }
    std::vector<uint8_t> bytes = ReadBytes(tbl);
    // 0x0D000006 is 218,103,814. The file of 28 bytes holds (28 - 4 + 11) / 12 = 2 records,
    // rounded up, and the message names both numbers.
    std::vector<uint8_t> const count = WordBytes({0x0D000006});
    std::copy(count.begin(), count.end(), bytes.begin());
    WriteBytes(tbl, bytes);
    TestDatabase db(folder.Path(), 1000);
    ValueTable table(&db, "FIXT");
    for (bool read_write : {false, true}) {
        SCOPED_TRACE(read_write);
        try {
            if (read_write)
                table.OpenReadWrite();
            else
                table.OpenRead(table.valu);
            FAIL() << "the damaged table opened";
        } catch (XException const& e) {
            EXPECT_NE(nullptr, std::strstr(e.what(), "FIXT counts 218103814 records but its file holds 2"));
        }
        // Closing after a refused open has to work, so that the second round starts from a closed
        // table.
        table.Close();
    }
    table.OpenRead();
    // Without an index nothing compares the count with the file's size, so the damaged count is
    // reported as it stands.
    EXPECT_EQ(0x0D000006u, table.Count());
    table.Close();
}

TEST_F(FixedTableTest, ResetEmptiesTheDataAndRewritesTheSchema)
{
    TestDatabase db(folder.Path(), 1000);
    ValueTable table(&db, "FIXT", false);
    table.OpenReadWrite();
    ValueRec r(&db);
    table.Put(&r);
    table.Close();
    std::remove(xml.c_str());
    table.OpenRead();  // opening an existing table writes no schema
    table.Close();
    EXPECT_FALSE(FileExists(xml));
    table.Reset();
    // The table is closed here, so the reset works through its own file handle alone and there are
    // no pages to drop.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), ReadBytes(tbl));
    EXPECT_TRUE(FileExists(xml));
}

TEST_F(FixedTableTest, APartIsReadAndWrittenInTheFileOrder)
{
    TestDatabase db(folder.Path(), 1000);
    db.PutSwapWords(true);
    ValueTable table(&db, "FIXT", false);
    table.OpenReadWrite();
    ValueRec r(&db);
    r.SetValue(3);
    table.Put(&r);
    uint32_t header[2] = {0x11223344, 5};
    // Eight bytes cover the flags and the owner. The value behind them must survive, which the
    // last word of the file shows below.
    table.PutIdxPart(0, header, 8);
    EXPECT_EQ(0x11223344u, header[0]);
    // The part comes back in the host's order although the page holds it turned, and before the
    // close has written anything from the header. The buffer is the caller's to free.
    void* part = table.GetIdxPart(0, 8);
    EXPECT_EQ(0x11223344u, static_cast<uint32_t*>(part)[0]);
    EXPECT_EQ(5u, static_cast<uint32_t*>(part)[1]);
    XFree(part);
    table.Close();
    std::vector<uint8_t> bytes = ReadBytes(tbl);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 1, 0x11, 0x22, 0x33, 0x44, 0, 0, 0, 5, 0, 0, 0, 3}), bytes);
}

TEST_F(FixedTableTest, AFailedWriteNeverCountsARecordThatWasNotWritten)
{
    // Turns the write failure off when the test is left early, so that it cannot reach the tests
    // that follow.
    struct Off {
        ~Off() { XFile::FailWrite(0); }
    } off;
    // With no pages kept, the writes of one append and the close: the record
    // at the store, then the count at the close.
    for (uint32_t n : {1u, 2u}) {
        SCOPED_TRACE(n);
        TestDatabase db(folder.Path(), 1000);
        ValueTable table(&db, "FIXT");
        // Both rounds share one folder, so the reset gives the second round an empty table.
        table.Reset();
        table.OpenReadWrite();
        ValueRec first(&db);
        first.SetValue(1);
        table.Put(&first);
        table.Close();
        table.OpenReadWrite();
        ValueRec second(&db);
        second.SetValue(2);
        // The count of writes starts here, after the reopen and the construction of the record, so
        // that write 1 is the one made by Put.
        XFile::FailWrite(n);
        EXPECT_THROW(
            {
                table.Put(&second);
                table.Close();
            },
            XException);
        XFile::FailWrite(0);
        // In round 1 Put threw and the table is still open with a count of 1, which this close
        // writes. In round 2 the failed close has already let go of the file.
        table.Close();
        table.OpenRead(table.valu);
        EXPECT_EQ(1u, table.Count());
        // The index must not list record 1 either, even in round 2, where the record's bytes did
        // reach the file but the count did not.
        EXPECT_EQ((std::vector<uint32_t>{0}), Entries(*table.valu));
        table.Close();
    }
}

// Stores kept in pages reach the file when the table closes or is destroyed
// open. The tables below span a few pages.
class FixedWriteBackTest : public FixedTableTest {
protected:
    static constexpr uint32_t kPage = XDBPageCache::kPageSize;
    // About four pages of records, so that a two-page limit is exceeded and a close has several
    // pages to write.
    static constexpr uint32_t kRecords = 4 * kPage / ValueRec::kSize;

    // Values differ between records and between rounds: 3 * i is a multiple of 3, while 1000003
    // leaves a remainder of 1. Record 97 holds 291 in round 0 and 1000294 in round 1. The index
    // searches below rely on keys that belong to one record.
    static uint32_t ValueOf(uint32_t i, uint32_t round) { return i * 3 + round * 1000003; }

    // Appends records first to last, numbered from first.
    static void Append(ValueTable& table, uint32_t first, uint32_t last)
    {
        // Put numbers the records itself, so first must equal the table's count; then the owner i
        // is also the record's number.
        for (uint32_t i = first; i < last; ++i) {
            ValueRec r(table.GetDatabase());
            r.SetOwner(i);
            r.SetValue(ValueOf(i, 0));
            table.Put(&r);
        }
    }

    // The file as the stores below leave it, built word by word.
    static std::vector<uint8_t> Expected(bool swap)
    {
        std::vector<uint32_t> words{kRecords};
        for (uint32_t i = 0; i < kRecords; ++i) {
            bool const rewritten = i % 97 == 0;
            // Flags are written by the partial stores to every 89th record and stay blank
            // elsewhere. Record 0 gets both a new value and new flags, so it shows whether the
            // partial store spares the words behind it.
            words.push_back(i % 89 == 0 ? 0x40u : 0xFFFFFFFFu);
            words.push_back(i);
            words.push_back(ValueOf(i, rewritten ? 1 : 0));
        }
        return swap ? BigEndianWords(words) : WordBytes(words);
    }
};

TEST_F(FixedWriteBackTest, TheFileIsTheSameWhateverThePagesHeld)
{
    // No page, two pages (the rest goes to the file at once), every page;
    // closed, or destroyed open.
    for (uint32_t budget : {1000u, 2 * kPage, 64u << 20}) {
        for (bool swap : {false, true}) {
            for (bool destroy : {false, true}) {
                SCOPED_TRACE(testing::Message() << budget << " swap " << swap << " destroy " << destroy);
                // All twelve combinations share one folder. With the file gone, the open creates
                // an empty one, and the data starts again from record 0.
                std::remove(tbl.c_str());
                TestDatabase db(folder.Path(), budget, nullptr, swap);
                auto table = std::make_unique<ValueTable>(&db, "FIXT", false);
                table->OpenReadWrite();
                Append(*table, 0, kRecords / 2);
                // The first half goes to the file here, so the later stores meet pages that are
                // partly read from disk and partly new.
                table->Close();
                table->OpenReadWrite();
                Append(*table, kRecords / 2, kRecords);
                // Rewrites across the file, whole and in part, after the
                // later pages went past the limit.
                for (uint32_t i = 0; i < kRecords; i += 97) {
                    std::unique_ptr<ValueRec> r(table->GetValue(i));
                    r->SetValue(ValueOf(i, 1));
                    table->Put(r.get());
                }
                for (uint32_t i = 0; i < kRecords; i += 89) {
                    uint32_t const flags = 0x40;
                    table->PutIdxPart(i, &flags, 4);
                }
                // Reads see every store before any reaches the file.
                for (uint32_t i : {0u, 97u, kRecords / 2, kRecords - 1}) {
                    std::unique_ptr<ValueRec> r(table->GetValue(i));
                    EXPECT_TRUE(r && r->Value() == ValueOf(i, i % 97 == 0 ? 1 : 0)) << i;
                }
                if (destroy) {
                    // Destroying the table skips Close, so its entry in the database's list of
                    // open tables is removed by hand first.
                    db.GetOpenTables().Remove(static_cast<void const*>(table.get()));
                    table.reset();
                } else {
                    table->Close();
                }
                EXPECT_TRUE(Expected(swap) == ReadBytes(tbl));
            }
        }
    }
}

TEST_F(FixedWriteBackTest, AFailedCloseLeavesTheOldCountAndItsRecords)
{
    struct Off {
        ~Off() { XFile::FailWrite(0); }
    } off;
    // This quarter is on file and counted before the close that fails; the other records are known
    // only to the open table.
    uint32_t const kept = kRecords / 4;
    // Each write of the close fails in turn, until one close succeeds.
    bool closed = false;
    for (uint32_t n = 1; !closed && n < 20; ++n) {
        SCOPED_TRACE(n);
        std::remove(tbl.c_str());
        // The limit is large enough for every page, so the appends write nothing and FailWrite
        // counts the writes of the close alone.
        TestDatabase db(folder.Path(), 64u << 20);
        ValueTable table(&db, "FIXT", false);
        table.OpenReadWrite();
        Append(table, 0, kept);
        table.Close();
        table.OpenReadWrite();
        Append(table, kept, kRecords);
        for (uint32_t i = 0; i < kept; i += 97) {
            std::unique_ptr<ValueRec> r(table.GetValue(i));
            r->SetValue(ValueOf(i, 1));
            table.Put(r.get());
        }
        // Write n of the close fails. Once n is larger than the number of writes a close makes,
        // the close succeeds and the loop ends; the bound of 20 only stops a loop that would never
        // get there.
        XFile::FailWrite(n);
        try {
            table.Close();
            closed = true;
        } catch (XException const&) {
        }
        XFile::FailWrite(0);
        // A failed save still closes the file and drops its pages, so the table can be opened
        // again without a further Close.
        EXPECT_FALSE(table.IsOpen());

        table.OpenRead();
        // The count is written last, so a failed close leaves the old one, and records appended
        // behind it do not exist for a reader.
        EXPECT_EQ(closed ? kRecords : kept, table.Count());
        // A rewrite reaches the file or not; every record is whole.
        uint32_t damaged = 0;
        for (uint32_t i = 0; i < table.Count(); ++i) {
            std::unique_ptr<ValueRec> r(table.GetValue(i));
            bool const rewritten = i < kept && i % 97 == 0;
            // A record that was not rewritten must hold its first value. A rewritten one must hold
            // the new value after a good close, but may hold either after a failed one, since its
            // page may or may not have been written.
            bool const whole = r && r->Owner() == i &&
                               (r->Value() == ValueOf(i, rewritten ? 1 : 0) ||
                                (rewritten && !closed && r->Value() == ValueOf(i, 0)));
            damaged += whole ? 0 : 1;
        }
        EXPECT_EQ(0u, damaged);
        table.Close();
    }
    // The pages, then the count.
    EXPECT_TRUE(closed);
}

TEST_F(FixedWriteBackTest, AfterAFailedCloseEveryIndexFindsEveryRecord)
{
    struct Off {
        ~Off() { XFile::FailWrite(0); }
    } off;
    uint32_t const kept = kRecords / 4;
    // Records appended and keys rewritten in place (moving their index
    // entries), then each write of the close failed for good in turn. The
    // reopened table, read-write or for reading through one index, finds
    // every record it holds through each index.
    for (bool writing : {true, false}) {
        bool closed = false;
        for (uint32_t n = 1; !closed && n < 40; ++n) {
            SCOPED_TRACE(testing::Message() << "write " << n << (writing ? " read-write" : " read"));
            // This table has indexes, so removing the data file alone would leave the index files
            // of the round before.
            EmptyFolder(folder.Path());
            TestDatabase db(folder.Path(), 64u << 20);
            ValueTable table(&db, "FIXT");
            table.OpenReadWrite();
            Append(table, 0, kept);
            table.Close();
            table.OpenReadWrite();
            Append(table, kept, kRecords);
            for (uint32_t i = 0; i < kept; i += 7) {
                std::unique_ptr<ValueRec> r(table.GetValue(i));
                r->SetValue(ValueOf(i, 1));
                // Owners from kRecords upwards are used by no appended record, so the key stays
                // unique and its entry moves to the far end of the owner index.
                r->SetOwner(kRecords + i);
                table.Put(r.get());
            }
            // Every write from the nth on fails, not just one, so nothing that the close does
            // after the first error can reach the disk either.
            XFile::FailWrite(n, true);
            try {
                table.Close();
                closed = true;
            } catch (XException const&) {
            }
            XFile::FailWrite(0);

            // The table is closed and opened again for each index, because a read-only open works
            // through the one index it is given.
            for (XDBIndex* index : {table.owix, table.valu}) {
                if (writing)
                    table.OpenReadWrite();
                else
                    table.OpenRead(index);
                uint32_t const count = table.Count();
                // The count is one word, written after the pages, so it is either the old or the
                // new one and never a number between them.
                EXPECT_TRUE(count == kept || count == kRecords) << count;
                EXPECT_EQ(count, index->GetCount()) << index->GetShortName();
                uint32_t missed = 0;
                for (uint32_t i = 0; i < count; ++i) {
                    std::unique_ptr<ValueRec> r(table.GetValue(i));
                    // The search key is the record as read from the table. Owners and values are
                    // unique, so finding another record number means the index and the data
                    // disagree.
                    XDBIndexSearch search(index);
                    std::unique_ptr<XDBRecord> found(search.Find(r.get()));
                    missed += found && found->GetRecordIdx() == i ? 0 : 1;
                }
                EXPECT_EQ(0u, missed) << index->GetShortName();
                table.Close();
            }
        }
        EXPECT_TRUE(closed);
    }
}

TEST_F(FixedWriteBackTest, AResetOfAnOpenTableEmptiesItAndItsIndexes)
{
    for (uint32_t budget : {1000u, 64u << 20}) {
        SCOPED_TRACE(budget);
        EmptyFolder(folder.Path());
        TestDatabase db(folder.Path(), budget);
        ValueTable table(&db, "FIXT");
        table.OpenReadWrite();
        Append(table, 0, 5);
        table.Close();
        table.OpenReadWrite();
        Append(table, 5, 8);
        // Records 5 to 7 have been stored since the open and are not yet counted on file; the
        // reset has to discard them along with the five saved ones.
        table.Reset();
        EXPECT_EQ(0u, table.Count());
        table.Close();
        // The close after the reset writes a count again; it must be zero, and no record may
        // follow it.
        EXPECT_EQ(WordBytes({0}), ReadBytes(tbl));
        table.OpenReadWrite();
        EXPECT_EQ(0u, table.Count());
        EXPECT_EQ(0u, table.valu->GetCount());
        // Stores after a reset start again from record 0.
        table.Reset();
        Append(table, 0, 2);
        table.Close();
        table.OpenRead(table.valu);
        EXPECT_EQ(2u, table.Count());
        // Records 0 and 1 have the values 0 and 3, so the value index lists them in the order of
        // their numbers.
        EXPECT_EQ((std::vector<uint32_t>{0, 1}), Entries(*table.valu));
        table.Close();
    }
}

TEST_F(FixedWriteBackTest, AStoreToAReadOnlyTableIsRefused)
{
    TestDatabase db(folder.Path(), 64u << 20);
    ValueTable table(&db, "FIXT", false);
    table.OpenReadWrite();
    Append(table, 0, 3);
    table.Close();
    std::vector<uint8_t> const before = ReadBytes(tbl);
    table.OpenRead();
    ValueRec r(&db);
    r.SetValue(5);
    // An append, a rewrite and a partial store are each refused before the pages or the count are
    // touched. A store accepted into the pages would be seen by later reads but never reach the
    // file.
    EXPECT_THROW(table.PutIdx(XDBTable::kNoRecord, &r), XException);
    EXPECT_THROW(table.PutIdx(1, &r), XException);
    uint32_t const flags = 0x40;
    EXPECT_THROW(table.PutIdxPart(1, &flags, 4), XException);
    EXPECT_EQ(3u, table.Count());
    table.Close();
    EXPECT_EQ(before, ReadBytes(tbl));
}

TEST_F(FixedWriteBackTest, OpeningAgainOrResettingWritesWhatWasKeptFirst)
{
    TestDatabase db(folder.Path(), 64u << 20);
    ValueTable table(&db, "FIXT", false);
    table.OpenReadWrite();
    Append(table, 0, 3);
    // Opened again while open: the stores and the count are in the file.
    table.DoOpenClose(XDBTable::kOpenReadWrite);
    // The file is read while the table is open, so it shows only what the second open saved: 4 + 3
    // * 12 = 40 bytes.
    std::vector<uint8_t> bytes = ReadBytes(tbl);
    EXPECT_EQ(4u + 3 * ValueRec::kSize, bytes.size());
    bytes.resize(4);
    EXPECT_EQ(WordBytes({3}), bytes);
    // These two records stay in the pages and give the reset something unsaved to drop.
    Append(table, 3, 5);
    // Reset: no page kept before it lands behind the emptied file's count.
    table.Reset();
    EXPECT_EQ(WordBytes({0}), ReadBytes(tbl));
    table.Close();
    // The close writes whatever pages are left. If records 3 and 4 had outlived the reset, the
    // file would be longer than its 4-byte count.
    EXPECT_EQ(4u, ReadBytes(tbl).size());
}

}  // namespace
