#include "xdbvariablerectable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "xdbkindutil.h"
#include "xdbownedstring.h"
#include "xdbtestsupport.h"
#include "xdbvariablerec.h"
#include "xexception.h"
#include "xmemory.h"

namespace {

using Bytes = std::vector<uint8_t>;
using xdbtest::BigEndianWords;
using xdbtest::ReadBytes;
using xdbtest::TempFolder;
using xdbtest::WordBytes;
using xdbtest::WriteBytes;

// Records without strings whose packed size is the fixed size + 4: enough to
// place extents of any size that is a multiple of 4 (at least 12).
class SizedRec : public XDBVariableRec {
public:
    SizedRec(XDBDatabase* db, uint32_t n, void* data, uint32_t size) : XDBVariableRec(db, 0, size - 4, n, data, size) {}
};

class SizedTable : public XDBVariableRecTable {
public:
    SizedTable(XDBDatabase* db, const char* tag) : XDBVariableRecTable(db, tag) {}
    XDBRecord* Get(uint32_t n) override { return XDBGetVariable<SizedRec>(this, n); }
    void SchemaRecord(XXMLFile&) override {}

    // Stores a record of `size` packed bytes whose second word is `tag`.
    uint32_t Store(uint32_t n, uint32_t size, uint32_t tag) {
        XDBVariableRec rec(m_database, 0, size - 4);
        rec.PutUInt32(1, tag);
        return PutIdx(n, &rec);
    }
    std::vector<XDBIdxEntry> Used() const { return Entries(GetUsedList()); }
    std::vector<XDBIdxEntry> Free() const { return Entries(GetFreeList()); }

private:
    static std::vector<XDBIdxEntry> Entries(const XDBUInt32RecordFile& list) {
        std::vector<XDBIdxEntry> out;
        for (uint32_t i = 0; i < list.GetCount(); ++i) {
            uint32_t w[2];
            list.GetRecord(i, w);
            out.push_back({w[0], w[1]});
        }
        return out;
    }
};

// A database whose tables, made through Table(), it owns: they are closed
// and destroyed with it.
class Db : public XDBTestDatabase {
public:
    Db(const std::string& folder, bool swap = false, uint32_t budget = 100000000)
        : XDBTestDatabase(folder, budget, nullptr, swap) {}
    SizedTable* Table(const char* tag) {
        SizedTable* t = new SizedTable(this, tag);
        AddTable(t);
        return t;
    }
};

// Leaves VTAB in the folder holding new records of the given packed sizes,
// record i tagged i + 1.
void WriteTable(const TempFolder& f, std::initializer_list<uint32_t> sizes) {
    Db db(f.Path());
    SizedTable* t = db.Table("VTAB");
    t->OpenReadWrite();
    uint32_t tag = 1;
    for (uint32_t size : sizes) t->Store(0xFFFFFFFF, size, tag++);
}

uint32_t WordAt(const Bytes& b, size_t offset) {
    uint32_t w;
    std::memcpy(&w, &b.at(offset + 3) - 3, 4);
    return w;
}

void ExpectExtents(const std::vector<XDBIdxEntry>& got, const std::vector<XDBIdxEntry>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].offset, want[i].offset) << "entry " << i;
        EXPECT_EQ(got[i].size, want[i].size) << "entry " << i;
    }
}

TEST(XDBVariableRecTable, NewTableLeavesOnlyTheEmptyDataFileAndSchema) {
    TempFolder f;
    Db db(f.Path());
    SizedTable* t = db.Table("VTAB");
    t->OpenReadWrite();
    EXPECT_EQ(t->Count(), 0u);
    t->Close();
    EXPECT_EQ(ReadBytes(f.File("VTAB.TBL")), (Bytes{4, 0, 0, 0, 0xFF}));
    EXPECT_TRUE(xdbtest::FileExists(f.File("VTAB.XML")));
    EXPECT_FALSE(xdbtest::FileExists(f.File("VTAB.UL")));
    EXPECT_FALSE(xdbtest::FileExists(f.File("VTAB.FL")));
}

TEST(XDBVariableRecTable, MissingTableOpensReadOnlyEmptyWithoutCreatingFiles) {
    TempFolder f;
    Db db(f.Path());
    SizedTable* t = db.Table("VTAB");
    t->OpenRead();
    EXPECT_EQ(t->Count(), 0u);
    EXPECT_EQ(t->Get(0), nullptr);
    t->Close();
    EXPECT_TRUE(std::filesystem::is_empty(f.Path()));
}

TEST(XDBVariableRecTable, RewritesShrinkSlideAndCutTheEnd) {
    TempFolder f;
    Db db(f.Path());
    SizedTable* t = db.Table("VTAB");
    t->OpenReadWrite();

    EXPECT_EQ(t->Store(0xFFFFFFFF, 24, 0xA0), 0u);
    EXPECT_EQ(t->Store(0xFFFFFFFF, 16, 0xB0), 1u);
    EXPECT_EQ(t->Count(), 2u);
    EXPECT_EQ(t->GetHeader().endOffset, 44u);
    ExpectExtents(t->Used(), {{4, 24}, {28, 16}});

    t->Store(0, 16, 0xA1);  // shrinks: its tail becomes a gap
    EXPECT_EQ(t->GetHeader().endOffset, 44u);
    ExpectExtents(t->Used(), {{4, 16}, {28, 16}});
    ExpectExtents(t->Free(), {{20, 8}});

    t->Store(1, 12, 0xB1);  // shrinks, slides into {20, 8}, the gap behind is cut off
    EXPECT_EQ(t->GetHeader().endOffset, 32u);
    ExpectExtents(t->Used(), {{4, 16}, {20, 12}});
    ExpectExtents(t->Free(), {});
    t->Close();

    const Bytes data = ReadBytes(f.File("VTAB.TBL"));
    ASSERT_GE(data.size(), 32u);
    EXPECT_EQ(WordAt(data, 0), 32u);
    EXPECT_EQ(WordAt(data, 4 + 4), 0xA1u);   // record 0's owner word
    EXPECT_EQ(WordAt(data, 20 + 4), 0xB1u);  // record 1's owner word
    EXPECT_EQ(ReadBytes(f.File("VTAB.UL")), WordBytes({2, 4, 16, 20, 12}));
    EXPECT_EQ(ReadBytes(f.File("VTAB.FL")), WordBytes({0}));

    // Read back in another database object.
    Db other(f.Path());
    SizedTable* r = other.Table("VTAB");
    r->OpenRead();
    ASSERT_EQ(r->Count(), 2u);
    std::unique_ptr<XDBRecord> rec1(r->Get(1));
    ASSERT_TRUE(rec1);
    EXPECT_EQ(rec1->GetOwnerIdx(), 0xB1u);
    EXPECT_EQ(rec1->GetFixedSize(), 8u);
}

TEST(XDBVariableRecTable, GrowingRecordTakesTheEndAndSlidesBackIntoItsOldPlace) {
    TempFolder f;
    Db db(f.Path());
    SizedTable* t = db.Table("VTAB");
    t->OpenReadWrite();
    t->Store(0xFFFFFFFF, 24, 1);
    t->Store(0xFFFFFFFF, 16, 2);
    t->Store(1, 20, 3);
    EXPECT_EQ(t->GetHeader().endOffset, 48u);
    ExpectExtents(t->Used(), {{4, 24}, {28, 20}});
    ExpectExtents(t->Free(), {});

    // A gap in the middle is reused first fit by a new record and by a grown one.
    t->Store(0, 12, 4);  // frees {16, 12}
    ExpectExtents(t->Free(), {{16, 12}});
    EXPECT_EQ(t->Store(0xFFFFFFFF, 12, 5), 2u);
    ExpectExtents(t->Used(), {{4, 12}, {28, 20}, {16, 12}});
    ExpectExtents(t->Free(), {});
    t->Close();
}

// A budget of one byte keeps the lists on their files and no data pages in
// memory; the files come out the same as with everything in memory.
TEST(XDBVariableRecTable, SameFilesWhateverTheMemoryBudget) {
    std::vector<Bytes> results[2];
    const uint32_t budgets[2] = {1, 100000000};
    for (int b = 0; b < 2; ++b) {
        TempFolder f;
        {
            Db db(f.Path(), false, budgets[b]);
            SizedTable* t = db.Table("VTAB");
            t->OpenReadWrite();
            for (uint32_t i = 0; i < 30; ++i) t->Store(0xFFFFFFFF, 12 + 4 * (i % 7), i);
            t->Close();
            t->OpenReadWrite();  // lists now come from their files
            for (uint32_t i = 0; i < 30; i += 3) t->Store(i, 12 + 4 * ((i * 5) % 9), 100 + i);
            t->Store(29, 12, 7);
            t->Close();
            t->OpenRead();
            for (uint32_t i = 0; i < 30; ++i) {
                std::unique_ptr<XDBRecord> rec(t->Get(i));
                ASSERT_TRUE(rec);
                EXPECT_EQ(rec->GetOwnerIdx(), i == 29 ? 7 : (i % 3 == 0 ? 100 + i : i));
            }
        }
        for (const char* name : {"VTAB.TBL", "VTAB.UL", "VTAB.FL"}) results[b].push_back(ReadBytes(f.File(name)));
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_FALSE(results[0][2].empty());
}

TEST(XDBVariableRecTable, DamagedFreeListStopsTheStoreAndKeepsTheOldExtent) {
    TempFolder f;
    WriteTable(f, {24, 16});
    // A free list claiming a gap where record 0's tail would go.
    WriteBytes(f.File("VTAB.FL"), WordBytes({1, 20, 4}));
    Db db(f.Path());
    SizedTable* t = db.Table("VTAB");
    t->OpenReadWrite();
    try {
        t->Store(0, 16, 9);
        FAIL() << "no exception";
    } catch (const XException& e) {
        EXPECT_STREQ(e.what(), "Error, tried to add free list entry that already exists!");
        EXPECT_EQ(e.Code(), 0);
    }
    ExpectExtents(t->Used(), {{4, 24}, {28, 16}});
    std::unique_ptr<XDBRecord> rec(t->Get(0));
    EXPECT_EQ(rec->GetOwnerIdx(), 1u);

    // Open read-only, nothing can be stored.
    t->Close();
    t->OpenRead();
    EXPECT_THROW(t->Store(0, 16, 9), XException);
    EXPECT_THROW(t->Store(0xFFFFFFFF, 16, 9), XException);
    EXPECT_EQ(t->Count(), 2u);
}

TEST(XDBVariableRecTable, SwappedTableWritesBigEndianWordsAndReadsBack) {
    TempFolder f;
    {
        Db db(f.Path(), true);
        SizedTable* t = db.Table("VTAB");
        t->OpenReadWrite();
        t->Store(0xFFFFFFFF, 16, 0x01020304);
        t->Close();
        // Header writes go through the same order: flags word of record 0 alone.
        t->OpenReadWrite();
        std::unique_ptr<XDBRecord> rec(t->Get(0));
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->GetOwnerIdx(), 0x01020304u);
        rec->SetImportedEverNoMod();
        t->PutFlagsNoModChange(rec.get());
        t->Close();
    }
    const Bytes data = ReadBytes(f.File("VTAB.TBL"));
    ASSERT_GE(data.size(), 20u);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 20),
              (Bytes{0, 0, 0, 20, 0xFF, 0xFF, 0xFF, 0xFD, 1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(ReadBytes(f.File("VTAB.UL")), BigEndianWords({1, 4, 16}));

    Db db(f.Path(), true);
    SizedTable* t = db.Table("VTAB");
    t->OpenRead();
    std::unique_ptr<XDBRecord> rec(t->Get(0));
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->GetOwnerIdx(), 0x01020304u);
    EXPECT_TRUE(rec->IsImportedEver());
}

TEST(XDBVariableRecTable, ResetEmptiesDataAndLists) {
    TempFolder f;
    Db db(f.Path());
    SizedTable* t = db.Table("VTAB");
    t->OpenReadWrite();
    t->Store(0xFFFFFFFF, 24, 1);
    t->Store(0xFFFFFFFF, 16, 2);
    t->Store(0, 12, 3);
    t->Close();
    ASSERT_EQ(ReadBytes(f.File("VTAB.FL")), WordBytes({1, 16, 12}));
    t->Reset();
    EXPECT_EQ(ReadBytes(f.File("VTAB.TBL")), (Bytes{4, 0, 0, 0, 0xFF}));
    EXPECT_EQ(ReadBytes(f.File("VTAB.UL")), WordBytes({0}));
    EXPECT_EQ(ReadBytes(f.File("VTAB.FL")), WordBytes({0}));
    t->OpenRead();
    EXPECT_EQ(t->Count(), 0u);
}

TEST(XDBVariableRecTable, UsedListEntryBeyondTheDataIsRefused) {
    TempFolder f;
    WriteTable(f, {16});
    WriteBytes(f.File("VTAB.UL"), WordBytes({1, 4, 0x7FFFFFF0}));
    Db db(f.Path());
    SizedTable* t = db.Table("VTAB");
    t->OpenRead();
    EXPECT_THROW(delete t->Get(0), XException);
}

// A record read into again is what Get makes of the same number: its number,
// fixed words and texts, whatever lengths the records before it had, in
// either byte order. A record changed since, or a number the table does not
// hold, leaves the record as it was.
TEST(XDBVariableRecTable, RereadMakesARecordWhatGetReturns) {
    const char* const values[] = {"a", "a much longer value than the one before it", "", "mid-sized value"};
    for (bool swap : {false, true}) {
        SCOPED_TRACE(swap);
        TempFolder f;
        XDBTestDatabase db(f.Path(), 100000000, nullptr, swap);
        XDBOwnedStringTable* t = new XDBOwnedStringTable(&db, "OWST");
        db.AddTable(t);
        t->OpenReadWrite();
        for (uint32_t i = 0; i < 4; ++i) {
            XDBOwnedString rec(&db);
            rec.PutOwnerIdx(100 + i);
            rec.PutValue(values[i]);
            t->Put(&rec);
        }
        std::unique_ptr<XDBOwnedString> rec(t->Get(0));
        for (uint32_t i : {3u, 1u, 2u, 0u, 1u}) {
            ASSERT_TRUE(t->Reread(*rec, i));
            std::unique_ptr<XDBOwnedString> fresh(t->Get(i));
            EXPECT_EQ(i, rec->GetRecordIdx());
            EXPECT_EQ(0, rec->CompareData(fresh.get())) << i;
            EXPECT_STREQ(values[i], rec->GetValue());
            EXPECT_EQ(100 + i, rec->GetOwnerIdx());
            EXPECT_FALSE(rec->IsModified());
        }
        EXPECT_FALSE(t->Reread(*rec, 4));
        EXPECT_EQ(1u, rec->GetRecordIdx());
        rec->PutValue("changed");
        EXPECT_FALSE(t->Reread(*rec, 0));
        EXPECT_STREQ("changed", rec->GetValue());
    }
}

TEST(XDBVariableRecTable, RereadOfARecordOutsideTheDataThrows) {
    TempFolder f;
    WriteTable(f, {16, 16});
    WriteBytes(f.File("VTAB.UL"), WordBytes({2, 4, 16, 0x7FFFFFF0, 16}));
    Db db(f.Path());
    SizedTable* t = db.Table("VTAB");
    t->OpenRead();
    std::unique_ptr<XDBRecord> rec(t->Get(0));
    ASSERT_TRUE(rec);
    EXPECT_THROW(t->Reread(*rec, 1), XException);
}

TEST(XDBVariableRecTable, DataEndsWhereTheFileEndsWhenTheHeaderClaimsMore) {
    TempFolder f;
    WriteTable(f, {12});
    // A 16-byte table whose header claims 3.75 GiB, and a used list whose one
    // extent lies below that claim but beyond the file.
    WriteBytes(f.File("VTAB.TBL"), WordBytes({0xF0000000u, 0, 0, 0}));
    WriteBytes(f.File("VTAB.UL"), WordBytes({1, 4, 0xF0000000u - 4}));
    Db db(f.Path());
    SizedTable* t = db.Table("VTAB");
    for (bool write : {false, true}) {
        write ? t->OpenReadWrite() : t->OpenRead();
        EXPECT_EQ(16u, t->GetHeader().endOffset);
        try {
            delete t->Get(0);
            FAIL() << "no exception";
        } catch (const XException& e) {
            EXPECT_STREQ(e.what(), "Record 0 lies outside the data of VTAB");
        }
        uint32_t size = 0;
        EXPECT_THROW(XFree(t->GetIdx(0, size)), XException);
        EXPECT_THROW(XFree(t->GetIdxPart(0, 8)), XException);
        if (write) {
            // A new record goes behind the real data.
            EXPECT_EQ(1u, t->Store(0xFFFFFFFF, 12, 7));
            ExpectExtents(t->Used(), {{4, 0xF0000000u - 4}, {16, 12}});
        }
        t->Close();
    }
    EXPECT_EQ(28u, ReadBytes(f.File("VTAB.TBL")).size());
}

TEST(XDBVariableRecTable, ADamagedFreeListIsMadeAnewFromTheUsedList) {
    TempFolder f;
    WriteTable(f, {24, 12, 12});
    // Record 1 dropped from the used list leaves the gap {28, 12}; the free
    // list names space far beyond the data.
    WriteBytes(f.File("VTAB.UL"), WordBytes({2, 4, 24, 40, 12}));
    const Bytes damaged[] = {WordBytes({1, 0xFFFF6140u, 100}), WordBytes({2, 28, 12, 28, 4}),
                             WordBytes({1, 0, 12}), WordBytes({1, 40, 0})};
    for (const Bytes& fl : damaged) {
        WriteBytes(f.File("VTAB.FL"), fl);
        Db db(f.Path());
        SizedTable* t = db.Table("VTAB");
        t->OpenReadWrite();
        ExpectExtents(t->Free(), {{28, 12}});
        t->Close();
        EXPECT_EQ(ReadBytes(f.File("VTAB.FL")), WordBytes({1, 28, 12}));
    }
    Db db(f.Path());
    SizedTable* t = db.Table("VTAB");
    t->OpenReadWrite();
    EXPECT_EQ(2u, t->Store(0xFFFFFFFF, 12, 9));
    ExpectExtents(t->Used(), {{4, 24}, {40, 12}, {28, 12}});
    EXPECT_TRUE(t->Free().empty());
    t->Close();
    EXPECT_EQ(52u, ReadBytes(f.File("VTAB.TBL")).size());
}

}  // namespace
