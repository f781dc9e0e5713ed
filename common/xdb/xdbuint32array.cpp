/*
 * Implements three growable word lists that differ in how many 32-bit words make up one entry:
 * one, two or four. Each class passes its width to the entry helpers of the shared base, which do
 * the assigning, expanding, sizing and packing. Appending inserts at the current count, fills the
 * returned words and then marks the block modified. The one-word list adds searching and an
 * order-independent comparison, while the wider ones compare entries by position.
 */
#include "xdbuint32array.h"

// ---------------------------------------------------------------------------
// XDBUInt32Array

XDBUInt32Array::XDBUInt32Array(XDBVariableRec* record)
    : XDBVariableRecStructure(record)
{
}

XDBUInt32Array::~XDBUInt32Array()
{
}

void XDBUInt32Array::DoAssignContent(char*& cursor)
{
    // The width of 1 must be the same in every helper call of this class, since entry positions
    // and sizes are derived from it.
    AssignEntries(cursor, 1);
}

void XDBUInt32Array::DoExpandContent()
{
    ExpandEntries(1);
}

uint32_t XDBUInt32Array::DoCalcPackedContentSize() const
{
    return EntriesContentSize(1);
}

void XDBUInt32Array::DoPackContent(char*& cursor)
{
    PackEntries(cursor, 1);
}

void XDBUInt32Array::Add(uint32_t value)
{
    *InsertEntries(Count(), 1, 1) = value;
    MarkModified();
}

void XDBUInt32Array::AddInitializedValues(uint32_t n)
{
    // Count() is the insert position, so the returned pointer addresses the first of the n new
    // words and existing values stay in place.
    uint32_t* values = InsertEntries(Count(), n, 1);
    for (uint32_t i = 0; i < n; i++)
        values[i] = 0xFFFFFFFF;
    MarkModified();
}

void XDBUInt32Array::Put(uint32_t index, uint32_t value)
{
    // PutEntry's result gates the mark, so storing the value already there leaves the record
    // unmodified.
    if (PutEntry(index, &value, 1))
        MarkModified();
}

void XDBUInt32Array::Remove(uint32_t index)
{
    RemoveEntry(index, 1);
    MarkModified();
}

void XDBUInt32Array::RemoveAll()
{
    RemoveAllEntries();
    MarkModified();
}

bool XDBUInt32Array::Contains(uint32_t value) const
{
    uint32_t count = Count();
    for (uint32_t i = 0; i < count; i++) {
        if (Get(i) == value)
            return true;
    }
    return false;
}

// Order is ignored: {5, 7} against {7, 5} gives 0. With equal counts the result tells no
// direction: {1, 2} and {1, 3} give 1 whichever is the argument.
int XDBUInt32Array::CompareData(const XDBUInt32Array* other) const
{
    uint32_t count = Count();
    uint32_t otherCount = other->Count();
    if (count != otherCount)
        return count > otherCount ? 1 : -1;
    // Each value costs a linear scan of the other list, so the work grows with the square of the
    // count.
    for (uint32_t i = 0; i < count; i++) {
        if (!other->Contains(Get(i)))
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// XDBDualUInt32Array

XDBDualUInt32Array::XDBDualUInt32Array(XDBVariableRec* record)
    : XDBVariableRecStructure(record)
{
}

XDBDualUInt32Array::~XDBDualUInt32Array()
{
}

void XDBDualUInt32Array::DoAssignContent(char*& cursor)
{
    AssignEntries(cursor, 2);
}

void XDBDualUInt32Array::DoExpandContent()
{
    ExpandEntries(2);
}

uint32_t XDBDualUInt32Array::DoCalcPackedContentSize() const
{
    return EntriesContentSize(2);
}

void XDBDualUInt32Array::DoPackContent(char*& cursor)
{
    PackEntries(cursor, 2);
}

void XDBDualUInt32Array::Add(uint32_t a, uint32_t b)
{
    uint32_t* pair = InsertEntries(Count(), 1, 2);
    pair[0] = a;
    pair[1] = b;
    MarkModified();
}

void XDBDualUInt32Array::Put(uint32_t index, uint32_t a, uint32_t b)
{
    // Both words go through one PutEntry call, so a change in either marks the record once.
    const uint32_t pair[2] = {a, b};
    if (PutEntry(index, pair, 2))
        MarkModified();
}

void XDBDualUInt32Array::RemoveAll()
{
    RemoveAllEntries();
    MarkModified();
}

int XDBDualUInt32Array::CompareData(const XDBDualUInt32Array* other) const
{
    // Position matters here: the same pairs in another order compare as different.
    return CompareEntries(other, 2);
}

// ---------------------------------------------------------------------------
// XDBQuadUInt32Array

XDBQuadUInt32Array::XDBQuadUInt32Array(XDBVariableRec* record)
    : XDBVariableRecStructure(record)
{
}

XDBQuadUInt32Array::~XDBQuadUInt32Array()
{
}

void XDBQuadUInt32Array::DoAssignContent(char*& cursor)
{
    AssignEntries(cursor, 4);
}

void XDBQuadUInt32Array::DoExpandContent()
{
    ExpandEntries(4);
}

uint32_t XDBQuadUInt32Array::DoCalcPackedContentSize() const
{
    return EntriesContentSize(4);
}

void XDBQuadUInt32Array::DoPackContent(char*& cursor)
{
    PackEntries(cursor, 4);
}

void XDBQuadUInt32Array::Add(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // The four words are adjacent; entry 1, for example, fills content words 5 to 8.
    uint32_t* entry = InsertEntries(Count(), 1, 4);
    entry[0] = a;
    entry[1] = b;
    entry[2] = c;
    entry[3] = d;
    MarkModified();
}

void XDBQuadUInt32Array::Put(uint32_t index, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    const uint32_t entry[4] = {a, b, c, d};
    if (PutEntry(index, entry, 4))
        MarkModified();
}

void XDBQuadUInt32Array::RemoveAll()
{
    RemoveAllEntries();
    MarkModified();
}

int XDBQuadUInt32Array::CompareData(const XDBQuadUInt32Array* other) const
{
    return CompareEntries(other, 4);
}
