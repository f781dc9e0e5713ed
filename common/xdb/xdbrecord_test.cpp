/*
 * Tests a record's stored bits, its modified mark, the import steps and the comparers. Records
 * come either from the blank constructor, which starts them modified, or from StoredRecord, which
 * starts them unmarked so that a later mark can be traced to the call under test. Expected flags
 * are written as whole words, so a change to a neighbouring bit fails the test too. The database
 * object serves only as the constructor argument.
 */
#include "xdbrecord.h"

#include <gtest/gtest.h>

#include <cstring>

#include "xdbtestdatabase.h"
#include "xmemory.h"

namespace {

// A record over stored data, as a table hands it out: not marked.
XDBRecord* StoredRecord(XDBDatabase* db, uint32_t flags, uint32_t owner = 0xFFFFFFFF,
                        uint32_t number = 0)
{
    // Twelve bytes hold the two header words and one class word. The record takes over the buffer,
    // so deleting the record releases it.
    uint32_t* data = static_cast<uint32_t*>(XMalloc(12));
    data[0] = flags;
    data[1] = owner;
    data[2] = 0x11223344;
    return new XDBRecord(db, 12, number, data);
}

} // namespace

TEST(XDBRecord, BlankRecord)
{
    XDBTestDatabase db;
    XDBRecord record(&db, 12);
    EXPECT_EQ(record.GetRecordIdx(), 0xFFFFFFFFu);
    EXPECT_TRUE(record.IsModified());
    EXPECT_EQ(record.GetFixedSize(), 12u);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(record.GetData());
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(bytes[i], 0xFF) << i;
    EXPECT_TRUE(record.IsVisible());
    EXPECT_TRUE(record.IsActive());
    EXPECT_FALSE(record.IsImportedEver());
    EXPECT_FALSE(record.IsImportedNow());
    EXPECT_FALSE(record.IsUpdated());
    EXPECT_FALSE(record.IsDefinedExplicit());
    EXPECT_EQ(record.GetOwnerIdx(), 0xFFFFFFFFu);

    // The short constructor passes on the header size, so this record has no words beyond flags
    // and OwnerIdx.
    XDBRecord header(&db);
    EXPECT_EQ(header.GetFixedSize(), XDBRecord::XDBRecordFixedDataSize);
}

// Bits 1, 2, 5 and 6 are stored inverted; bit 3 and bits 7-31 are never
// touched by the flag operations.
TEST(XDBRecord, FlagBitsInTheStoredWord)
{
    XDBTestDatabase db;
    XDBRecord r(&db, 8);
    r.ClearVisible();
    r.ClearActive();
    r.SetDefinedExplicit();
    r.SetImportedEverNoMod();
    r.SetImportedNowNoMod();
    r.SetUpdatedNoMod();
    // Bits 0, 1, 2, 4, 5 and 6 are now clear. Only bits 3 and 7 remain in the low byte, which
    // gives 0x88.
    EXPECT_EQ(r.GetFlags(), 0xFFFFFF88u);
    EXPECT_TRUE(r.IsImportedEver() && r.IsImportedNow() && r.IsUpdated() && r.IsDefinedExplicit());
    EXPECT_FALSE(r.IsVisible() || r.IsActive());

    r.ClearImportedNowNoMod();
    // Clearing an inverted flag sets its bit: 0x88 plus bit 2 (0x04) is 0x8C.
    EXPECT_EQ(r.GetFlags(), 0xFFFFFF8Cu);
    r.PutVisible(true);
    r.PutActive(true);
    // Visible and active are stored plain, so bits 0 and 4 are added: 0x8C + 0x11 = 0x9D.
    EXPECT_EQ(r.GetFlags(), 0xFFFFFF9Du);
}

TEST(XDBRecord, SettersMarkOnlyWhenTheWordChanges)
{
    XDBTestDatabase db;
    XDBRecord* r = StoredRecord(&db, 0xFFFFFFFF);
    EXPECT_FALSE(r->IsModified());
    // Bits 0 and 4 are already set in 0xFFFFFFFF, so both calls leave the word as it was and must
    // not mark the record.
    r->SetVisible();
    r->PutActive(true);
    EXPECT_FALSE(r->IsModified());
    r->ClearVisible();
    EXPECT_TRUE(r->IsModified());
    delete r;

    // The silent setters never mark, whatever they change.
    r = StoredRecord(&db, 0xFFFFFFFF);
    r->SetImportedEverNoMod();
    r->SetImportedNowNoMod();
    r->SetUpdatedNoMod();
    r->ClearImportedNowNoMod();
    // Bits 1 and 5 stay clear, while bit 2 was cleared and then set again, so the low byte is 0xFF
    // - 0x22 = 0xDD.
    EXPECT_EQ(r->GetFlags(), 0xFFFFFFDDu);
    EXPECT_FALSE(r->IsModified());
    delete r;

    r = StoredRecord(&db, 0xFFFFFFFF);
    // Writes the values StoredRecord put there, so neither call counts as a change.
    r->PutUInt32(2, 0x11223344);
    r->PutOwnerIdx(0xFFFFFFFF);
    EXPECT_FALSE(r->IsModified());
    r->PutUInt32(2, 7);
    EXPECT_TRUE(r->IsModified());
    delete r;

    // A class flag run in word 2: flag 1 inverted.
    r = StoredRecord(&db, 0xFFFFFFFF);
    // The word starts as 0x11223344, where bit 1 is clear and the inverted flag would read true.
    // Filling it with ones makes the flag false, but also marks the record, so the mark is cleared
    // before the real checks.
    r->PutUInt32(2, 0xFFFFFFFF);
    r->ClearModified();
    EXPECT_FALSE(r->GetFlag(2, 1, true));
    r->PutFlag(2, 1, true, false);
    EXPECT_FALSE(r->IsModified());
    r->PutFlag(2, 1, true, true);
    EXPECT_TRUE(r->GetFlag(2, 1, true));
    EXPECT_EQ(r->GetUInt32(2), 0xFFFFFFFDu);
    EXPECT_TRUE(r->IsModified());
    delete r;
}

TEST(XDBRecord, ImportLifecycle)
{
    XDBTestDatabase db;
    // Each case gives the stored flags word, then the visibility and the mark expected after
    // ResolveImported. Bit 0 is visible, and bits 1 and 2 mean imported ever and now when clear.
    struct Case {
        uint32_t flags;
        bool visibleAfter;
        bool marked;
    } const cases[] = {
        // never imported: left alone
        {0xFFFFFFFF, true, false},
        {0xFFFFFFFE, false, false},
        // imported earlier, not now: hidden and marked
        {0xFFFFFFFD, false, true},
        // imported earlier, again now (bit 2 clear): stays visible, unmarked
        {0xFFFFFFF9, true, false},
        // hidden, delivered again now: shown and marked
        {0xFFFFFFF8, true, true},
    };
    for (const Case& c : cases) {
        XDBRecord* r = StoredRecord(&db, c.flags);
        r->ResolveImported();
        EXPECT_EQ(r->IsVisible(), c.visibleAfter) << std::hex << c.flags;
        EXPECT_EQ(r->IsModified(), c.marked) << std::hex << c.flags;
        delete r;
    }

    XDBRecord* never = StoredRecord(&db, 0xFFFFFFFF);
    never->InitImported();
    EXPECT_EQ(never->GetFlags(), 0xFFFFFFFFu);
    delete never;
    // Bits 1 and 2 are clear, so the record was imported ever and now. InitImported sets bit 2
    // only, giving 0xFFFFFFFD without marking the record.
    XDBRecord* ever = StoredRecord(&db, 0xFFFFFFF9);
    ever->InitImported();
    EXPECT_FALSE(ever->IsImportedNow());
    EXPECT_TRUE(ever->IsImportedEver());
    EXPECT_FALSE(ever->IsModified());
    delete ever;
}

TEST(XDBRecord, CompareFunctions)
{
    XDBTestDatabase db;
    // Owner and number are chosen to disagree: the visible record has the higher owner, 5 against
    // 3, yet its number 2 lies between 1 and 9. A comparer that looked at the wrong field would
    // give another sign.
    XDBRecord* visible = StoredRecord(&db, 0xFFFFFFFF, 5, 2);
    XDBRecord* hidden = StoredRecord(&db, 0xFFFFFFFE, 3, 9);
    XDBRecord* hidden2 = StoredRecord(&db, 0xFFFFFFFE, 3, 1);

    EXPECT_LT(XDBRecord::CompareVisible(visible, hidden), 0);
    EXPECT_GT(XDBRecord::CompareVisible(hidden, visible), 0);
    EXPECT_EQ(XDBRecord::CompareVisible(hidden, hidden2), 0);

    EXPECT_GT(XDBRecord::CompareOwner(visible, hidden), 0);
    EXPECT_EQ(XDBRecord::CompareOwner(hidden, hidden2), 0);
    // Both owners are 3, so the record numbers decide, 9 against 1.
    EXPECT_GT(XDBRecord::CompareOwnerIdx(hidden, hidden2), 0);
    EXPECT_LT(XDBRecord::CompareIdx(hidden2, visible), 0);

    // Words compare unsigned.
    XDBRecord* big = StoredRecord(&db, 0xFFFFFFFF, 0x80000000, 0x80000000);
    // As a signed number 0x80000000 would be negative and sort before 5.
    EXPECT_GT(XDBRecord::CompareOwner(big, visible), 0);
    EXPECT_GT(XDBRecord::CompareIdx(big, visible), 0);

    XVector records(5, nullptr);
    records.Append(visible);
    records.Append(hidden);
    records.Append(hidden2);
    records.Append(big);
    // Deletes all four records, so none of these pointers may be used afterwards.
    XDBRecord::DeleteRecordArray(records);
    EXPECT_EQ(records.Count(), 0u);
    XDBRecord::DeleteRecordArray(static_cast<XVector*>(nullptr));
}

TEST(XDBRecord, CompareDataSeesEveryFixedByte)
{
    XDBTestDatabase db;
    XDBRecord a(&db, 12), b(&db, 12);
    EXPECT_EQ(a.CompareData(&b), 0);

    // Byte 11 is the last one of the 12, so a loop that stopped early would call the records
    // equal.
    reinterpret_cast<unsigned char*>(b.GetFixedData())[11] = 0x7F;
    EXPECT_GT(a.CompareData(&b), 0); // unsigned bytes: 0xFF > 0x7F
    EXPECT_LT(b.CompareData(&a), 0);

    XDBRecord c(&db, 12);
    c.PutOwnerIdx(1);
    EXPECT_GT(a.CompareData(&c), 0);
    // Puts the owner back to its blank value so that only the flags word differs: 0xFFFFFFFF
    // against 0xFFFFFFFE.
    c.PutOwnerIdx(0xFFFFFFFF);
    c.ClearVisible();
    EXPECT_GT(a.CompareData(&c), 0);
}
