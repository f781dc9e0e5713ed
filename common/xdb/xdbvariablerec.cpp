/*
 * Moves a record's fixed words and variable blocks between one shared packed buffer and separate
 * heap copies. Reading runs AssignVariableData, which converts the fixed words and then passes one
 * cursor through the registered blocks, so that they decipher, swap and point into the buffer in
 * turn. A change goes through ExpandData, and GetData runs PackData, which sums the block sizes
 * first, allocates once, and then lets the blocks write themselves one behind the other. The
 * blocks depend on the record's single m_expanded flag, so changing one of them expands them all,
 * and registration order must match between writing and reading. The remaining code compares
 * string slots of two records and writes array elements to a schema file.
 */
#include "xdbvariablerec.h"

#include <cstring>

#include "xdbdatabase.h"
#include "xexception.h"
#include "xmemory.h"
#include "xstring.h"
#include "xxmlfile.h"

namespace {

// Characters compare as signed values; only ASCII letters change case.
int Signed(char c)
{
    // Whether plain char is signed depends on the platform; the cast fixes the order. Byte 0xE9
    // becomes -23 and so sorts before 'A' (65), and even before the terminating NUL.
    return static_cast<signed char>(c);
}

int Upper(char c)
{
    int s = Signed(c);
    return (s >= 'a' && s <= 'z') ? s - ('a' - 'A') : s;
}

bool IsBlank(const char* text)
{
    return text == nullptr || *text == '\0';
}

int CompareBytes(const char* a, const char* b)
{
    // Testing only a for the end is enough: if b ends first, its NUL differs from *a and stops the
    // loop.
    while (*a != '\0' && *a == *b) {
        a++;
        b++;
    }
    return Signed(*a) - Signed(*b);
}

int CompareCI(const char* a, const char* b)
{
    for (;; a++, b++) {
        int ca = Upper(*a);
        int cb = Upper(*b);
        if (ca != cb)
            return ca - cb;
        // The characters are equal here, so a NUL in a means that b ended at the same place.
        if (ca == 0)
            return 0;
    }
}

// 0 when a is a prefix of b, case-insensitively; otherwise the difference of
// the first differing characters.
int PrefixCI(const char* a, const char* b)
{
    for (; *a != '\0'; a++, b++) {
        int ca = Upper(*a);
        int cb = Upper(*b);
        // When b is the shorter text, its NUL differs from a's character and returns here, so b is
        // not read past its end.
        if (ca != cb)
            return ca - cb;
    }
    return 0;
}

// Blank texts (null or "") equal each other and sort before the rest.
int CompareBlankFirst(const char* a, const char* b, int (*compare)(const char*, const char*))
{
    // Blanks are settled before compare runs. This keeps null away from it, and keeps "" ahead of
    // texts that start with a negative character, which a plain comparison would put before the
    // NUL.
    bool aBlank = IsBlank(a);
    bool bBlank = IsBlank(b);
    if (aBlank || bBlank)
        return aBlank == bBlank ? 0 : (aBlank ? -1 : 1);
    return compare(a, b);
}

// The pointer must hold the address of an XDBVariableRec; a cast from void checks nothing.
const char* Slot(const void* record, uint32_t slot)
{
    return static_cast<const XDBVariableRec*>(record)->GetString(slot);
}

uint32_t ReadWord(const char* at)
{
    uint32_t word;
    // Copying bytes avoids any demand on the alignment of the address.
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Null stays null; otherwise the caller owns the copy and releases it with XFree.
char* CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(XMalloc(size));
    std::memcpy(copy, text, size);
    return copy;
}

} // namespace

// ---------------------------------------------------------------------------
// XDBVariableRecStructure

XDBVariableRecStructure::XDBVariableRecStructure(XDBVariableRec* record)
    : m_record(record), m_packedLength(0), m_content(nullptr), m_ownsContent(false)
{
}

XDBVariableRecStructure::~XDBVariableRecStructure()
{
    FreeContent();
}

XDBDatabase* XDBVariableRecStructure::Database() const
{
    return m_record->GetDatabase();
}

void XDBVariableRecStructure::MarkModified()
{
    m_record->SetModified();
}

void XDBVariableRecStructure::FreeContent()
{
    if (m_ownsContent)
        XFree(m_content);
    m_content = nullptr;
    m_ownsContent = false;
}

void XDBVariableRecStructure::ExpandData()
{
    m_record->ExpandData();
}

uint32_t XDBVariableRecStructure::CalcPackedSize()
{
    // Rounds up to whole words, for example 5 to 8 and 8 to 8, before the encryption engine's own
    // rounding. Assign rejects lengths that are not multiples of 4.
    uint32_t size = (DoCalcPackedContentSize() + 3) & ~uint32_t(3);
    m_packedLength = Database()->CalcEncryptedSize(size);
    return 4 + m_packedLength;
}

void XDBVariableRecStructure::Pack(char*& cursor)
{
    // Relies on CalcPackedSize having set m_packedLength for the current content. Only the local
    // copy is swapped, so the member stays in host order.
    uint32_t length = m_packedLength;
    Database()->SwapUInt32If(length);
    std::memcpy(cursor, &length, sizeof length);
    cursor += 4;

    char* start = cursor;
    char* at = start;
    DoPackContent(at);
    // Set after DoPackContent, because packing an entry array calls FreeContent, which clears
    // m_content.
    m_content = start;
    m_ownsContent = false;
    // Steps by the packed length and not by where the content ended, so the padding, zeroed by
    // PackFixedData, is skipped.
    cursor = start + m_packedLength;
    // Encryption comes last, since it must cover the content in file byte order together with its
    // padding.
    Database()->EncryptInPlace(start, m_packedLength);
}

void XDBVariableRecStructure::Assign(char*& cursor)
{
    const char* end = m_record->GetPackedEnd();
    uint32_t length = TakeWord(cursor, end);
    // The length comes from the stored data, so it is checked before anything is deciphered or
    // swapped in place.
    if (length > static_cast<uint64_t>(end - cursor))
        XException::ThrowFHelper(0, "Damaged record %u: a block of %u bytes runs past the end of the record",
                                 m_record->GetRecordIdx(), length);
    // Packing always writes whole words; the next block's words must stay aligned.
    if ((length & 3) != 0)
        XException::ThrowFHelper(0, "Damaged record %u: a block of %u bytes is not a whole number of words",
                                 m_record->GetRecordIdx(), length);
    FreeContent();
    // The length and m_content must both be set before DoAssignContent, because ContentLimit is
    // computed from them.
    m_packedLength = length;
    m_content = cursor;
    // Deciphering must precede DoAssignContent, which reads counts and string lengths out of the
    // content.
    Database()->DecryptInPlace(cursor, length);
    char* at = cursor;
    DoAssignContent(at);
    // The content may end before its padding does, so the step uses the block length rather than
    // at.
    cursor += length;
}

uint32_t XDBVariableRecStructure::TakeWord(char*& cursor, const char* limit)
{
    TakeWords(cursor, limit, 1);
    // TakeWords has already converted the word and moved the cursor past it, so the value now lies
    // 4 bytes back.
    return ReadWord(cursor - 4);
}

void XDBVariableRecStructure::TakeWords(char*& cursor, const char* limit, uint64_t count)
{
    // The product is 64 bits wide: 0x40000000 words would wrap to 0 bytes in 32 bits and pass the
    // test.
    if (count * 4 > static_cast<uint64_t>(limit - cursor))
        XException::ThrowFHelper(0, "Damaged record %u: its contents run past the end of a block",
                                 m_record->GetRecordIdx());
    // Conversion waits for the bounds check, so it never writes behind limit. The check also
    // bounds count by the bytes present, so it fits 32 bits.
    SwapWordsIf(cursor, static_cast<uint32_t>(count));
    cursor += count * 4;
}

void XDBVariableRecStructure::SwapWordsIf(void* words, uint32_t count) const
{
    if (!Database()->GetSwapWords())
        return;
    // Block contents are word aligned inside the packed buffer; go through
    // bytes anyway so that no alignment is assumed.
    unsigned char* p = static_cast<unsigned char*>(words);
    // Reversing the bytes is its own inverse, so the same loop serves reading and packing: 01 02
    // 03 04 becomes 04 03 02 01, and a second pass restores it.
    for (uint32_t i = 0; i < count; i++, p += 4) {
        unsigned char b0 = p[0], b1 = p[1];
        p[0] = p[3];
        p[1] = p[2];
        p[2] = b1;
        p[3] = b0;
    }
}

// ---------------------------------------------------------------------------
// XDBStringList

XDBStringList::XDBStringList(XDBVariableRec* record, uint32_t slotCount)
    : XDBVariableRecStructure(record), m_slotCount(slotCount), m_strings(nullptr)
{
    m_strings = slotCount <= kInlineSlots ? m_inline : static_cast<char**>(XMalloc(slotCount * sizeof(char*)));
    for (uint32_t i = 0; i < slotCount; i++)
        m_strings[i] = nullptr;
    // A new list owns its (null) slots.
    m_ownsContent = true;
}

XDBStringList::~XDBStringList()
{
    // The texts go first, because their pointers are stored in the slot array released below.
    FreeStrings();
    if (m_strings != m_inline)
        XFree(m_strings);
}

void XDBStringList::FreeStrings()
{
    // Without ownership the slots point into the middle of the packed buffer and are not heap
    // blocks of their own.
    if (!m_ownsContent)
        return;
    for (uint32_t i = 0; i < m_slotCount; i++) {
        XFree(m_strings[i]);
        m_strings[i] = nullptr;
    }
}

void XDBStringList::DoAssignContent(char*& cursor)
{
    const char* limit = ContentLimit();
    for (uint32_t i = 0; i < m_slotCount; i++) {
        uint32_t length = TakeWord(cursor, limit);
        // The text, its NUL and the padding to the next word.
        uint64_t rest = (static_cast<uint64_t>(length) + 4) & ~uint64_t(3);
        // For length 5, rest is 8: five characters, the NUL and two padding bytes. The sum is 64
        // bits wide, so length 0xFFFFFFFF does not wrap to a small rest. The size test must come
        // first, as it is what keeps cursor[length] inside the block.
        if (rest > static_cast<uint64_t>(limit - cursor) || cursor[length] != '\0')
            XException::ThrowFHelper(0, "Damaged record %u: string %u does not fit its slot",
                                     GetRecord()->GetRecordIdx(), i);
        // The text stays where it is, directly behind its length word; DoExpandContent depends on
        // that position.
        m_strings[i] = cursor;
        cursor += rest;
    }
}

void XDBStringList::DoExpandContent()
{
    for (uint32_t i = 0; i < m_slotCount; i++) {
        const char* text = m_strings[i];
        char* copy = nullptr;
        if (text != nullptr) {
            // The length word sits just before a text only while the text lies in the packed
            // buffer. An expanded text has no such word, so this must not run on an expanded list.
            uint32_t length = ReadWord(text - 4);
            copy = static_cast<char*>(XMalloc(length + 1));
            std::memcpy(copy, text, length);
            copy[length] = '\0';
        }
        m_strings[i] = copy;
    }
    // The old content pointer would dangle once ExpandFixedData replaces the buffer. From here the
    // ownership flag stands for the texts in m_strings, while m_content stays null.
    m_content = nullptr;
    m_ownsContent = true;
}

uint32_t XDBStringList::DoCalcPackedContentSize() const
{
    uint32_t size = 0;
    for (uint32_t i = 0; i < m_slotCount; i++) {
        uint32_t length = m_strings[i] != nullptr ? static_cast<uint32_t>(std::strlen(m_strings[i])) : 0;
        // Length word, text and NUL, rounded up to whole words: length 0 or 3 takes 8 bytes,
        // length 4 or 5 takes 12. DoPackContent must step by the same formula, or the blocks would
        // overrun their computed sizes.
        size += (length + 8) & ~uint32_t(3);
    }
    return size;
}

void XDBStringList::DoPackContent(char*& cursor)
{
    for (uint32_t i = 0; i < m_slotCount; i++) {
        char* text = m_strings[i];
        uint32_t length = text != nullptr ? static_cast<uint32_t>(std::strlen(text)) : 0;
        uint32_t word = length;
        Database()->SwapUInt32If(word);
        std::memcpy(cursor, &word, sizeof word);
        // A null slot has length 0 and must not reach memcpy as a source.
        if (length != 0)
            std::memcpy(cursor + 4, text, length);
        cursor[4 + length] = '\0';
        // The old text can go only after its bytes are in the buffer; the slot then points at the
        // packed copy.
        if (m_ownsContent)
            XFree(text);
        m_strings[i] = cursor + 4;
        cursor += (length + 8) & ~uint32_t(3);
    }
    m_ownsContent = false;
}

void XDBStringList::Put(uint32_t slot, const char* text)
{
    const char* old = m_strings[slot];
    // Null and "" count as equal, so putting null over "" leaves the slot, the packed state and
    // the modified mark alone.
    if (CompareBytes(old != nullptr ? old : "", text != nullptr ? text : "") == 0)
        return;
    // Copy first: text may point into this record's packed buffer, which
    // expanding frees.
    char* copy = CopyText(text);
    ExpandData();
    // Freeing is valid only after ExpandData: before it, the slot may point inside the packed
    // buffer.
    XFree(m_strings[slot]);
    m_strings[slot] = copy;
    MarkModified();
}

int XDBStringList::CompareData(const XDBStringList* other) const
{
    if (m_slotCount != other->m_slotCount)
        return m_slotCount > other->m_slotCount ? 1 : -1;
    for (uint32_t i = 0; i < m_slotCount; i++) {
        const char* a = m_strings[i];
        const char* b = other->m_strings[i];
        int c = CompareBytes(a != nullptr ? a : "", b != nullptr ? b : "");
        if (c != 0)
            return c;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// XDBVariableRec

XDBVariableRec::XDBVariableRec(XDBDatabase* database, uint32_t stringCount, uint32_t fixedSize)
    : XDBRecord(database, fixedSize),
      m_packedSize(0),
      m_expanded(true),
      m_strings(this, stringCount)
{
    // Registered in the constructor body, before a derived class can add blocks, so the string
    // list comes first in the packed layout.
    RegisterVariableRecStructure(&m_strings);
}

XDBVariableRec::XDBVariableRec(XDBDatabase* database, uint32_t stringCount, uint32_t fixedSize,
                               uint32_t recordNumber, void* packedData, uint32_t packedSize)
    : XDBRecord(database, fixedSize, recordNumber, packedData),
      m_packedSize(packedSize),
      m_expanded(false),
      m_strings(this, stringCount)
{
    RegisterVariableRecStructure(&m_strings);
}

XDBVariableRec::~XDBVariableRec()
{
}

void XDBVariableRec::RegisterVariableRecStructure(XDBVariableRecStructure* block)
{
    // With three inline places, the fourth block goes to m_moreBlocks[0]. ForEachBlock uses the
    // same split to visit blocks in registration order.
    if (m_blockCount < kInlineBlocks)
        m_firstBlocks[m_blockCount] = block;
    else
        m_moreBlocks.push_back(block);
    ++m_blockCount;
}

void* XDBVariableRec::GetData()
{
    // Packing may replace the buffer, so the pointer is fetched afterwards. A later expansion or
    // repacking replaces the buffer again.
    PackData();
    return GetFixedData();
}

int XDBVariableRec::CompareData(const XDBRecord* other) const
{
    int c = XDBRecord::CompareData(other);
    if (c != 0)
        return c;
    // The cast requires other to be a variable record too; nothing here checks it.
    return m_strings.CompareData(&static_cast<const XDBVariableRec*>(other)->m_strings);
}

char* XDBVariableRec::GetPackedEnd()
{
    // Meaningful only while packed: ExpandData cuts the buffer down to the fixed part but leaves
    // m_packedSize unchanged.
    return reinterpret_cast<char*>(GetFixedData()) + m_packedSize;
}

bool XDBVariableRec::PackedBufferNeedsRebuild() const
{
    const XDBDatabase* database = GetDatabase();
    return database->GetSwapWords() || database->GetCopyInProgress() || database->HasEncryptionEngine();
}

void XDBVariableRec::PackData()
{
    // Block packing writes from separate copies into a new buffer, so a packed record that must be
    // rebuilt is expanded first.
    if (!m_expanded && PackedBufferNeedsRebuild())
        ExpandData();
    if (!m_expanded)
        return;

    // Sizes come before allocation, and the same pass sets the lengths that Pack writes. With 16
    // fixed bytes, slots "abc" and null, no further blocks and no engine, the strings take 8 + 8,
    // the block 4 + 16, and the whole record 36 bytes.
    PackFixedData(CalcVariablePackedSize());
    // Taken after PackFixedData, which has just put a new buffer in place.
    char* cursor = reinterpret_cast<char*>(GetFixedData()) + GetFixedSize();
    ForEachBlock([&](XDBVariableRecStructure* block) { block->Pack(cursor); });
    m_expanded = false;
}

uint32_t XDBVariableRec::CalcVariablePackedSize()
{
    uint32_t size = 0;
    ForEachBlock([&](XDBVariableRecStructure* block) { size += block->CalcPackedSize(); });
    return size;
}

void XDBVariableRec::PackFixedData(uint32_t variableSize)
{
    uint32_t fixedSize = GetFixedSize();
    uint32_t total = fixedSize + variableSize;
    char* buffer = static_cast<char*>(XMalloc(total));
    std::memcpy(buffer, GetFixedData(), fixedSize);
    // Zeroing gives the padding defined bytes; the blocks do not write it themselves.
    std::memset(buffer + fixedSize, 0, variableSize);
    ReplaceFixedData(buffer);
    m_packedSize = total;
    // Only the fixed words are swapped here; the blocks convert their own words as they pack.
    GetDatabase()->SwapUInt32ArrayIf(GetFixedData(), fixedSize / 4);
}

void XDBVariableRec::AssignVariableData()
{
    uint32_t fixedSize = GetFixedSize();
    // Must hold before any block is read: the block checks cast the remaining byte count to
    // unsigned, so a cursor beyond the end would look like a huge remainder.
    if (m_packedSize < fixedSize)
        XException::ThrowFHelper(0, "Damaged record %u: %u bytes are shorter than its fixed part of %u",
                                 GetRecordIdx(), m_packedSize, fixedSize);
    m_expanded = false;
    // Conversion happens in place, so this runs once per buffer; a second run would swap the words
    // back.
    GetDatabase()->SwapUInt32ArrayIf(GetFixedData(), fixedSize / 4);
    char* cursor = reinterpret_cast<char*>(GetFixedData()) + fixedSize;
    ForEachBlock([&](XDBVariableRecStructure* block) { block->Assign(cursor); });
}

void XDBVariableRec::AssignPacked(uint32_t recordNumber, void* packedData, uint32_t packedSize)
{
    ReplaceFixedData(packedData);
    // The number and size are set before AssignVariableData, which uses the size for its limits
    // and the number in its error messages.
    SetRecordIdx(recordNumber);
    ClearModified();
    m_packedSize = packedSize;
    AssignVariableData();
}

void XDBVariableRec::ExpandData()
{
    if (m_expanded)
        return;
    // The blocks copy out of the packed buffer, so they must finish before ExpandFixedData
    // releases it.
    ForEachBlock([](XDBVariableRecStructure* block) { block->DoExpandContent(); });
    ExpandFixedData();
    m_expanded = true;
}

void XDBVariableRec::ExpandFixedData()
{
    uint32_t fixedSize = GetFixedSize();
    void* buffer = XMalloc(fixedSize);
    std::memcpy(buffer, GetFixedData(), fixedSize);
    ReplaceFixedData(buffer);
}

// ---------------------------------------------------------------------------
// String-slot compare functions

int XDBVariableRec::CompareStr(const void* a, const void* b, uint32_t slot)
{
    return CompareBlankFirst(Slot(a, slot), Slot(b, slot), CompareBytes);
}

int XDBVariableRec::CompareStrCI(const void* a, const void* b, uint32_t slot)
{
    return CompareBlankFirst(Slot(a, slot), Slot(b, slot), CompareCI);
}

int XDBVariableRec::CompareStrCIBlankSortsLow(const void* a, const void* b, uint32_t slot)
{
    return XDBCompareStringCIBlankSortsLow(Slot(a, slot), Slot(b, slot));
}

int XDBVariableRec::ComparePartialStrCI(const void* a, const void* b, uint32_t slot)
{
    const char* ta = Slot(a, slot);
    const char* tb = Slot(b, slot);
    // Null and "" differ here. A null a gives 1 against "", while an empty a gives 0 against null,
    // because "" is a prefix of any text. A non-blank a against "" falls through to PrefixCI and
    // gives a positive result.
    if (tb == nullptr && !IsBlank(ta))
        return -1;
    if (ta == nullptr)
        return tb == nullptr ? 0 : 1;
    return PrefixCI(ta, tb != nullptr ? tb : "");
}

int XDBVariableRec::ComparePartialStrCIBlankSortsLow(const void* a, const void* b, uint32_t slot)
{
    return XDBComparePartialStringCIBlankSortsLow(Slot(a, slot), Slot(b, slot));
}

int XDBCompareStringCIBlankSortsLow(const char* a, const char* b)
{
    // A blank sorts after non-blank text, whatever the name suggests: "x" against "" gives -1, and
    // "" against "x" gives 1.
    if (!IsBlank(a))
        return IsBlank(b) ? -1 : CompareCI(a, b);
    return IsBlank(b) ? 0 : 1;
}

int XDBComparePartialStringCIBlankSortsLow(const char* a, const char* b)
{
    // A blank a is not treated as a prefix of everything: against non-blank text it gives 1,
    // unlike in PrefixCI.
    if (!IsBlank(a))
        return IsBlank(b) ? -1 : PrefixCI(a, b);
    return IsBlank(b) ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Counted entry contents

uint32_t XDBVariableRecStructure::EntryCount() const
{
    // Null content, as in a new block, counts as no entries.
    return m_content != nullptr ? ReadWord(m_content) : 0;
}

const uint32_t* XDBVariableRecStructure::Entry(uint32_t index, uint32_t wordsPerEntry) const
{
    if (m_content == nullptr)
        return nullptr;
    // The 1 skips the count word: entry 2 of three-word entries starts at word 7. The index is not
    // checked, and the pointer lasts only until the content is moved or freed.
    return reinterpret_cast<const uint32_t*>(m_content) + 1 + index * wordsPerEntry;
}

void XDBVariableRecStructure::AssignEntries(char*& cursor, uint32_t wordsPerEntry)
{
    const char* limit = ContentLimit();
    uint32_t count = TakeWord(cursor, limit);
    // Widening before the multiplication keeps a damaged count from wrapping to a small number
    // that would pass the bounds check.
    TakeWords(cursor, limit, static_cast<uint64_t>(count) * wordsPerEntry);
}

uint32_t XDBVariableRecStructure::EntriesContentSize(uint32_t wordsPerEntry) const
{
    return 4 + EntryCount() * wordsPerEntry * 4;
}

void XDBVariableRecStructure::ExpandEntries(uint32_t wordsPerEntry)
{
    char* copy = nullptr;
    if (m_content != nullptr) {
        // The size depends on the count word in m_content, so it is taken before FreeContent
        // clears the pointer.
        uint32_t size = EntriesContentSize(wordsPerEntry);
        copy = static_cast<char*>(XMalloc(size));
        std::memcpy(copy, m_content, size);
    }
    FreeContent();
    m_content = copy;
    m_ownsContent = true;
}

void XDBVariableRecStructure::PackEntries(char*& cursor, uint32_t wordsPerEntry)
{
    // Count and size are read up front: FreeContent clears m_content, and the swap below leaves
    // the count word in file order.
    uint32_t count = EntryCount();
    uint32_t size = EntriesContentSize(wordsPerEntry);
    if (m_content != nullptr)
        std::memcpy(cursor, m_content, size);
    else
        std::memset(cursor, 0, 4);
    FreeContent();
    SwapWordsIf(cursor, 1 + count * wordsPerEntry);
    cursor += size;
}

uint32_t* XDBVariableRecStructure::InsertEntries(uint32_t index, uint32_t n, uint32_t wordsPerEntry)
{
    // Expansion comes first because packed content points into the middle of the record's buffer
    // and cannot be resized by itself.
    ExpandData();
    uint32_t count = EntryCount();
    uint32_t entryBytes = wordsPerEntry * 4;
    char* content = static_cast<char*>(XRealloc(m_content, 4 + (count + n) * entryBytes));
    m_content = content;
    m_ownsContent = true;
    // An index beyond the end appends.
    if (index > count)
        index = count;
    char* at = content + 4 + index * entryBytes;
    // Opens the gap: with 3 entries, index 1 and n 2, old entries 1 and 2 move to 3 and 4. The gap
    // is not cleared, so the caller must fill it through the returned pointer before the next
    // resize.
    std::memmove(at + n * entryBytes, at, (count - index) * entryBytes);
    count += n;
    std::memcpy(content, &count, sizeof count);
    return reinterpret_cast<uint32_t*>(at);
}

bool XDBVariableRecStructure::PutEntry(uint32_t index, const uint32_t* words, uint32_t wordsPerEntry)
{
    if (std::memcmp(Entry(index, wordsPerEntry), words, wordsPerEntry * 4) == 0)
        return false;
    ExpandData();
    // The entry is looked up again because ExpandData may have moved the content since the
    // comparison.
    std::memcpy(const_cast<uint32_t*>(Entry(index, wordsPerEntry)), words, wordsPerEntry * 4);
    return true;
}

void XDBVariableRecStructure::RemoveEntry(uint32_t index, uint32_t wordsPerEntry)
{
    ExpandData();
    uint32_t count = EntryCount();
    uint32_t entryBytes = wordsPerEntry * 4;
    char* at = m_content + 4 + index * entryBytes;
    // Closes the gap: with 5 entries and index 1, the last 3 move down. The index must be below
    // the count. The buffer keeps its size, as packing goes by the count word.
    std::memmove(at, at + entryBytes, (count - index - 1) * entryBytes);
    count--;
    std::memcpy(m_content, &count, sizeof count);
}

void XDBVariableRecStructure::RemoveAllEntries()
{
    // The whole record must leave the packed state, not just this block; otherwise PackData could
    // return early and keep the old bytes.
    ExpandData();
    FreeContent();
    m_content = static_cast<char*>(XMalloc(4));
    std::memset(m_content, 0, 4);
    m_ownsContent = true;
}

int XDBVariableRecStructure::CompareEntries(const XDBVariableRecStructure* other, uint32_t wordsPerEntry) const
{
    uint32_t count = EntryCount();
    uint32_t otherCount = other->EntryCount();
    if (count != otherCount)
        return count > otherCount ? 1 : -1;
    // Entry may return null for an empty block, and memcmp must not be given null. This also makes
    // null content equal to a stored count of 0.
    if (count == 0)
        return 0;
    // The order is by bytes, not by numeric value: on a little-endian host 256 (00 01 00 00) sorts
    // before 1 (01 00 00 00).
    int c = std::memcmp(Entry(0, wordsPerEntry), other->Entry(0, wordsPerEntry), count * wordsPerEntry * 4);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Schema file writers

namespace {

void SchemaArrayStart(XXMLFile& file, const char* name, const char* type)
{
    file.WriteElementStart(XString("array"));
    file.WriteElementAttribute(XString("name"), XString(name));
    file.WriteElementAttribute(XString("type"), XString(type));
    // The element stays open for the fields the caller writes next, so each start needs its
    // matching SchemaArrayEnd.
    file.WriteElementDeclarationEnd(false);
}

void SchemaArrayEnd(XXMLFile& file)
{
    file.WriteElementEnd(XString("array"));
}

} // namespace

void XDBVariableRec::SchemaVariable(XXMLFile&)
{
}

void XDBVariableRec::SchemaBlob(XXMLFile& file, const char* name)
{
    // A blob is written as a single field, so it has no end writer.
    SchemaField(file, name, "blob");
}

// The array start writers differ only in the type text, and their end writers close the same
// element, so a mismatched pair would not show in the output.
void XDBVariableRec::SchemaUInt32ArrayStart(XXMLFile& file, const char* name)
{
    SchemaArrayStart(file, name, "uint32array");
}

void XDBVariableRec::SchemaUInt32ArrayEnd(XXMLFile& file)
{
    SchemaArrayEnd(file);
}

void XDBVariableRec::SchemaDualUInt32ArrayStart(XXMLFile& file, const char* name)
{
    SchemaArrayStart(file, name, "dualuint32array");
}

void XDBVariableRec::SchemaDualUInt32ArrayEnd(XXMLFile& file)
{
    SchemaArrayEnd(file);
}

void XDBVariableRec::SchemaQuadUInt32ArrayStart(XXMLFile& file, const char* name)
{
    SchemaArrayStart(file, name, "quaduint32array");
}

void XDBVariableRec::SchemaQuadUInt32ArrayEnd(XXMLFile& file)
{
    SchemaArrayEnd(file);
}

void XDBVariableRec::SchemaMultiUInt32ArrayStart(XXMLFile& file, const char* name)
{
    SchemaArrayStart(file, name, "multiuint32array");
}

void XDBVariableRec::SchemaMultiUInt32ArrayEnd(XXMLFile& file)
{
    SchemaArrayEnd(file);
}

// The key name is accepted but not written; the schema describes only the pairs.
void XDBVariableRec::SchemaMultiDualUInt32ArrayStart(XXMLFile& file, const char* name, const char*)
{
    SchemaArrayStart(file, name, "multidualuint32array");
}

void XDBVariableRec::SchemaMultiDualUInt32ArrayEnd(XXMLFile& file)
{
    SchemaArrayEnd(file);
}
