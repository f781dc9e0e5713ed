/*
 * Checks how records with string slots and array or blob blocks are packed into bytes, read back,
 * compared and described in a schema. Small record classes register their blocks with the base
 * class. Helpers pack such a record, copy the bytes into a new buffer and build a second record
 * over them, much as a table does. The format tests compare exact bytes, with and without word
 * swapping and encryption, and feed in damaged bytes. The others follow the packed, expanded and
 * modified states, then the block and string comparisons. Packing may convert a record's buffer in
 * place, so its data has to be assigned again before it is read.
 */
#include "xdbvariablerec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "xdbblobfield.h"
#include "xdbmultiuint32array.h"
#include "xdbtestdatabase.h"
#include "xdbtestsupport.h"
#include "xdbuint32array.h"
#include "xexception.h"
#include "xmemory.h"
#include "xrijndaelengine.h"
#include "xxmlfile.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Looks at the first byte of a word holding 1. Expected byte strings such as 02000000 for a count
// of 2 hold only on a host that stores the low byte first, so tests that spell them out assert
// this.
bool HostIsLittleEndian()
{
    const uint32_t one = 1;
    return *reinterpret_cast<const unsigned char*>(&one) == 1;
}

// A record with only the string list.
class StringsRec : public XDBVariableRec {
public:
    // Starts a new record with nothing stored. Callers pass a fixed size of 8, the two words that
    // come first in the packed bytes.
    StringsRec(XDBDatabase* db, uint32_t slots, uint32_t fixedSize)
        : XDBVariableRec(db, slots, fixedSize) {}
    // Builds the record over bytes packed earlier. The contents become usable after
    // AssignVariableData, which ReadStrings calls.
    StringsRec(XDBDatabase* db, uint32_t slots, uint32_t fixedSize, uint32_t n, void* data, uint32_t size)
        : XDBVariableRec(db, slots, fixedSize, n, data, size) {}
};

// A record with every block kind after two string slots.
class AllBlocksRec : public XDBVariableRec {
public:
    // The fixed size of 12 leaves one word of its own, at index 2, after the two leading words;
    // Fill stores 0x01020304 there.
    explicit AllBlocksRec(XDBDatabase* db)
        : XDBVariableRec(db, 2, 12), words(this), duals(this), quads(this), blob(this), multi(this),
          multiDual(this)
    {
        Register();
    }
    // Takes the same slot count and fixed size as the constructor for new records. If the two
    // differed, the packed bytes would be divided at the wrong offsets.
    AllBlocksRec(XDBDatabase* db, uint32_t n, void* data, uint32_t size)
        : XDBVariableRec(db, 2, 12, n, data, size), words(this), duals(this), quads(this), blob(this),
          multi(this), multiDual(this)
    {
        Register();
    }

    XDBUInt32Array words;
    XDBDualUInt32Array duals;
    XDBQuadUInt32Array quads;
    XDBBlobField blob;
    XDBMultiUInt32Array multi;
    XDBMultiDualUInt32Array multiDual;

private:
    // The order of registration is the order of the blocks in the packed bytes: the word array
    // comes right after the strings and the multi-dual array is last. Both constructors share this
    // method so that written and read records agree, and the byte offsets in the damaged-record
    // test depend on it.
    void Register()
    {
        RegisterVariableRecStructure(&words);
        RegisterVariableRecStructure(&duals);
        RegisterVariableRecStructure(&quads);
        RegisterVariableRecStructure(&blob);
        RegisterVariableRecStructure(&multi);
        RegisterVariableRecStructure(&multiDual);
    }
};

// A record class with no strings and one further block.
template <class Block>
class OneBlockRec : public XDBVariableRec {
public:
    // With no string slots the string block has length 0, so the packed bytes are 8 fixed, a zero
    // length word, the block's own length word, and then its content from byte 16.
    explicit OneBlockRec(XDBDatabase* db) : XDBVariableRec(db, 0, 8), block(this)
    {
        RegisterVariableRecStructure(&block);
    }
    OneBlockRec(XDBDatabase* db, uint32_t n, void* data, uint32_t size)
        : XDBVariableRec(db, 0, 8, n, data, size), block(this)
    {
        RegisterVariableRecStructure(&block);
    }
    Block block;
};

// What a table stores: the packed bytes.
Bytes Stored(XDBVariableRec& record)
{
    // GetData has to come first, since it packs the record and GetPackedSize then gives the size
    // of the result. With swapping or an engine the buffer is left in the stored form, so a record
    // that is used again afterwards needs AssignVariableData.
    const unsigned char* data = static_cast<const unsigned char*>(record.GetData());
    return Bytes(data, data + record.GetPackedSize());
}

// A buffer of exactly the stored size, as a table's read returns it.
void* Buffer(const Bytes& bytes)
{
    // Allocated with XMalloc, as the table's own read does, because the buffer is handed to a
    // record and no test frees it.
    void* buffer = XMalloc(bytes.size());
    std::memcpy(buffer, bytes.data(), bytes.size());
    return buffer;
}

// What a table's Get does: construct over the stored bytes and assign.
template <class Rec>
Rec* Read(XDBDatabase* db, const Bytes& bytes)
{
    // The caller deletes the record. The bytes are copied first, so one stored image can serve
    // several reads.
    Rec* record = new Rec(db, 0, Buffer(bytes), static_cast<uint32_t>(bytes.size()));
    record->AssignVariableData();
    return record;
}

// Does what Read does, for a class whose slot count and fixed size are constructor arguments. Both
// must match the values the bytes were packed with.
StringsRec* ReadStrings(XDBDatabase* db, uint32_t slots, uint32_t fixedSize, const Bytes& bytes)
{
    StringsRec* record = new StringsRec(db, slots, fixedSize, 0, Buffer(bytes), static_cast<uint32_t>(bytes.size()));
    record->AssignVariableData();
    return record;
}

// The bytes from `from` up to `to` as hexadecimal digits.
std::string Hex(const Bytes& bytes, size_t from = 0, size_t to = std::string::npos)
{
    // Clamping lets the default end mean the end of the bytes. For 24 bytes and a start of 12 the
    // last 12 bytes are shown; a start at or past the end gives an empty string.
    to = std::min(to, bytes.size());
    return to > from ? xdbtest::Hex(bytes.data() + from, to - from) : std::string();
}

// Adds keys out of order and repeats one. AddElementValue(7, 4) extends the element made for the
// first 7, so multi ends as 3:{2}, 7:{1,4}, 9:{}. In multiDual the insertion at position 0 puts
// (8, 9) before (10, 11) under key 2. String slot 1 stays unset, and the blob starts with a zero
// byte, so its length must be passed explicitly.
void Fill(AllBlocksRec& r)
{
    r.PutUInt32(2, 0x01020304);
    r.PutString(0, "Grace O'Brien");
    r.words.Add(1);
    r.words.Add(0xFFFFFFFE);
    r.duals.Add(1, 2);
    r.duals.Add(3, 4);
    r.quads.Add(5, 6, 7, 8);
    r.blob.Put("\x00\x01photo", 7);
    r.multi.AddElementValue(7, 1);
    r.multi.AddElementValue(3, 2);
    r.multi.AddElementValue(7, 4);
    r.multi.AddElement(9);
    r.multiDual.AddElementValues(2, 10, 11);
    r.multiDual.InsertElementValues(2, 0, 8, 9);
    r.multiDual.AddElementValues(1, 12, 13);
}

// Has to match Fill value for value. It expects a record whose data was assigned from packed
// bytes, because the unset slot 1 then reads as an empty string. A failing ASSERT leaves only this
// helper, and the calling test goes on.
void ExpectFilled(const AllBlocksRec& r)
{
    EXPECT_EQ(r.GetUInt32(2), 0x01020304u);
    EXPECT_STREQ(r.GetString(0), "Grace O'Brien");
    EXPECT_STREQ(r.GetString(1), "");
    ASSERT_EQ(r.words.Count(), 2u);
    EXPECT_EQ(r.words.Get(0), 1u);
    EXPECT_EQ(r.words.Get(1), 0xFFFFFFFEu);
    ASSERT_EQ(r.duals.Count(), 2u);
    EXPECT_EQ(r.duals.GetA(1), 3u);
    EXPECT_EQ(r.duals.GetB(1), 4u);
    ASSERT_EQ(r.quads.Count(), 1u);
    EXPECT_EQ(r.quads.Get(0)[3], 8u);
    ASSERT_EQ(r.blob.GetSize(), 7u);
    EXPECT_EQ(0, std::memcmp(r.blob.GetBytes(), "\x00\x01photo", 7));

    // Elements come out in key order 3, 7, 9, whatever the order of adding. Key 9 has no values
    // but is still stored as an element.
    ASSERT_EQ(r.multi.Count(), 3u);
    EXPECT_EQ(r.multi.GetElement(0)->GetKey(), 3u);
    EXPECT_EQ(r.multi.GetElement(0)->Get(0), 2u);
    EXPECT_EQ(r.multi.GetElement(1)->GetKey(), 7u);
    ASSERT_EQ(r.multi.GetElement(1)->Count(), 2u);
    EXPECT_EQ(r.multi.GetElement(1)->Get(1), 4u);
    EXPECT_EQ(r.multi.GetElement(2)->Count(), 0u);

    ASSERT_EQ(r.multiDual.Count(), 2u);
    EXPECT_EQ(r.multiDual.GetElement(0)->GetKey(), 1u);
    const XDBMultiDualUInt32ArrayElement* two = r.multiDual.FindByIdx(2);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->Count(), 2u);
    EXPECT_EQ(two->GetA(0), 8u);
    EXPECT_EQ(two->GetB(1), 11u);
    EXPECT_EQ(r.multiDual.GetElementValueCount(2), 2u);
    // A key that is not present counts as having no values.
    EXPECT_EQ(r.multiDual.GetElementValueCount(5), 0u);
}

} // namespace

// ---------------------------------------------------------------------------
// The packed format, byte for byte

TEST(XDBVariableRecFormat, StringsWithoutEngine)
{
    ASSERT_TRUE(HostIsLittleEndian());
    XDBTestDatabase db;
    StringsRec r(&db, 2, 8);
    r.PutString(0, "ab");
    Bytes bytes = Stored(r);
    // The fixed part is eight FF bytes. The string block's length is 0x10: slot 0 takes 8 bytes, a
    // length of 2 and "ab" padded to four, and the null slot 1 takes another 8, a zero length and
    // one zero word. That makes 28 bytes in all.
    EXPECT_EQ(Hex(bytes), "ffffffffffffffff"
                          "10000000"
                          "0200000061620000"
                          "0000000000000000");
    // Packing leaves the record itself in the packed state.
    EXPECT_FALSE(r.IsExpanded());

    StringsRec* back = ReadStrings(&db, 2, 8, bytes);
    EXPECT_STREQ(back->GetString(0), "ab");
    EXPECT_STREQ(back->GetString(1), "");
    EXPECT_EQ(back->CompareData(&r), 0);
    delete back;
}

// A slot is a length word followed by the text and its NUL, filled up to whole words. "abcd" needs
// 5 bytes and takes 8, "abc" needs exactly 4, and an empty text still takes one word for its NUL.
TEST(XDBVariableRecFormat, SlotSizes)
{
    XDBTestDatabase db;
    const struct {
        const char* text;
        const char* slot;
    } cases[] = {
        {"abcd", "04000000" "61626364" "00000000"},
        {"abc", "03000000" "61626300"},
        {"", "00000000" "00000000"},
    };
    for (const auto& c : cases) {
        StringsRec r(&db, 1, 8);
        r.PutString(0, c.text);
        Bytes bytes = Stored(r);
        // The slot starts at byte 12, after 8 fixed bytes and the string block's length word.
        EXPECT_EQ(Hex(bytes, 12), c.slot) << c.text;
        // Two hexadecimal digits stand for one byte: the 24 digits for "abcd" are 12 bytes, which
        // makes a record of 24.
        EXPECT_EQ(bytes.size(), 12 + std::strlen(c.slot) / 2) << c.text;
    }
}

TEST(XDBVariableRecFormat, BlobPadsToWholeWordsOrCipherBlocks)
{
    XDBTestDatabase plain;
    OneBlockRec<XDBBlobField> r(&plain);
    r.block.Put("12345", 5);
    Bytes bytes = Stored(r);
    // The blob's content is its size word plus the 5 bytes padded to 8, hence a block length of
    // 12. The size word keeps the true 5, so the padding is not taken for data.
    ASSERT_EQ(bytes.size(), 8u + 4 + 0 + 4 + 12);
    EXPECT_EQ(Hex(bytes, 8), "00000000" "0c000000" "05000000" "3132333435000000");

    XRijndaelEngine engine;
    engine.PutPassword(XString("pw"));
    XDBTestDatabase ciphered(&engine);
    OneBlockRec<XDBBlobField> c(&ciphered);
    // The size word and 1000 bytes make 1004, which the engine's 16-byte blocks round up to 1008.
    std::string photo(1000, 'p');
    c.block.Put(photo.data(), 1000);
    EXPECT_EQ(Stored(c).size(), 8u + 4 + 0 + 4 + 1008);
}

TEST(XDBVariableRecFormat, SwappedWordArrayIsBigEndian)
{
    ASSERT_TRUE(HostIsLittleEndian());
    XDBTestDatabase db(nullptr, true);
    OneBlockRec<XDBUInt32Array> r(&db);
    r.block.Add(1);
    r.block.Add(2);
    r.PutOwnerIdx(1);
    Bytes bytes = Stored(r);
    // Every word goes out high byte first, including the length words. The owner index is the
    // second fixed word, and the block length 0x0c covers the count and two values.
    EXPECT_EQ(Hex(bytes), "ffffffff" "00000001"
                          "00000000"
                          "0000000c" "00000002" "00000001" "00000002");

    OneBlockRec<XDBUInt32Array>* back = Read<OneBlockRec<XDBUInt32Array>>(&db, bytes);
    EXPECT_EQ(back->GetOwnerIdx(), 1u);
    ASSERT_EQ(back->block.Count(), 2u);
    EXPECT_EQ(back->block.Get(1), 2u);
    delete back;
}

// With an engine only block contents are enciphered, each separately, after
// its length is rounded to 16: the fixed part and length words stay readable.
TEST(XDBVariableRecFormat, EngineEnciphersOnlyBlockContents)
{
    XRijndaelEngine engine;
    engine.PutPassword(XString("card password"));
    XDBTestDatabase plainDb;
    XDBTestDatabase cipherDb(&engine);

    OneBlockRec<XDBUInt32Array> plain(&plainDb), ciphered(&cipherDb);
    // Both records get the same contents, so the engine accounts for any difference in their
    // bytes.
    for (auto* r : {&plain, &ciphered}) {
        r->PutOwnerIdx(42);
        r->block.Add(1);
        r->block.Add(2);
    }
    Bytes p = Stored(plain);
    Bytes c = Stored(ciphered);
    EXPECT_EQ(p.size(), 8u + 4 + 0 + 4 + 12);
    ASSERT_EQ(c.size(), 8u + 4 + 0 + 4 + 16);
    // The first 12 bytes, fixed part and string length, match the plain record. The next word is
    // the block length, here 16 where the plain record has 12.
    EXPECT_EQ(Hex(c, 0, 16), Hex(p, 0, 12) + "10000000");

    // Rebuilds the expected cipher text by hand: the 12 plain content bytes (count, 1, 2) are
    // filled with zeros to 16 and enciphered as one piece. Padding with anything but zeros, or
    // enciphering more than this block at once, would give other bytes.
    Bytes content(p.begin() + 16, p.end());
    content.resize(16, 0);
    engine.EncryptInPlace(content.data(), 16);
    EXPECT_EQ(Hex(c, 16), Hex(content));

    // Strings "ab" and null: L stays 16, the 16 content bytes are ciphered.
    StringsRec s(&cipherDb, 2, 8);
    s.PutString(0, "ab");
    Bytes sb = Stored(s);
    ASSERT_EQ(sb.size(), 28u);
    EXPECT_EQ(Hex(sb, 0, 12), "ffffffffffffffff10000000");
    Bytes text = {2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    engine.EncryptInPlace(text.data(), 16);
    EXPECT_EQ(Hex(sb, 12), Hex(text));
}

// Every block kind reads back as written, with and without swapping and
// with and without an engine; so does a record stored again after reading.
TEST(XDBVariableRecFormat, EveryBlockKindRoundTrips)
{
    XRijndaelEngine engine;
    engine.PutPassword(XString("k"));
    for (bool swap : {false, true}) {
        // Both entries are cast to the same pointer type because the braced list must have a
        // single element type.
        for (XEncryptionEngine* e : {static_cast<XEncryptionEngine*>(nullptr),
                                     static_cast<XEncryptionEngine*>(&engine)}) {
            SCOPED_TRACE(std::string(swap ? "swap" : "host order") + (e ? ", engine" : ""));
            XDBTestDatabase db(e, swap);
            AllBlocksRec fresh(&db);
            Fill(fresh);
            // Packing may leave fresh swapped or enciphered, so it is not read again until its
            // data is assigned further down.
            Bytes first = Stored(fresh);

            AllBlocksRec* back = Read<AllBlocksRec>(&db, first);
            ExpectFilled(*back);
            EXPECT_FALSE(back->IsExpanded());
            // The stored form of an unchanged record is the same bytes.
            EXPECT_EQ(Hex(Stored(*back)), Hex(first));

            // After a write the table assigns the new buffer again.
            back->AssignVariableData();
            ExpectFilled(*back);
            // The record that was packed first must recover too, just like one built over a copy
            // of the bytes.
            fresh.AssignVariableData();
            ExpectFilled(fresh);
            delete back;
        }
    }
}

// A record read from an enciphering database and stored again goes out
// enciphered, even without swapping or copying.
TEST(XDBVariableRecFormat, StoringAReadRecordReenciphers)
{
    XRijndaelEngine engine;
    engine.PutPassword(XString("pw"));
    XDBTestDatabase db(&engine);
    StringsRec r(&db, 1, 8);
    r.PutString(0, "confidential");
    Bytes stored = Stored(r);

    StringsRec* back = ReadStrings(&db, 1, 8, stored);
    ASSERT_STREQ(back->GetString(0), "confidential");
    Bytes again = Stored(*back);
    // Reading turned the buffer into plain text, so equal bytes here mean that packing enciphered
    // it once more.
    EXPECT_EQ(Hex(again), Hex(stored));
    // Equality alone would also hold if both images were plain, so the text itself must be absent.
    EXPECT_EQ(std::string(again.begin(), again.end()).find("confidential"), std::string::npos);
    delete back;
}

// A record copied into another database is packed in that database's form.
TEST(XDBVariableRecFormat, CopyInProgressRepacksForTheTarget)
{
    XDBTestDatabase source;
    XDBTestDatabase target(nullptr, true);
    StringsRec r(&source, 1, 8);
    r.PutString(0, "x");
    StringsRec* read = ReadStrings(&source, 1, 8, Stored(r));

    // The record is unchanged and still packed in the source's host order. The flag on the target
    // is up while the record is packed, which is when its words have to be converted.
    read->SetDatabase(&target);
    target.PutCopyInProgress(true);
    Bytes copied = Stored(*read);
    target.PutCopyInProgress(false);
    // Bytes 8 to 15 are the string block's length, 8, and the text length, 1, now both high byte
    // first.
    EXPECT_EQ(Hex(copied, 8, 16), "00000008" "00000001");
    delete read;
}

// ---------------------------------------------------------------------------
// Damaged records

TEST(XDBVariableRecFormat, DamagedRecordsRaiseAndStayInBounds)
{
    XDBTestDatabase db;
    AllBlocksRec fresh(&db);
    Fill(fresh);
    const Bytes good = Stored(fresh);
    // Offsets: fixed 12, L1 at 12, slot 0 length at 16 ("Grace O'Brien",
    // 13 letters, NUL at 33), slot 1 at 36, word array L at 44, count at 48.
    ASSERT_EQ(good[16], 13);
    ASSERT_EQ(good[20 + 13], 0);
    ASSERT_EQ(good[48], 2);

    // These three helpers take the bytes by value, so good stays intact and each case carries
    // exactly one kind of damage.
    auto put = [](Bytes b, size_t at, uint32_t word) {
        std::memcpy(&b[at], &word, 4);
        return b;
    };
    auto cut = [](Bytes b, size_t size) {
        b.resize(size);
        return b;
    };
    auto poke = [](Bytes b, size_t at, unsigned char value) {
        b[at] = value;
        return b;
    };
    // The last block: the multi-dual array's element count is the word
    // right after its length word.
    size_t lastLength = good.size() - 4 - 4 - (2 + 2 * 2) * 4 - (2 + 1 * 2) * 4;

    // Several values are chosen to wrap in 32 bits and so slip past a careless bounds check. A
    // block at byte 16 with length 0xFFFFFFF0 would end at 0; a string length of 0xFFFFFFFF plus
    // its NUL is 0; 0x40000001 words of 4 bytes come to 4. The multi-dual array holds two
    // elements, so a count of 3 is too many, and the word at lastLength + 12 is the first
    // element's pair count, after the element count and the key.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"shorter than the fixed part", cut(good, 8)},
        {"no room for a length word", cut(good, 14)},
        {"block runs past the end", cut(good, good.size() - 1)},
        {"huge block length", put(good, 12, 0xFFFFFFF0)},
        {"block length not whole words", put(good, 12, good[12] + 1)},
        {"string longer than its block", put(good, 16, 1000)},
        {"string length overflows", put(good, 16, 0xFFFFFFFF)},
        {"string without its NUL", poke(good, 33, 'x')},
        {"word count past the block", put(good, 48, 3)},
        {"word count overflows", put(good, 48, 0x40000001)},
        {"element count past the block", put(good, lastLength + 4, 3)},
        {"pair count past the block", put(good, lastLength + 12, 0x7FFFFFFF)},
    };
    for (const auto& c : cases) {
        void* buffer = Buffer(c.bytes);
        // Construction is outside the expectation: building a record over damaged bytes must not
        // throw, and the checks are left to AssignVariableData.
        AllBlocksRec r(&db, 0, buffer, static_cast<uint32_t>(c.bytes.size()));
        EXPECT_THROW(r.AssignVariableData(), XException) << c.what;
    }

    // The untouched bytes are fine.
    AllBlocksRec* back = Read<AllBlocksRec>(&db, good);
    ExpectFilled(*back);
    delete back;
}

// ---------------------------------------------------------------------------
// Packed and expanded states, the modified mark

TEST(XDBVariableRec, ReadingCopiesNothingAndEqualPutsChangeNothing)
{
    XDBTestDatabase db;
    AllBlocksRec fresh(&db);
    Fill(fresh);
    AllBlocksRec* r = Read<AllBlocksRec>(&db, Stored(fresh));
    // A string pointer between the start of the fixed data and the packed end shows that the text
    // is read in place.
    const char* begin = reinterpret_cast<const char*>(r->GetFixedData());
    const char* text = r->GetString(0);
    EXPECT_TRUE(text > begin && text < r->GetPackedEnd());

    // Writes back what each field already holds. Null counts as equal to the stored empty string
    // in slot 1.
    r->PutString(0, "Grace O'Brien");
    r->PutString(1, nullptr);
    r->words.Put(0, 1);
    r->duals.Put(1, 3, 4);
    r->quads.Put(0, 5, 6, 7, 8);
    r->blob.Put("\x00\x01photo", 7);
    EXPECT_FALSE(r->IsModified());
    EXPECT_FALSE(r->IsExpanded());
    // The same address as before shows that the buffer was neither moved nor rebuilt.
    EXPECT_EQ(r->GetString(0), text);

    // A single changed letter is enough to expand and mark the record. The string is then fetched
    // afresh, because the earlier pointer belongs to the packed buffer.
    r->blob.Put("\x00\x01photO", 7);
    EXPECT_TRUE(r->IsModified());
    EXPECT_TRUE(r->IsExpanded());
    EXPECT_STREQ(r->GetString(0), "Grace O'Brien");
    delete r;

    // Keyed-array changes expand but leave the mark to the caller.
    r = Read<AllBlocksRec>(&db, Stored(fresh));
    r->multi.AddElementValue(1, 1);
    r->multiDual.DeleteElement(1);
    r->multi.DeleteElement(99);
    EXPECT_TRUE(r->IsExpanded());
    EXPECT_FALSE(r->IsModified());
    // Key 1 was new, so three elements became four; deleting the absent key 99 changed nothing.
    // The other array went from two elements to one.
    EXPECT_EQ(r->multi.Count(), 4u);
    EXPECT_EQ(r->multiDual.Count(), 1u);
    delete r;
}

TEST(XDBVariableRec, StringPutRules)
{
    XDBTestDatabase db;
    StringsRec r(&db, 2, 8);
    Bytes bytes = Stored(r);
    StringsRec* read = ReadStrings(&db, 2, 8, bytes);
    // The slot was packed from null and reads back as an empty string, so this put is no change.
    read->PutString(0, "");
    EXPECT_FALSE(read->IsModified());
    read->PutString(0, "X");
    EXPECT_TRUE(read->IsModified());
    delete read;

    StringsRec n(&db, 1, 8);
    // Clears the mark first so that the check sees the effect of the put alone.
    n.ClearModified();
    n.PutString(0, "");
    EXPECT_FALSE(n.IsModified());
    // Putting an empty text into a null slot is ignored, so the slot stays null.
    EXPECT_EQ(n.GetString(0), nullptr);
    n.PutString(0, "X");
    n.ClearModified();
    // The test for a change respects case: "x" over "X" is a modification.
    n.PutString(0, "x");
    EXPECT_TRUE(n.IsModified());

    // A text taken from the record's own packed buffer survives the
    // expansion that the change causes.
    StringsRec two(&db, 2, 8);
    two.PutString(0, "first value");
    StringsRec* packed = ReadStrings(&db, 2, 8, Stored(two));
    packed->PutString(1, packed->GetString(0));
    EXPECT_STREQ(packed->GetString(1), "first value");
    EXPECT_STREQ(packed->GetString(0), "first value");
    delete packed;
}

// ---------------------------------------------------------------------------
// Block operations and comparisons

TEST(XDBUInt32Array, OperationsAndSetComparison)
{
    XDBTestDatabase db;
    OneBlockRec<XDBUInt32Array> r(&db);
    XDBUInt32Array& a = r.block;
    EXPECT_EQ(a.Count(), 0u);
    a.Add(10);
    // Appends two values of 0xFFFFFFFF, giving 10, FFFFFFFF, FFFFFFFF, 20. Remove takes a
    // position, so removing 1 drops the first of the two and three values remain.
    a.AddInitializedValues(2);
    a.Add(20);
    a.Remove(1);
    ASSERT_EQ(a.Count(), 3u);
    EXPECT_EQ(a.Get(0), 10u);
    EXPECT_EQ(a.Get(1), 0xFFFFFFFFu);
    EXPECT_EQ(a.Get(2), 20u);
    EXPECT_TRUE(a.Contains(20));
    EXPECT_FALSE(a.Contains(11));
    a.RemoveAll();
    EXPECT_EQ(a.Count(), 0u);

    typedef std::vector<uint32_t> V;
    // With equal counts, order and repetition do not matter: {1,1,2} equals {1,2,2} because both
    // contain the same values. With unequal counts, the shorter array sorts first in these cases.
    const struct {
        V a, b;
        int sign;
    } cases[] = {
        {{1, 2, 3}, {3, 2, 1}, 0},
        {{1, 1, 2}, {1, 2, 2}, 0},
        {{1, 2}, {1, 2, 3}, -1},
        {{1, 2, 3}, {1, 2}, 1},
        {{1, 2, 4}, {1, 2, 3}, 1},
        {{}, {}, 0},
    };
    for (const auto& c : cases) {
        OneBlockRec<XDBUInt32Array> ra(&db), rb(&db);
        for (uint32_t v : c.a)
            ra.block.Add(v);
        for (uint32_t v : c.b)
            rb.block.Add(v);
        int result = ra.block.CompareData(&rb.block);
        // Reduces the result to -1, 0 or 1, since only its sign is expected.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

TEST(XDBDualUInt32Array, ComparesExactlyTheStoredPairs)
{
    XDBTestDatabase db;
    OneBlockRec<XDBDualUInt32Array> a(&db), b(&db);
    a.block.Add(1, 2);
    b.block.Add(1, 3);
    EXPECT_NE(a.block.CompareData(&b.block), 0);
    b.block.Put(0, 1, 2);
    a.block.Add(5, 6);
    b.block.Add(5, 6);
    EXPECT_EQ(a.block.CompareData(&b.block), 0);
    // A pair of zeros still counts as a stored pair: two pairs against three makes a the lesser.
    b.block.Add(0, 0);
    EXPECT_LT(a.block.CompareData(&b.block), 0);

    OneBlockRec<XDBQuadUInt32Array> q(&db), r(&db);
    q.block.Add(1, 2, 3, 4);
    // The rows differ in their fourth value alone, so a comparison that stopped early would call
    // them equal.
    r.block.Add(1, 2, 3, 5);
    EXPECT_NE(q.block.CompareData(&r.block), 0);
    r.block.Put(0, 1, 2, 3, 4);
    EXPECT_EQ(q.block.CompareData(&r.block), 0);
}

TEST(XDBBlobField, PutAndCompare)
{
    XDBTestDatabase db;
    OneBlockRec<XDBBlobField> a(&db), b(&db);
    EXPECT_EQ(a.block.GetSize(), 0u);
    EXPECT_EQ(a.block.GetBytes(), nullptr);
    EXPECT_EQ(a.block.CompareData(&b.block), 0);
    a.block.Put("abc", 3);
    b.block.Put("abd", 3);
    EXPECT_LT(a.block.CompareData(&b.block), 0);
    // "abc" sorts after "ab", its own beginning.
    b.block.Put("ab", 2);
    EXPECT_GT(a.block.CompareData(&b.block), 0);

    a.ClearModified();
    // Unlike Put, this marks the record as modified even though the bytes are the same.
    a.block.PutNoModCheck("abc", 3);
    EXPECT_TRUE(a.IsModified());
    a.block.Put(nullptr, 0);
    EXPECT_EQ(a.block.GetSize(), 0u);
}

TEST(XDBMultiUInt32Array, KeyOrderAndLayout)
{
    XDBTestDatabase db;
    OneBlockRec<XDBMultiUInt32Array> r(&db);
    // AddElement makes a new element even for a key already present and places it after its
    // equals, so the order is 3, first 7, second 7. The returned pointers are compared while the
    // elements still exist, before DeleteAll.
    XDBMultiUInt32ArrayElement* first7 = r.block.AddElement(7);
    XDBMultiUInt32ArrayElement* three = r.block.AddElement(3);
    XDBMultiUInt32ArrayElement* second7 = r.block.AddElement(7);
    ASSERT_EQ(r.block.Count(), 3u);
    EXPECT_EQ(r.block.GetElement(0), three);
    EXPECT_EQ(r.block.GetElement(1), first7);
    EXPECT_EQ(r.block.GetElement(2), second7);
    r.block.DeleteAll();
    EXPECT_EQ(r.block.Count(), 0u);

    r.block.AddElementValue(7, 1);
    r.block.AddElementValue(3, 2);
    r.block.AddElementValue(7, 4);
    Bytes bytes = Stored(r);
    ASSERT_TRUE(HostIsLittleEndian());
    // The block length 0x20 is 32 bytes: 4 for the element count, 12 for key 3 with its value
    // count and one value, and 16 for key 7 with two values.
    EXPECT_EQ(Hex(bytes, 8), "00000000" "20000000"
                             "02000000"
                             "03000000" "01000000" "02000000"
                             "07000000" "02000000" "01000000" "04000000");

    OneBlockRec<XDBMultiUInt32Array> other(&db);
    other.block.AddElementValue(3, 2);
    other.block.AddElementValue(7, 1);
    // Under key 7 this record has two values against one, which makes it the greater. Once they
    // match, replacing key 3's value 2 by 5 makes the other one greater.
    EXPECT_GT(r.block.CompareData(&other.block), 0);
    other.block.AddElementValue(7, 4);
    EXPECT_EQ(r.block.CompareData(&other.block), 0);
    other.block.DeleteElement(3);
    other.block.AddElementValue(3, 5);
    EXPECT_LT(r.block.CompareData(&other.block), 0);
}

// Elements found by key answer as the vector's own search would, for keys
// that run with their positions, with gaps, repeated and added out of
// order, and for an array read back from its stored bytes.
TEST(XDBMultiUInt32Array, FindByIdxAnswersAsTheVectorsSearch)
{
    XDBTestDatabase db;
    std::vector<std::vector<uint32_t>> const keyLists = {
        {0, 1, 2, 3, 4, 5, 6, 7},
        {0, 1, 2, 5, 6, 9, 20},
        {3, 3, 3, 4, 8, 8},
        {9, 2, 7, 0, 5, 1, 1, 6},
        {1, 0, 2, 2, 3},
        {},
    };
    for (auto const& keys : keyLists) {
        OneBlockRec<XDBMultiUInt32Array> added(&db);
        // A repeated key adds a value to its existing element, so {3, 3, 3, 4, 8, 8} gives three
        // elements: 3:{0,1,2}, 4:{3} and 8:{4,5}.
        for (uint32_t i = 0; i < keys.size(); ++i)
            added.block.AddElementValue(keys[i], i);
        Bytes bytes = Stored(added);
        OneBlockRec<XDBMultiUInt32Array> read(&db, 1, Buffer(bytes), static_cast<uint32_t>(bytes.size()));
        for (XDBMultiUInt32Array* block : {&added.block, &read.block}) {
            for (uint32_t i = 1; i < block->Count(); ++i)
                ASSERT_LE(block->GetElement(i - 1)->GetKey(), block->GetElement(i)->GetKey());
            // The largest key in the lists is 20, so running to 23 also asks for keys past the
            // end, besides those in the gaps.
            for (uint32_t key = 0; key < 24; ++key) {
                // The probe's two words follow the stored layout of an element: its key, then a
                // value count of 0.
                uint32_t words[2] = {key, 0};
                XDBKeyedUInt32Element probe(words, false);
                EXPECT_EQ(block->FindByKey(&probe), block->FindByIdx(key)) << key;
            }
        }
        EXPECT_EQ(Stored(added), Stored(read));
    }
}

TEST(XDBVariableRec, StringSlotComparisons)
{
    XDBTestDatabase db;
    // A null text leaves the slot untouched, so the record keeps a null string. The caller deletes
    // the record.
    auto rec = [&db](const char* text) {
        StringsRec* r = new StringsRec(&db, 1, 8);
        if (text != nullptr)
            r->PutString(0, text);
        return r;
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    // Each row gives the expected sign of the five comparisons made below, in that order. A null
    // slot sorts before "x" in the first two and after it in the other three. A partial comparison
    // gives 0 when the first text begins the second, so "ab" matches "ABC" but "abc" does not
    // match "ab". The character '[' is 91, below 'a' at 97 and above 'A' at 65, which is why its
    // sign flips once case is ignored.
    struct Case {
        const char* a;
        const char* b;
        int str, strCI, blankLow, partial, partialLow;
    } const cases[] = {
        {"adams", "Baker", 1, -1, -1, -1, -1},
        {"ADAMS", "adams", -1, 0, 0, 0, 0},
        {nullptr, "", 0, 0, 0, 0, 0},
        {nullptr, "x", -1, -1, 1, 1, 1},
        // Putting "" into a new record's slot leaves it null.
        {"", "x", -1, -1, 1, 1, 1},
        {"x", nullptr, 1, 1, -1, -1, -1},
        {"x", "", 1, 1, -1, -1, -1},
        {"ab", "ABC", 1, -1, -1, 0, 0},
        {"abc", "ab", 1, 1, 1, 1, 1},
        // Bytes above 127 are negative and sort before ASCII, also ignoring case.
        {"\xE9", "a", -1, -1, -1, -1, -1},
        // Only ASCII letters change case: '[' stays between 'Z' and 'a'.
        {"[", "a", -1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        StringsRec* a = rec(c.a);
        StringsRec* b = rec(c.b);
        std::string label = std::string(c.a ? c.a : "(null)") + " / " + (c.b ? c.b : "(null)");
        EXPECT_EQ(sign(XDBVariableRec::CompareStr(a, b, 0)), c.str) << label;
        EXPECT_EQ(sign(XDBVariableRec::CompareStrCI(a, b, 0)), c.strCI) << label;
        EXPECT_EQ(sign(XDBVariableRec::CompareStrCIBlankSortsLow(a, b, 0)), c.blankLow) << label;
        EXPECT_EQ(sign(XDBVariableRec::ComparePartialStrCI(a, b, 0)), c.partial) << label;
        EXPECT_EQ(sign(XDBVariableRec::ComparePartialStrCIBlankSortsLow(a, b, 0)), c.partialLow) << label;
        delete a;
        delete b;
    }
    // A record read back holds "" in place of null: the prefix test applies.
    StringsRec* empty = ReadStrings(&db, 1, 8, Stored(*std::unique_ptr<StringsRec>(rec(nullptr))));
    StringsRec* x = rec("x");
    // An empty string begins any text and so matches, while a null slot gave 1 in the table above.
    // Swapping the arguments ends the match.
    EXPECT_EQ(XDBVariableRec::ComparePartialStrCI(empty, x, 0), 0);
    EXPECT_GT(XDBVariableRec::ComparePartialStrCI(x, empty, 0), 0);
    // This variant treats the empty string as blank, just like null, and puts it after "x".
    EXPECT_EQ(XDBVariableRec::ComparePartialStrCIBlankSortsLow(empty, x, 0), 1);
    delete empty;
    delete x;

    EXPECT_EQ(XDBCompareStringCIBlankSortsLow(nullptr, ""), 0);
    EXPECT_EQ(XDBComparePartialStringCIBlankSortsLow("SMI", "smith"), 0);
}

// ---------------------------------------------------------------------------
// Schema field writers

TEST(XDBVariableRec, SchemaFieldsInStorageOrder)
{
    xdbtest::TempFolder folder;
    XFileSpec spec(folder.File("REC.XML").c_str());
    XXMLFile file;
    // The schema calls write into this open file, so they belong between WriteFile and
    // EndFileWrite, which take the same element name. The order of the calls is the order of the
    // lines.
    file.WriteFile(spec, XString("table"), false);
    XDBRecord::SchemaFixed(file);
    // The true argument shows up as inverted="1", and the 2 passed for the next field as
    // decimals="2".
    XDBRecord::SchemaFlag(file, "Excused", true);
    XDBRecord::SchemaFixedInt(file, "Absent", 2);
    XDBRecord::SchemaInt32(file, "Balance");
    XDBRecord::SchemaDate(file, "StampDate");
    XDBRecord::SchemaTime(file, "StampTime");
    // The last two arguments, 7 and true, leave no trace in the expected line.
    XDBRecord::SchemaField(file, "Plain", "uint32", 7, true);
    // Adds no line of its own: in the expected text Name follows Plain directly.
    XDBVariableRec::SchemaVariable(file);
    XDBRecord::SchemaString(file, "Name");
    XDBVariableRec::SchemaBlob(file, "TheBlob");
    XDBVariableRec::SchemaUInt32ArrayStart(file, "Words");
    XDBRecord::SchemaUInt32(file, "Value");
    XDBVariableRec::SchemaUInt32ArrayEnd(file);
    XDBVariableRec::SchemaMultiDualUInt32ArrayStart(file, "Pairs", "Key");
    XDBRecord::SchemaUInt32(file, "A");
    XDBRecord::SchemaUInt32(file, "B");
    XDBVariableRec::SchemaMultiDualUInt32ArrayEnd(file);
    // An array with no fields between start and end still yields its opening and closing tags.
    XDBVariableRec::SchemaDualUInt32ArrayStart(file, "D");
    XDBVariableRec::SchemaDualUInt32ArrayEnd(file);
    XDBVariableRec::SchemaQuadUInt32ArrayStart(file, "Q");
    XDBVariableRec::SchemaQuadUInt32ArrayEnd(file);
    XDBVariableRec::SchemaMultiUInt32ArrayStart(file, "M");
    XDBVariableRec::SchemaMultiUInt32ArrayEnd(file);
    file.EndFileWrite(XString("table"));

    const std::string expected =
        std::string("<table>\r\n")
        + xdbtest::kHeaderSchemaLines +
        "<field type=\"flag\" inverted=\"1\">Excused</field>\r\n"
        "<field type=\"fixedint\" decimals=\"2\">Absent</field>\r\n"
        "<field type=\"int32\">Balance</field>\r\n"
        "<field type=\"date\">StampDate</field>\r\n"
        "<field type=\"time\">StampTime</field>\r\n"
        "<field type=\"uint32\">Plain</field>\r\n"
        "<field type=\"string\">Name</field>\r\n"
        "<field type=\"blob\">TheBlob</field>\r\n"
        "<array name=\"Words\" type=\"uint32array\">\r\n"
        "<field type=\"uint32\">Value</field>\r\n"
        "</array>\r\n"
        "<array name=\"Pairs\" type=\"multidualuint32array\">\r\n"
        "<field type=\"uint32\">A</field>\r\n"
        "<field type=\"uint32\">B</field>\r\n"
        "</array>\r\n"
        "<array name=\"D\" type=\"dualuint32array\">\r\n"
        "</array>\r\n"
        "<array name=\"Q\" type=\"quaduint32array\">\r\n"
        "</array>\r\n"
        "<array name=\"M\" type=\"multiuint32array\">\r\n"
        "</array>\r\n"
        "</table>\r\n";
    EXPECT_EQ(xdbtest::ReadText(folder.File("REC.XML")), expected);
}
