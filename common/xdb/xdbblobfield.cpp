/*
 * Keeps one blob as a block of a 4-byte size followed by the bytes, in one of two states. The
 * block either lies inside the record's packed buffer or, once the record is expanded, is a heap
 * copy owned by this field. Put moves the record to the expanded state, and packing writes the
 * block back at the cursor and frees the copy.
 */
#include "xdbblobfield.h"

#include <cstring>

#include "xdbdatabase.h"
#include "xexception.h"
#include "xmemory.h"

XDBBlobField::XDBBlobField(XDBVariableRec* record)
    : XDBVariableRecStructure(record)
{
}

XDBBlobField::~XDBBlobField()
{
}

// Steps the cursor over the blob. The size is checked against the bytes left, so a size of 100
// with 40 bytes remaining throws and the cursor never passes the limit.
void XDBBlobField::DoAssignContent(char*& cursor)
{
    const char* limit = ContentLimit();
    uint32_t size = TakeWord(cursor, limit);
    if (size > static_cast<uint64_t>(limit - cursor))
        XException::ThrowFHelper(0, "Damaged record %u: a blob of %u bytes runs past its block",
                                 GetRecord()->GetRecordIdx(), size);
    cursor += size;
}

void XDBBlobField::DoExpandContent()
{
    // A field without content stays null, which reads as an empty blob. Otherwise the copy is made
    // before FreeContent, as its source may be released there.
    char* copy = nullptr;
    if (m_content != nullptr) {
        uint32_t size = DoCalcPackedContentSize();
        copy = static_cast<char*>(XMalloc(size));
        std::memcpy(copy, m_content, size);
    }
    FreeContent();
    m_content = copy;
    m_ownsContent = true;
}

uint32_t XDBBlobField::DoCalcPackedContentSize() const
{
    return 4 + GetSize();
}

// Writes 4 + size bytes, the same amount DoCalcPackedContentSize reports: 9 for a blob of 5 bytes,
// 4 for an empty one. Only the copy in word is swapped; size keeps its native value for the
// copying and the cursor, and GetSize could not be asked again after FreeContent.
void XDBBlobField::DoPackContent(char*& cursor)
{
    uint32_t size = GetSize();
    uint32_t word = size;
    Database()->SwapUInt32If(word);
    std::memcpy(cursor, &word, sizeof word);
    if (size != 0)
        std::memcpy(cursor + 4, m_content + 4, size);
    FreeContent();
    cursor += 4 + size;
}

uint32_t XDBBlobField::GetSize() const
{
    if (m_content == nullptr)
        return 0;
    uint32_t size;
    std::memcpy(&size, m_content, sizeof size);
    return size;
}

const void* XDBBlobField::GetBytes() const
{
    return GetSize() != 0 ? m_content + 4 : nullptr;
}

void XDBBlobField::Put(const void* bytes, uint32_t size)
{
    // An equal blob returns early, so the record is not marked as modified.
    if (size == GetSize() && (size == 0 || std::memcmp(bytes, m_content + 4, size) == 0))
        return;
    PutNoModCheck(bytes, size);
}

void XDBBlobField::PutNoModCheck(const void* bytes, uint32_t size)
{
    // Copy first: bytes may lie in this record's packed buffer, which
    // expanding frees.
    char* copy = static_cast<char*>(XMalloc(4 + size));
    std::memcpy(copy, &size, sizeof size);
    if (size != 0)
        std::memcpy(copy + 4, bytes, size);
    // Expanding gives the old blob a block of its own, which FreeContent then releases to make
    // room for the new one.
    ExpandData();
    FreeContent();
    m_content = copy;
    m_ownsContent = true;
    MarkModified();
}

// Size outranks content: three bytes of FF are less than four bytes of 00. Two empty blobs return
// before memcmp, since their content may be null.
int XDBBlobField::CompareData(const XDBBlobField* other) const
{
    uint32_t size = GetSize();
    uint32_t otherSize = other->GetSize();
    if (size != otherSize)
        return size > otherSize ? 1 : -1;
    if (size == 0)
        return 0;
    int c = std::memcmp(m_content + 4, other->m_content + 4, size);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
