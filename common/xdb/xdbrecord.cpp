/*
 * Implements a record as a buffer of 32-bit words that tables load, compare, change and store.
 * Setters pass through PutUInt32, which raises the modified mark only on a real change, while the
 * import pass also uses silent writes that leave the mark alone. The static comparers order
 * records by header fields for indexes. CompareData decides whether two records hold the same
 * contents. The Schema functions describe the fields as XML, each ending in SchemaField.
 */
#include "xdbrecord.h"

#include <cstdio>

#include "xmemory.h"
#include "xstring.h"
#include "xxmlfile.h"

namespace {

int CompareWords(uint32_t a, uint32_t b)
{
    // Compares instead of subtracting, because an unsigned difference turned into int can get the
    // wrong sign: 0x80000000 against 5 must give 1.
    if (a < b)
        return -1;
    return a > b ? 1 : 0;
}

const XDBRecord* Rec(const void* p)
{
    // The cast from void* adjusts nothing, so callers must pass pointers that were stored as
    // XDBRecord*, not null.
    return static_cast<const XDBRecord*>(p);
}

} // namespace

XDBRecord::XDBRecord(XDBDatabase* database)
    : XDBRecord(database, XDBRecordFixedDataSize)
{
}

XDBRecord::XDBRecord(XDBDatabase* database, uint32_t fixedSize)
    : m_recordNumber(kNoIdx),
      m_modified(true),
      m_fixedSize(fixedSize),
      m_fixedData(static_cast<uint32_t*>(XMalloc(fixedSize))),
      m_database(database)
{
    // Fills m_fixedSize bytes, so the buffer must already be allocated. The size must be at least
    // 8, since the header accessors read words 0 and 1 unchecked.
    InitBlankRecord();
}

XDBRecord::XDBRecord(XDBDatabase* database, uint32_t fixedSize, uint32_t recordNumber, void* data)
    : m_recordNumber(recordNumber),
      m_modified(false),
      m_fixedSize(fixedSize),
      m_fixedData(static_cast<uint32_t*>(data)),
      m_database(database)
{
}

XDBRecord::~XDBRecord()
{
    XFree(m_fixedData);
}

void* XDBRecord::GetData()
{
    return m_fixedData;
}

int XDBRecord::CompareData(const XDBRecord* other) const
{
    // Flags and owner compare as whole words, not bytes. On a little-endian host a byte comparison
    // would put 256 (00 01 00 00) before 1 (01 00 00 00).
    int c = CompareWords(GetFlags(), other->GetFlags());
    if (c == 0)
        c = CompareWords(GetOwnerIdx(), other->GetOwnerIdx());
    if (c != 0)
        return c;
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_fixedData);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(other->m_fixedData);
    // Stops at the shorter record so neither buffer is read past its end. If the common bytes
    // match, the shorter record sorts first.
    uint32_t end = m_fixedSize < other->m_fixedSize ? m_fixedSize : other->m_fixedSize;
    for (uint32_t i = XDBRecordFixedDataSize; i < end; i++) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return CompareWords(m_fixedSize, other->m_fixedSize);
}

void XDBRecord::InitBlankRecord()
{
    // All ones makes OwnerIdx equal kNoIdx, plain flags true and inverted flags false. The
    // modified mark is not touched here.
    XMemSet(m_fixedData, 0xFF, m_fixedSize);
}

void XDBRecord::PutUInt32(uint32_t word, uint32_t value)
{
    if (m_fixedData[word] == value)
        return;
    m_fixedData[word] = value;
    m_modified = true;
}

bool XDBRecord::GetFlag(uint32_t word, uint32_t bit, bool inverted) const
{
    bool set = (m_fixedData[word] & (uint32_t(1) << bit)) != 0;
    // An inverted flag is true when its bit is clear. The bit number must stay below 32, as a
    // wider shift is undefined.
    return set != inverted;
}

void XDBRecord::PutFlag(uint32_t word, uint32_t bit, bool inverted, bool value)
{
    uint32_t mask = uint32_t(1) << bit;
    uint32_t flags = m_fixedData[word];
    // The bit is set when value and inverted differ. Setting inverted flag 1 to true in 0xFFFFFFFF
    // clears bit 1 and gives 0xFFFFFFFD.
    if (value != inverted)
        flags |= mask;
    else
        flags &= ~mask;
    PutUInt32(word, flags);
}

void XDBRecord::InitImported()
{
    if (IsImportedEver())
        ClearImportedNowNoMod();
}

void XDBRecord::ResolveImported()
{
    // With flags 0xFFFFFFFD (imported before, not now) this clears bit 0, giving 0xFFFFFFFC and a
    // modified record. With 0xFFFFFFF9 nothing changes and the record stays unmarked.
    if (IsImportedEver())
        PutVisible(IsImportedNow());
}

int XDBRecord::CompareOwner(const void* a, const void* b)
{
    return CompareWords(Rec(a)->GetOwnerIdx(), Rec(b)->GetOwnerIdx());
}

int XDBRecord::CompareIdx(const void* a, const void* b)
{
    return CompareWords(Rec(a)->GetRecordIdx(), Rec(b)->GetRecordIdx());
}

int XDBRecord::CompareOwnerIdx(const void* a, const void* b)
{
    int c = CompareOwner(a, b);
    // The record number breaks ties, so stored records of one owner get a fixed order.
    return c != 0 ? c : CompareIdx(a, b);
}

int XDBRecord::CompareVisible(const void* a, const void* b)
{
    bool va = Rec(a)->IsVisible();
    bool vb = Rec(b)->IsVisible();
    if (va == vb)
        return 0;
    return va ? -1 : 1;
}

void XDBRecord::DeleteRecordArray(XVector& records)
{
    uint32_t count = records.Count();
    for (uint32_t i = 0; i < count; i++)
        delete static_cast<XDBRecord*>(records.Get(i));
    // Empties the vector so that it holds no pointers to deleted records.
    records.RemoveAll();
}

void XDBRecord::DeleteRecordArray(XVector* records)
{
    if (records != nullptr)
        DeleteRecordArray(*records);
}

void XDBRecord::ReplaceFixedData(void* data)
{
    // Passing the current buffer back is allowed. Freeing it then would leave the record holding
    // released memory.
    if (data != m_fixedData)
        XFree(m_fixedData);
    m_fixedData = static_cast<uint32_t*>(data);
}

void* XDBRecord::ResizeFixedData(uint32_t size)
{
    // The block may move, so pointers taken earlier from GetData or GetFixedData must not be used
    // after this call.
    m_fixedData = static_cast<uint32_t*>(XRealloc(m_fixedData, size ? size : 1));
    return m_fixedData;
}

void XDBRecord::SchemaField(XXMLFile& file, const char* name, const char* type, uint32_t decimals,
                            bool inverted)
{
    XString typeWord(type);
    file.WriteElementStart(XString("field"));
    // Attributes belong to the start tag, so they are written before the element's text.
    file.WriteElementAttribute(XString("type"), typeWord);
    if (typeWord == "fixedint") {
        char digits[16];
        snprintf(digits, sizeof digits, "%u", decimals);
        file.WriteElementAttribute(XString("decimals"), XString(digits));
    }
    if (typeWord == "flag")
        file.WriteElementAttribute(XString("inverted"), XString(inverted ? "1" : "0"));
    file.WriteElementString(XString(name));
    file.WriteElementEnd(XString("field"));
}

void XDBRecord::SchemaFlag(XXMLFile& file, const char* name, bool inverted)
{
    SchemaField(file, name, "flag", 0, inverted);
}

void XDBRecord::SchemaUInt32(XXMLFile& file, const char* name)
{
    SchemaField(file, name, "uint32");
}

void XDBRecord::SchemaInt32(XXMLFile& file, const char* name)
{
    SchemaField(file, name, "int32");
}

void XDBRecord::SchemaFixedInt(XXMLFile& file, const char* name, uint32_t decimals)
{
    SchemaField(file, name, "fixedint", decimals);
}

void XDBRecord::SchemaDate(XXMLFile& file, const char* name)
{
    SchemaField(file, name, "date");
}

void XDBRecord::SchemaTime(XXMLFile& file, const char* name)
{
    SchemaField(file, name, "time");
}

void XDBRecord::SchemaString(XXMLFile& file, const char* name)
{
    SchemaField(file, name, "string");
}

void XDBRecord::SchemaFixed(XXMLFile& file)
{
    // The order follows bits 0 to 6 of the flags word, and each inverted argument must match the
    // one the flag's accessors pass. OwnerIdx follows as the second word.
    SchemaFlag(file, "Visible", false);
    SchemaFlag(file, "ImportedEver", true);
    SchemaFlag(file, "ImportedNow", true);
    SchemaFlag(file, "Reserved", true);
    SchemaFlag(file, "Active", false);
    SchemaFlag(file, "Updated", true);
    SchemaFlag(file, "DefinedExplicit", true);
    SchemaUInt32(file, "OwnerIdx");
}
