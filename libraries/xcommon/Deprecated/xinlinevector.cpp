/*
 * Keeps fixed-size elements packed in one heap block and moves them as raw bytes, so no
 * constructors or destructors run for them. Insertion and removal shift the tail and let
 * SetCapacity resize the block by one step. The count never exceeds the capacity, and an empty
 * capacity goes with a null block. The ordered variant places elements by binary search with the
 * subclass's Compare, and its lookups rely on that order.
 */
#include "xinlinevector.h"

#include <cstring>

#include "xmemory.h"

// A size or step of 0 becomes 1: FromMem divides by the size, and growing by a step of 0 would
// never make room.
XInlineVector::XInlineVector(uint32_t elementSize, uint32_t step)
    : m_Data(nullptr), m_ElementSize(elementSize ? elementSize : 1), m_Step(step ? step : 1), m_Capacity(0),
      m_Count(0)
{
}

XInlineVector::XInlineVector(XInlineVector const& other)
    : m_Data(nullptr), m_ElementSize(other.m_ElementSize), m_Step(other.m_Step), m_Capacity(0), m_Count(0)
{
    *this = other;
}

XInlineVector& XInlineVector::operator=(XInlineVector const& other)
{
    if (&other == this)
        return *this;
    // The copy takes over the capacity, spare room included, but just the elements in use are
    // copied.
    size_t bytes = size_t(other.m_Capacity) * other.m_ElementSize;
    char* data = bytes ? static_cast<char*>(XMalloc(bytes)) : nullptr;
    if (bytes)
        std::memcpy(data, other.m_Data, size_t(other.m_Count) * other.m_ElementSize);
    // The old block goes after the new one is filled.
    XFree(m_Data);
    m_Data = data;
    m_ElementSize = other.m_ElementSize;
    m_Step = other.m_Step;
    m_Capacity = other.m_Capacity;
    m_Count = other.m_Count;
    return *this;
}

XInlineVector::~XInlineVector()
{
    XFree(m_Data);
}

void XInlineVector::SetCapacity(uint32_t capacity)
{
    if (capacity == 0) {
        XFree(m_Data);
        m_Data = nullptr;
    } else {
        m_Data = static_cast<char*>(XRealloc(m_Data, size_t(capacity) * m_ElementSize));
    }
    m_Capacity = capacity;
}

uint32_t XInlineVector::Add(void const* element)
{
    Insert(element, m_Count);
    return m_Count - 1;
}

void XInlineVector::Insert(void const* element, uint32_t index)
{
    if (index > m_Count)
        index = m_Count;
    // Growing may move the block, so it comes before the At calls that compute addresses in it.
    if (m_Count == m_Capacity)
        SetCapacity(m_Capacity + m_Step);
    // Source and destination overlap, hence memmove. When appending, the length is 0.
    std::memmove(At(index + 1), At(index), size_t(m_Count - index) * m_ElementSize);
    std::memcpy(At(index), element, m_ElementSize);
    ++m_Count;
}

void XInlineVector::PutNth(void const* element, uint32_t index)
{
    // Overwrites in place without changing the count, so index must be below Count().
    std::memcpy(At(index), element, m_ElementSize);
}

void* XInlineVector::GetNth(uint32_t index) const
{
    return At(index);
}

void XInlineVector::Remove(uint32_t index)
{
    if (index >= m_Count)
        return;
    std::memmove(At(index), At(index + 1), size_t(m_Count - index - 1) * m_ElementSize);
    --m_Count;
    // With step 2 and capacity 6, dropping to 4 elements shrinks the block to 4. The test also
    // ensures that the smaller capacity still holds the remaining elements.
    if (m_Capacity - m_Count >= m_Step)
        SetCapacity(m_Capacity - m_Step);
}

bool XInlineVector::Find(void const* element, uint32_t& index) const
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        // Compares all bytes of the element, padding included. index stays unchanged when nothing
        // matches.
        if (std::memcmp(At(i), element, m_ElementSize) == 0) {
            index = i;
            return true;
        }
    }
    return false;
}

void XInlineVector::DeleteAll()
{
    SetCapacity(0);
    m_Count = 0;
}

void XInlineVector::FromMem(void* block, uint32_t bytes)
{
    XFree(m_Data);
    m_Data = static_cast<char*>(block);
    // A trailing partial element is not counted: 20 bytes of 8-byte elements give 2.
    m_Count = m_Capacity = bytes / m_ElementSize;
    if (!m_Data)
        m_Count = m_Capacity = 0;
}

XOrderedInlineVector::XOrderedInlineVector(uint32_t elementSize, uint32_t step)
    : XInlineVector(elementSize, step), m_Low(0), m_High(-1), m_Mid(0)
{
}

bool XOrderedInlineVector::Find(void const* key, uint32_t& index) const
{
    m_Low = 0;
    // Signed 64-bit bounds let this be -1 for an empty vector, so the loop is skipped. It also
    // drops to -1 when the key sorts before element 0.
    m_High = int64_t(m_Count) - 1;
    m_Mid = 0;
    while (m_Low <= m_High) {
        m_Mid = (m_Low + m_High) / 2;
        int c = Compare(key, At(uint32_t(m_Mid)));
        if (c == 0) {
            // Among equal elements this is whichever the halving meets first, not necessarily the
            // first in order.
            index = uint32_t(m_Mid);
            return true;
        }
        if (c < 0)
            m_High = m_Mid - 1;
        else
            m_Low = m_Mid + 1;
    }
    return false;
}

uint32_t XOrderedInlineVector::Add(void const* element)
{
    // First element greater than the new one: a binary search for the
    // upper bound keeps equal elements in insertion order.
    uint32_t low = 0, high = m_Count;
    // Adding 3 to keys 1 3 5: mid 1 compares equal, so low becomes 2; mid 2 holds 5, so high
    // becomes 2, and the new 3 goes in at index 2.
    while (low < high) {
        uint32_t mid = low + (high - low) / 2;
        if (Compare(element, At(mid)) < 0)
            high = mid;
        else
            low = mid + 1;
    }
    Insert(element, low);
    return low;
}

void* XOrderedInlineVector::FindByKey(void const* key, uint32_t* index) const
{
    uint32_t i;
    if (!Find(key, i))
        return nullptr;
    if (index)
        *index = i;
    return At(i);
}
