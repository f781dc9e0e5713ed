// XDBVariableRec: a record with a fixed part of 32-bit words followed by
// variable-length blocks: always the string list first, then whatever
// blocks the record class registers (word arrays, keyed arrays, blobs).
//
// A record is either packed or expanded. Packed: the fixed data is the whole
// packed record as read (words converted to host order, blocks deciphered in
// place) and every block points into it; reading a field copies nothing.
// Expanded: every block owns a copy of its content and the fixed data is
// exactly the fixed part. Every change expands; GetData packs again.
//
// Packed layout, F being the fixed size: the F fixed bytes, then for every
// block its length word L and L content bytes (zero padded). L is the
// content size rounded up to 4 and, with an encryption engine, to the
// engine's block size; only the L content bytes are enciphered. Words are in
// the database's file byte order, string and blob bytes as they are.
//
// Blocks are members of the record class (or of XDBVariableRec itself for
// the string list) and live exactly as long as their record.
#pragma once

#include <cstdint>
#include <vector>

#include "xdbrecord.h"

class XDBDatabase;
class XDBVariableRec;
class XXMLFile;

// One variable block of a record.
class XDBVariableRecStructure {
public:
    explicit XDBVariableRecStructure(XDBVariableRec* record);

    // Takes the content at the cursor inside the packed buffer: points into
    // it and converts its words to host order in place. The content is the
    // packed length L bytes from the cursor; anything that would run past
    // them raises XException.
    virtual void DoAssignContent(char*& cursor) = 0;
    // Copies the content out of the packed buffer into storage of its own.
    virtual void DoExpandContent() = 0;
    // The number of content bytes packing will write.
    virtual uint32_t DoCalcPackedContentSize() const = 0;
    // Writes the content at the cursor (words in file order), frees its own
    // storage and points into the packed buffer instead.
    virtual void DoPackContent(char*& cursor) = 0;

    virtual ~XDBVariableRecStructure();

    XDBVariableRecStructure(const XDBVariableRecStructure&) = delete;
    XDBVariableRecStructure& operator=(const XDBVariableRecStructure&) = delete;

    // Sets the packed length L and returns this block's share of the packed
    // record, 4 + L.
    uint32_t CalcPackedSize();
    // Writes L and the content at the cursor and enciphers the content when
    // the database has an engine; the cursor ends behind the block.
    void Pack(char*& cursor);
    // Reads L at the cursor, deciphers the content when the database has an
    // engine and takes it; the cursor ends behind the block. Raises
    // XException when the block runs past the end of the packed record.
    void Assign(char*& cursor);
    // Expands the owning record.
    void ExpandData();

    XDBVariableRec* GetRecord() const { return m_record; }
    uint32_t GetPackedLength() const { return m_packedLength; }

protected:
    XDBDatabase* Database() const;
    void MarkModified();
    // One past the last content byte while a packed content is being taken.
    const char* ContentLimit() const { return m_content + m_packedLength; }
    // Reads the word at the cursor, converting it in place to host order,
    // and steps over it; raises XException when it would pass limit.
    uint32_t TakeWord(char*& cursor, const char* limit);
    // Converts count words at the cursor in place to host order and steps
    // over them; raises XException when they would pass limit.
    void TakeWords(char*& cursor, const char* limit, uint64_t count);
    // Converts count words in place to the file's byte order.
    void SwapWordsIf(void* words, uint32_t count) const;
    // Frees the content when the block owns it; the content becomes null.
    void FreeContent();

    // Helpers for contents made of a count word followed by count entries of
    // wordsPerEntry words (the word arrays).
    uint32_t EntryCount() const;
    const uint32_t* Entry(uint32_t index, uint32_t wordsPerEntry) const;
    void AssignEntries(char*& cursor, uint32_t wordsPerEntry);
    void ExpandEntries(uint32_t wordsPerEntry);
    uint32_t EntriesContentSize(uint32_t wordsPerEntry) const;
    void PackEntries(char*& cursor, uint32_t wordsPerEntry);
    // Expands the record and makes room for n more entries at index;
    // returns the first of them. Does not mark the record.
    uint32_t* InsertEntries(uint32_t index, uint32_t n, uint32_t wordsPerEntry);
    // Expands the record and writes the entry at index; nothing (and no
    // expansion) when it already holds these words. True when it changed.
    bool PutEntry(uint32_t index, const uint32_t* words, uint32_t wordsPerEntry);
    // Expands the record and removes the entry at index.
    void RemoveEntry(uint32_t index, uint32_t wordsPerEntry);
    // Expands the record and leaves no entries.
    void RemoveAllEntries();
    // Count first (more is greater), then the entries byte by byte.
    int CompareEntries(const XDBVariableRecStructure* other, uint32_t wordsPerEntry) const;

    XDBVariableRec* m_record;
    uint32_t m_packedLength;
    // The content: into the packed buffer while packed (not owned), a heap
    // buffer of the block's own (XMalloc) while m_ownsContent, or null.
    char* m_content;
    bool m_ownsContent;
};

// The string list, the first block of every variable record: a fixed number
// of slots, each a NUL-terminated text or null (which packs as "").
class XDBStringList : public XDBVariableRecStructure {
public:
    XDBStringList(XDBVariableRec* record, uint32_t slotCount);
    ~XDBStringList() override;

    void DoAssignContent(char*& cursor) override;
    void DoExpandContent() override;
    uint32_t DoCalcPackedContentSize() const override;
    void DoPackContent(char*& cursor) override;

    uint32_t GetSlotCount() const { return m_slotCount; }
    // The slot's text; null only for a slot of a new record never set.
    const char* Get(uint32_t slot) const { return m_strings[slot]; }
    // Stores a copy of text (null allowed) and marks the record, unless it
    // equals the slot's text (null equals "").
    void Put(uint32_t slot, const char* text);
    // Slot count first (more is greater), then slot by slot.
    int CompareData(const XDBStringList* other) const;

private:
    void FreeStrings();

    uint32_t m_slotCount;
    char** m_strings;  // m_inline for lists of up to kInlineSlots
    // Short lists keep their slots inside the record object: a compare of
    // a cached record then reads one object less.
    static constexpr uint32_t kInlineSlots = 2;
    char* m_inline[kInlineSlots];
};

class XDBVariableRec : public XDBRecord {
public:
    // A new record: blank fixed part, every string slot null, expanded,
    // marked modified.
    XDBVariableRec(XDBDatabase* database, uint32_t stringCount, uint32_t fixedSize);
    // A record over a packed record just read: takes over the XMalloc'd
    // buffer. The table then calls AssignVariableData once, after the record
    // class has registered its blocks.
    XDBVariableRec(XDBDatabase* database, uint32_t stringCount, uint32_t fixedSize,
                   uint32_t recordNumber, void* packedData, uint32_t packedSize);
    ~XDBVariableRec() override;

    // Appends a block; the format follows registration order.
    void RegisterVariableRecStructure(XDBVariableRecStructure* block);

    const char* GetString(uint32_t slot) const { return m_strings.Get(slot); }
    void PutString(uint32_t slot, const char* text) { m_strings.Put(slot, text); }
    XDBStringList& GetStrings() { return m_strings; }
    const XDBStringList& GetStrings() const { return m_strings; }

    // Packs the record and returns the packed record; see GetPackedSize.
    void* GetData() override;
    // The fixed parts, then the string lists. Record classes with further
    // blocks extend it.
    int CompareData(const XDBRecord* other) const override;

    // Packs an expanded record into one new buffer (a packed record read
    // from a database that swaps words, enciphers or copies is rebuilt).
    void PackData();
    // Takes the packed buffer: converts the fixed words and every block to
    // host order and deciphers the blocks, in place. Every length and count
    // is checked against the bytes present: a damaged record raises
    // XException and is not usable afterwards.
    void AssignVariableData();
    // Makes this packed record the record packedData holds, as if it had
    // been made over it: for a record object read into again and again.
    void AssignPacked(uint32_t recordNumber, void* packedData, uint32_t packedSize);
    // The packed buffer made size bytes long, for reading the packed bytes
    // of a record into that AssignPacked then takes; until then the record
    // is not to be used.
    void* ResizePackedBuffer(uint32_t size) { return ResizeFixedData(size); }
    // Gives every block a copy of its content and the fixed part a buffer of
    // its own; nothing when already expanded.
    void ExpandData();
    // Copies the fixed bytes into a buffer of their own, freeing the packed
    // buffer.
    void ExpandFixedData();
    // Allocates the packed buffer for the fixed part plus variableSize
    // bytes, moves the fixed words into it in file order and zeroes the rest.
    void PackFixedData(uint32_t variableSize);
    // The sum of every block's share; sets each block's packed length.
    uint32_t CalcVariablePackedSize();

    uint32_t GetPackedSize() const { return m_packedSize; }
    bool IsExpanded() const { return m_expanded; }
    // One past the last byte of the packed buffer.
    char* GetPackedEnd();

    // String-slot compare functions for indexes, on two records.
    // Byte order (signed characters); null and "" equal and before the rest.
    static int CompareStr(const void* a, const void* b, uint32_t slot);
    // Case-insensitive; null and "" equal and before the rest.
    static int CompareStrCI(const void* a, const void* b, uint32_t slot);
    // Case-insensitive; blank or null after every non-blank text.
    static int CompareStrCIBlankSortsLow(const void* a, const void* b, uint32_t slot);
    // 0 when a's text is a case-insensitive prefix of b's. A null b after a
    // non-blank a gives -1; a null a with a non-null b gives 1.
    static int ComparePartialStrCI(const void* a, const void* b, uint32_t slot);
    // The prefix test with blanks after non-blanks.
    static int ComparePartialStrCIBlankSortsLow(const void* a, const void* b, uint32_t slot);

    // --- schema file writers for the variable part ---

    // The variable fields of the class; writes nothing here. Record classes
    // call it first, then write their string slots and blocks.
    static void SchemaVariable(XXMLFile& file);
    static void SchemaBlob(XXMLFile& file, const char* name);
    // An "array" element of the block's type, closed by the matching end
    // writer; the "field" elements between describe one entry (one value or
    // pair of the keyed arrays; the key is not described).
    static void SchemaUInt32ArrayStart(XXMLFile& file, const char* name);
    static void SchemaUInt32ArrayEnd(XXMLFile& file);
    static void SchemaDualUInt32ArrayStart(XXMLFile& file, const char* name);
    static void SchemaDualUInt32ArrayEnd(XXMLFile& file);
    static void SchemaQuadUInt32ArrayStart(XXMLFile& file, const char* name);
    static void SchemaQuadUInt32ArrayEnd(XXMLFile& file);
    static void SchemaMultiUInt32ArrayStart(XXMLFile& file, const char* name);
    static void SchemaMultiUInt32ArrayEnd(XXMLFile& file);
    static void SchemaMultiDualUInt32ArrayStart(XXMLFile& file, const char* name, const char* keyName);
    static void SchemaMultiDualUInt32ArrayEnd(XXMLFile& file);

private:
    // Whether a packed buffer must be rebuilt before it is stored: it has
    // been converted in place (swap, engine) or belongs to another database.
    bool PackedBufferNeedsRebuild() const;

    // Calls f on each registered block, in order.
    template <class F>
    void ForEachBlock(F f)
    {
        for (uint32_t i = 0; i < m_blockCount; i++)
            f(i < kInlineBlocks ? m_firstBlocks[i] : m_moreBlocks[i - kInlineBlocks]);
    }

    uint32_t m_packedSize;
    bool m_expanded;
    // Before the block list: a compare of a cached record then reads the
    // object's first two cache lines only.
    XDBStringList m_strings;
    // The registered blocks: the first few inside the object (most records
    // have no more), the rest on the heap.
    static constexpr uint32_t kInlineBlocks = 3;
    XDBVariableRecStructure* m_firstBlocks[kInlineBlocks] = {};
    uint32_t m_blockCount = 0;
    std::vector<XDBVariableRecStructure*> m_moreBlocks;
};

// Case-insensitive comparisons of two texts (ASCII letters only, characters
// compared as signed values) with blank texts after every non-blank one.
// A blank a against a blank (null or empty) b is 0, against a non-blank 1.
int XDBCompareStringCIBlankSortsLow(const char* a, const char* b);
// The same with the prefix test: 0 when a is a prefix of b.
int XDBComparePartialStringCIBlankSortsLow(const char* a, const char* b);
