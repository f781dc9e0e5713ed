// Tests of the generic record kinds: blobs, custom-field definitions and
// values, lookups, owned records and owned strings, with their tables.

#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "xdbblob.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdbindex.h"
#include "xdblookuprec.h"
#include "xdbownedrecord.h"
#include "xdbownedstring.h"
#include "xdbtestsupport.h"
#include "xexception.h"
#include "xrijndaelengine.h"

namespace {

using Bytes = std::vector<uint8_t>;
using xdbtest::BigEndianWords;
using xdbtest::ReadBytes;
using xdbtest::ReadText;
using xdbtest::TempFolder;
using xdbtest::WordBytes;
using xdbtest::WriteBytes;
// Stands for "no record" or "not set": a record that has never been Put reports this as its
// number, and unset owner and category fields hold it too.
const uint32_t kNone = 0xFFFFFFFF;

// Joins byte runs in the order given, so an expected file can be written as a list of its parts.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One database holding a table of every generic kind.
class KindsDb : public XDBTestDatabase {
public:
    // The engine is passed on as a plain pointer, and the tests share one stack engine between
    // several databases, so it must be declared before them and outlive them.
    KindsDb(const std::string& folder, bool swap = false, XEncryptionEngine* engine = nullptr)
        : XDBTestDatabase(folder, 100000000, engine, swap) {
        blobs = new XDBBlobTable(this, "STUD_PHOT");
        defs = new XDBCustomFieldDefTable(this, "CDEF");
        fields = new XDBCustomFieldTable(this, "STUD_CUST");
        lookups = new XDBLookupRecTable(this, "CON_TYPE");
        links = new XDBOwnedRecordTable(this, "CDIN_PERP");
        plates = new XDBOwnedStringTable(this, "STUD_LICP");
        // All() copies the pointer members, so this loop has to come after all six tables are
        // created; a table missing from All() would be neither registered here nor opened by
        // OpenAllReadWrite.
        for (XDBTable* t : All()) AddTable(t);
    }

    std::vector<XDBTable*> All() const { return {blobs, defs, fields, lookups, links, plates}; }
    void OpenAllReadWrite() {
        for (XDBTable* t : All()) t->OpenReadWrite();
    }

    XDBBlobTable* blobs;
    XDBCustomFieldDefTable* defs;
    XDBCustomFieldTable* fields;
    XDBLookupRecTable* lookups;
    XDBOwnedRecordTable* links;
    XDBOwnedStringTable* plates;
};

// Takes over the raw pointer that Get and the Find methods return, which the caller must free. A
// find without a match gives null, which becomes an empty pointer that ASSERT_TRUE can check.
template <class T>
std::unique_ptr<T> Own(T* p) {
    return std::unique_ptr<T>(p);
}

TEST(XDBGenericKinds, LookupFindOrNewByKeyAndFindByKeyIgnoreCase) {
    TempFolder f;
    KindsDb db(f.Path());
    db.lookups->OpenReadWrite();

    // With no match, the find hands back a new record in memory with the key copied into code and
    // name as well; the notes stay null and the numbers unset.
    auto rec = Own(db.lookups->FindOrNewByKey("ABC"));
    ASSERT_TRUE(rec);
    EXPECT_STREQ(rec->GetKey(), "ABC");
    EXPECT_STREQ(rec->GetCode(), "ABC");
    EXPECT_STREQ(rec->GetName(), "ABC");
    EXPECT_EQ(rec->GetNote1(), nullptr);
    EXPECT_EQ(rec->GetNote2(), nullptr);
    EXPECT_EQ(rec->GetCategory(), kNone);
    EXPECT_EQ(rec->GetOwnerIdx(), kNone);
    EXPECT_EQ(rec->GetRecordIdx(), kNone);
    EXPECT_TRUE(rec->IsModified());
    // The new record is not in the table until it is Put, so a find by the same key still fails
    // here.
    EXPECT_EQ(db.lookups->FindByKey("abc"), nullptr);

    db.lookups->Put(rec.get());
    auto other = Own(db.lookups->FindOrNewByKey("zz"));
    db.lookups->Put(other.get());

    // Keys match whatever their case, and the stored spelling "ABC" is what comes back.
    auto found = Own(db.lookups->FindByKey("abc"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetRecordIdx(), 0u);
    EXPECT_STREQ(found->GetName(), "ABC");
    auto again = Own(db.lookups->FindOrNewByKey("aBc"));
    EXPECT_EQ(again->GetRecordIdx(), 0u);
    // Only a whole key matches: "ab" is a prefix of the stored "ABC" and finds nothing.
    EXPECT_EQ(db.lookups->FindByKey("ab"), nullptr);
}

TEST(XDBGenericKinds, CustomFieldDefinitionsAndValues) {
    TempFolder f;
    KindsDb db(f.Path());
    db.defs->OpenReadWrite();
    db.fields->OpenReadWrite();

    auto def = Own(db.defs->FindOrNewByImportKey("Shoe Size"));
    EXPECT_STREQ(def->GetImportKey(), "Shoe Size");
    EXPECT_STREQ(def->GetTitle(), "Shoe Size");
    EXPECT_EQ(def->GetNote(), nullptr);
    EXPECT_EQ(def->GetRecordIdx(), kNone);
    // The ordinal is set on the new definition before Put, so reading 3 back below shows that the
    // find returned the stored record and not another new one.
    def->PutOrdinal(3);
    db.defs->Put(def.get());
    auto byKey = Own(db.defs->FindByImportKey("SHOE SIZE"));
    ASSERT_TRUE(byKey);
    EXPECT_EQ(byKey->GetOrdinal(), 3u);

    // The passes ask for (5, 7), (2, 0) and (5, 7) again. The first two come back unnumbered and
    // are stored as records 0 and 1; the third comes back as record 0, so the Put is skipped.
    for (uint32_t owner : {5u, 2u, 5u}) {
        auto v = Own(db.fields->FindOrNewByOwnerFieldDef(owner, owner == 2 ? 0 : 7));
        if (v->GetRecordIdx() == kNone) {
            EXPECT_EQ(v->GetOwnerIdx(), owner);
            v->PutValue("x");
            db.fields->Put(v.get());
        }
    }
    EXPECT_EQ(db.fields->Count(), 2u);  // the second (5, 7) found the first
    auto value = Own(db.fields->FindByOwnerFieldDef(5, 7));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->GetRecordIdx(), 0u);
    EXPECT_EQ(value->GetFieldDefIdx(), 7u);
    // Owner 5 and definition 0 each occur in the table, but in different records; both parts have
    // to match in one record.
    EXPECT_EQ(db.fields->FindByOwnerFieldDef(5, 0), nullptr);
}

TEST(XDBGenericKinds, OwnedRecordsAreFoundThroughBothIndexes) {
    TempFolder f;
    KindsDb db(f.Path());
    db.links->OpenReadWrite();
    // Owners 1 and 2 both link to record 9 and are stored as records 0 and 1, which is why the
    // checks below expect owner - 1.
    for (uint32_t owner : {1u, 2u}) {
        auto link = Own(db.links->FindOrNewByOwnerRecord(owner, 9));
        ASSERT_EQ(link->GetRecordIdx(), kNone);
        EXPECT_EQ(link->GetLinkedRecordIdx(), 9u);
        db.links->Put(link.get());
    }
    for (uint32_t owner : {1u, 2u}) {
        auto a = Own(db.links->FindByOwnerRecord(owner, 9));
        auto b = Own(db.links->FindByRecordOwner(9, owner));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->GetRecordIdx(), owner - 1);
        EXPECT_EQ(b->GetRecordIdx(), owner - 1);
    }
    // The arguments are not interchangeable: 9 occurs only as a linked record, so it finds nothing
    // as an owner.
    EXPECT_EQ(db.links->FindByOwnerRecord(9, 1), nullptr);
    EXPECT_EQ(Own(db.links->FindOrNewByOwnerRecord(2, 9))->GetRecordIdx(), 1u);
    // The table is closed first because the checks below read the index files straight from disk.
    db.links->Close();
    // An index file is a count followed by record numbers in key order. By owner then record the
    // keys are (1, 9) and (2, 9), by record then owner (9, 1) and (9, 2), so both files list 0
    // before 1.
    EXPECT_EQ(ReadBytes(f.File("CDIN_PERP_OREC.IDX")), WordBytes({2, 0, 1}));
    EXPECT_EQ(ReadBytes(f.File("CDIN_PERP_RECO.IDX")), WordBytes({2, 0, 1}));
}

TEST(XDBGenericKinds, OwnedStringFindOrNewSkipsHiddenMatches) {
    TempFolder f;
    KindsDb db(f.Path());
    db.plates->OpenReadWrite();
    auto plate = Own(db.plates->FindOrNewByOwnerValue(4, "ABC 123"));
    db.plates->Put(plate.get());
    // The same text under another owner is no match. This record is never Put, so the table still
    // holds one plate.
    auto otherOwner = Own(db.plates->FindOrNewByOwnerValue(5, "abc 123"));
    EXPECT_EQ(otherOwner->GetRecordIdx(), kNone);

    auto found = Own(db.plates->FindOrNewByOwnerValue(4, "abc 123"));
    EXPECT_EQ(found->GetRecordIdx(), 0u);
    EXPECT_STREQ(found->GetValue(), "ABC 123");

    // Once the only match is stored as hidden, the same find that returned record 0 above must
    // give a new record, carrying the owner and the spelling asked for.
    found->ClearVisible();
    db.plates->Put(found.get());
    auto fresh = Own(db.plates->FindOrNewByOwnerValue(4, "abc 123"));
    EXPECT_EQ(fresh->GetRecordIdx(), kNone);
    EXPECT_EQ(fresh->GetOwnerIdx(), 4u);
    EXPECT_STREQ(fresh->GetValue(), "abc 123");
    EXPECT_TRUE(fresh->IsModified());

    // Visible records before hidden ones, blanks after every value.
    XDBOwnedString a(&db), b(&db);
    a.PutValue("zeta");
    b.PutValue("");
    EXPECT_LT(XDBOwnedString::CompareValue(&a, &b), 0);
    // "ALPHA" would sort before "zeta" by its text; being hidden is what puts it last.
    b.PutValue("ALPHA");
    b.ClearVisible();
    EXPECT_LT(XDBOwnedString::CompareValue(&a, &b), 0);
    // With both visible again only the text counts: "alp" equals "ALPHA" because the comparison
    // stops at the end of the partial value and ignores case.
    b.SetVisible();
    a.PutValue("alp");
    EXPECT_EQ(XDBOwnedString::ComparePartialValue(&a, &b), 0);
}

TEST(XDBGenericKinds, BlobSizesAndFirstBlobOfAnOwner) {
    XRijndaelEngine engine;
    engine.PutPassword("secret");
    for (bool withEngine : {false, true}) {
        TempFolder sub;
        KindsDb db(sub.Path(), false, withEngine ? &engine : nullptr);
        db.blobs->OpenReadWrite();
        std::vector<uint8_t> bytes(1000);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
        for (uint32_t owner : {7u, 3u, 7u}) {
            XDBBlob blob(&db);
            blob.PutOwnerIdx(owner);
            blob.GetBlob().Put(bytes.data(), uint32_t(bytes.size()));
            db.blobs->Put(&blob);
            // The 4 extra bytes with an engine fit a length word plus 1000 bytes, 1004 in all,
            // padded to 1008, which is 63 cipher blocks of 16.
            EXPECT_EQ(blob.GetPackedSize(), withEngine ? 1032u : 1028u);
        }
        // Owner 7 has records 0 and 2, and the find must settle on the earlier one. Owner 4, tried
        // below, lies between the stored owners 3 and 7 and must give null.
        auto first = Own(db.blobs->FindFirstByOwner(7));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->GetRecordIdx(), 0u);
        ASSERT_EQ(first->GetBlob().GetSize(), 1000u);
        EXPECT_EQ(std::memcmp(first->GetBlob().GetBytes(), bytes.data(), 1000), 0);
        EXPECT_EQ(db.blobs->FindFirstByOwner(4), nullptr);

        // Equal stored contents compare equal whatever the record number; one
        // blob byte apart they do not.
        auto third = Own(db.blobs->Get(2));
        EXPECT_EQ(first->CompareData(third.get()), 0);
        // Flipping one bit of the last byte keeps the size equal, so the comparison has to look at
        // the contents right to their end.
        bytes[999] ^= 1;
        third->GetBlob().Put(bytes.data(), uint32_t(bytes.size()));
        EXPECT_NE(first->CompareData(third.get()), 0);
    }
}

// Leaves CON_TYPE in the folder holding one lookup: key "ab", category 5.
void WriteOneLookup(const TempFolder& f, bool swap = false, XEncryptionEngine* engine = nullptr) {
    // Callers open or read the files as soon as this returns, so they rely on the database object
    // being destroyed here. The record is declared after the database it points to and so goes
    // first.
    KindsDb db(f.Path(), swap, engine);
    db.lookups->OpenReadWrite();
    XDBLookupRec look(&db);
    look.PutKey("ab");
    look.PutCategory(5);
    db.lookups->Put(&look);
}

// A stored record damaged on disk (a string longer than its block) raises
// from Get and from a find that reads it, and leaves nothing behind.
TEST(XDBGenericKinds, ADamagedRecordRaisesFromGetAndFinds) {
    TempFolder f;
    WriteOneLookup(f);
    // Record 0 lies at offset 4: 12 fixed bytes, the string block's length
    // word, then slot 0's length word.
    Bytes data = ReadBytes(f.File("CON_TYPE.TBL"));
    // Byte 20 is the low byte of the key's length, 2 for "ab". The check stops the test if the
    // layout has moved, rather than letting it damage some other byte. The new length of 200
    // exceeds the 40-byte string block.
    ASSERT_EQ(data.at(20), 2);
    data[20] = 200;
    WriteBytes(f.File("CON_TYPE.TBL"), data);

    KindsDb db(f.Path());
    db.lookups->OpenRead(db.lookups->GetKeyIndex());
    // The delete frees the record if the call should fail to throw, so a failing test does not
    // leak as well.
    EXPECT_THROW(delete db.lookups->Get(0), XException);
    EXPECT_THROW(delete db.lookups->FindByKey("ab"), XException);
}

// A damaged record met while a find narrows down to the first of several
// equal keys raises, and the record the find already held is not lost.
TEST(XDBGenericKinds, ADamagedRecordMetWhileNarrowingAFindLeavesNothingBehind) {
    TempFolder f;
    {
        KindsDb db(f.Path());
        db.blobs->OpenReadWrite();
        // Three equal owners make the find go on past any other match until it reaches record 0,
        // the damaged one.
        for (int i = 0; i < 3; ++i) {
            XDBBlob blob(&db);
            blob.PutOwnerIdx(7);
            blob.GetBlob().Put("\x01\x02\x03\x04\x05", 5);
            db.blobs->Put(&blob);
        }
        // The tables are closed and the database destroyed before the data file is patched, so no
        // later write can undo the damage.
        db.CloseAllTables();
    }
    // Record 0 comes first in the data file: its blob's length word (5) is
    // the first one; make it claim more bytes than the record holds.
    Bytes data = ReadBytes(f.File("STUD_PHOT.TBL"));
    // The length is stored low byte first, and the five blob bytes are part of the pattern so that
    // a lone 5 in another field is not taken for it. Changing its first byte to 200 makes the
    // length 200.
    const uint8_t length[] = {5, 0, 0, 0, 1, 2, 3, 4, 5};
    auto at = std::search(data.begin(), data.end(), std::begin(length), std::end(length));
    ASSERT_NE(at, data.end());
    *at = 200;
    WriteBytes(f.File("STUD_PHOT.TBL"), data);

    KindsDb db(f.Path());
    db.blobs->OpenRead(db.blobs->GetOwnerIndex());
    EXPECT_THROW(delete db.blobs->FindFirstByOwner(7), XException);
}

// Writes records of every kind; CheckSample reads them back.
void WriteSample(KindsDb& db) {
    db.OpenAllReadWrite();
    XDBLookupRec look(&db);
    // Only the key is set here, not the code or name; PutKey alone does not copy it as
    // FindOrNewByKey does, and CheckSample expects an empty code.
    look.PutKey("ab");
    look.PutCategory(5);
    db.lookups->Put(&look);
    XDBLookupRec look2(&db);
    look2.PutKey("Second");
    look2.PutName("Name two");
    look2.PutNote2("note");
    db.lookups->Put(&look2);

    XDBBlob blob(&db);
    blob.PutOwnerIdx(3);
    blob.PutStampDate(135140);
    blob.PutStampTime(1000);
    blob.GetBlob().Put("\x01\x02\x03\x04\x05", 5);
    db.blobs->Put(&blob);

    auto def = Own(db.defs->FindOrNewByImportKey("Allergy"));
    def->PutNote("n");
    db.defs->Put(def.get());
    auto field = Own(db.fields->FindOrNewByOwnerFieldDef(1, 0));
    field->PutValue("peanuts");
    db.fields->Put(field.get());
    auto link = Own(db.links->FindOrNewByOwnerRecord(6, 8));
    db.links->Put(link.get());
    auto plate = Own(db.plates->FindOrNewByOwnerValue(2, "XYZ 9"));
    db.plates->Put(plate.get());

    // Rewrite a record so that the lists hold more than appends.
    auto again = Own(db.lookups->Get(0));
    again->PutNote1("a longer note than before");
    db.lookups->Put(again.get());
    db.CloseAllTables();
}

// The ASSERT macros return from this function only, not from the calling test, and need it to
// return void.
void CheckSample(KindsDb& db) {
    for (XDBTable* t : db.All()) t->OpenRead();
    ASSERT_EQ(db.lookups->Count(), 2u);
    auto l0 = Own(db.lookups->Get(0));
    EXPECT_STREQ(l0->GetKey(), "ab");
    EXPECT_EQ(l0->GetCategory(), 5u);
    EXPECT_STREQ(l0->GetNote1(), "a longer note than before");
    // A string that was never set reads back from disk as empty, not null, unlike the notes of a
    // fresh record.
    EXPECT_STREQ(l0->GetCode(), "");
    auto l1 = Own(db.lookups->Get(1));
    EXPECT_STREQ(l1->GetName(), "Name two");
    EXPECT_STREQ(l1->GetNote2(), "note");

    auto blob = Own(db.blobs->Get(0));
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->GetOwnerIdx(), 3u);
    EXPECT_EQ(blob->GetStampDate(), 135140u);
    EXPECT_EQ(blob->GetStampTime(), 1000u);
    ASSERT_EQ(blob->GetBlob().GetSize(), 5u);
    EXPECT_EQ(std::memcmp(blob->GetBlob().GetBytes(), "\x01\x02\x03\x04\x05", 5), 0);

    auto def = Own(db.defs->Get(0));
    EXPECT_STREQ(def->GetImportKey(), "Allergy");
    EXPECT_STREQ(def->GetNote(), "n");
    auto field = Own(db.fields->Get(0));
    EXPECT_STREQ(field->GetValue(), "peanuts");
    EXPECT_EQ(field->GetOwnerIdx(), 1u);
    auto link = Own(db.links->Get(0));
    EXPECT_EQ(link->GetOwnerIdx(), 6u);
    EXPECT_EQ(link->GetLinkedRecordIdx(), 8u);
    auto plate = Own(db.plates->Get(0));
    EXPECT_STREQ(plate->GetValue(), "XYZ 9");

    // The index files read back too.
    db.lookups->SetReadIndex(db.lookups->GetKeyIndex());
    // The tables were opened without an index, so the key index had to be selected before this
    // find.
    auto byKey = Own(db.lookups->FindByKey("SECOND"));
    ASSERT_TRUE(byKey);
    EXPECT_EQ(byKey->GetRecordIdx(), 1u);
    db.CloseAllTables();
}

TEST(XDBGenericKinds, TablesReadBackInAnotherDatabaseObject) {
    XRijndaelEngine engine;
    engine.PutPassword("pw");
    // The swap setting and the engine must be the same for writer and reader. The two modes cover
    // both settings of each in two passes.
    struct Mode {
        bool swap;
        XEncryptionEngine* engine;
    } modes[] = {{false, nullptr}, {true, &engine}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.swap ? "swapped, engine" : "host order");
        TempFolder f;
        {
            // The inner scope destroys the writer before the reader opens the same files, so
            // nothing can be answered from the writer's memory.
            KindsDb writer(f.Path(), m.swap, m.engine);
            WriteSample(writer);
        }
        KindsDb reader(f.Path(), m.swap, m.engine);
        CheckSample(reader);
    }
}

TEST(XDBGenericKinds, LookupFilesHaveTheExactLayout) {
    TempFolder f;
    WriteOneLookup(f);
    // A string slot is a length word and then the text filled with zeros to a multiple of 4, and
    // an unset string still takes two zero words. Key, code, name and both notes are 8 bytes each
    // here, which gives the 40 in the record's fourth word.
    const Bytes nullSlot = WordBytes({0, 0});
    const Bytes record = Cat({WordBytes({kNone, kNone, 5, 40}), WordBytes({2}), Bytes{'a', 'b', 0, 0},
                              nullSlot, nullSlot, nullSlot, nullSlot});
    // The leading word counts the whole file, itself included: 4 + 16 + 40 = 60.
    EXPECT_EQ(ReadBytes(f.File("CON_TYPE.TBL")), Cat({WordBytes({60}), record}));
    // One entry: the record starts at offset 4 and is 56 bytes long, 16 before the string block
    // and 40 in it.
    EXPECT_EQ(ReadBytes(f.File("CON_TYPE.UL")), WordBytes({1, 4, 56}));
    EXPECT_EQ(ReadBytes(f.File("CON_TYPE_KEY.IDX")), WordBytes({1, 0}));

    // Swapped with an engine: words big-endian, the string block enciphered
    // and its length rounded to whole cipher blocks.
    TempFolder g;
    XRijndaelEngine engine;
    engine.PutPassword("pw");
    WriteOneLookup(g, true, &engine);
    const Bytes data = ReadBytes(g.File("CON_TYPE.TBL"));
    // The 40-byte string block grows to 48, three cipher blocks of 16, so the file is 68 bytes
    // long and the record 64.
    ASSERT_EQ(data.size(), 4u + 12 + 4 + 48);
    // The first 20 bytes stay readable: the file's length word, the three fixed fields and the
    // string block's length are swapped but not enciphered.
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 20), BigEndianWords({68, kNone, kNone, 5, 48}));
    // Skips the record's 16 leading bytes to reach the string block, then pads it with zeros as
    // the stored block is padded.
    Bytes plain(record.begin() + 16, record.end());
    plain.resize(48, 0);
    Bytes cipher(data.begin() + 20, data.end());
    // Without this check the test could not tell an enciphered block from one stored in the clear.
    EXPECT_NE(cipher, plain);
    engine.DecryptInPlace(cipher.data(), 48);
    // Once deciphered, only the key's length word differs from the host-order block. The text is
    // bytes and is not swapped, and the zero words look the same in either order.
    EXPECT_EQ(cipher, Cat({BigEndianWords({2}), Bytes(plain.begin() + 4, plain.end())}));
    EXPECT_EQ(ReadBytes(g.File("CON_TYPE.UL")), BigEndianWords({1, 4, 64}));
}

TEST(XDBGenericKinds, SchemaFilesListFieldsAndIndexesInOrder) {
    TempFolder f;
    KindsDb db(f.Path());
    // Reset leaves each table's schema file in the folder, which is all this test reads; no record
    // is written.
    for (XDBTable* t : db.All()) t->Reset();
    struct Case {
        const char* file;
        std::vector<std::string> inOrder;
        std::vector<std::string> absent;
    } cases[] = {
        {"CON_TYPE.XML",
         {"name=\"CON_TYPE\"", ">OwnerIdx<", ">Category<", "\"string\">Key<", ">Code<", ">Name<", ">Note1<",
          ">Note2<", "<index name=\"KEY\"", ">Key<"},
         {"UnusedStringArraySize"}},
        {"STUD_PHOT.XML",
         {"\"date\">StampDate<", "\"time\">StampTime<", "\"uint32\">UnusedStringArraySize<", "\"blob\">TheBlob<",
          "<index name=\"OWIX\"", ">OwnerIdx<"},
         {"\"string\""}},
        {"CDIN_PERP.XML",
         {">OwnerIdx<", "\"uint32\">RecordIdx<", "<index name=\"OREC\"", ">OwnerIdx<", ">RecordIdx<",
          "<index name=\"RECO\"", ">RecordIdx<", ">OwnerIdx<"},
         {"\"string\"", "UnusedStringArraySize"}},
        {"STUD_LICP.XML",
         {"\"string\">Value<", "<index name=\"OWVL\"", "descending=\"0\" blank-sort-low=\"0\">OwnerIdx<",
          "descending=\"1\" blank-sort-low=\"0\">Visible<", "descending=\"0\" blank-sort-low=\"0\">Value<",
          "<index name=\"VALU\"", "descending=\"1\" blank-sort-low=\"0\">Visible<", ">Value<"},
         {}},
        {"CDEF.XML", {">FieldType<", ">ValueType<", ">Ordinal<", ">ImportKey<", ">Title<", ">Note<",
                      "<index name=\"IMPK\"", ">ImportKey<"}, {}},
        {"STUD_CUST.XML", {">FieldDefIdx<", ">ValueType<", ">LinkedIdx<", "\"string\">Value<",
                           "<index name=\"OFLD\"", ">OwnerIdx<", ">FieldDefIdx<"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = ReadText(f.File(c.file));
        size_t at = 0;
        // Each search starts after the previous piece, so a repeated name has to occur again
        // further on: the three >OwnerIdx< of CDIN_PERP stand for the field and one mention in
        // each index.
        for (const std::string& piece : c.inOrder) {
            const size_t found = text.find(piece, at);
            ASSERT_NE(found, std::string::npos) << "missing in order: " << piece << "\n" << text;
            at = found + piece.size();
        }
        // Unwanted pieces are searched for from the start of the text, since they may not occur
        // anywhere.
        for (const std::string& piece : c.absent) EXPECT_EQ(text.find(piece), std::string::npos) << piece;
    }
}

}  // namespace
