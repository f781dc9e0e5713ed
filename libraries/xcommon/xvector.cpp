/*
 * Keeps an array of untyped pointers in one resizable memory block; growing and shrinking go
 * through SetCapacity. Adding picks a position, by bisection when there is a compare function, and
 * hands over to Insert; removing by pointer first looks up the index with Find. Bisection depends
 * on the elements staying in compare order, so callers who use Append, Insert or Put on a sorted
 * vector have to keep that order themselves.
 */
#include "xvector.h"

#include <algorithm>
#include <vector>

namespace {
const uint32_t kSlot = sizeof(void*);
}

XVector::Iterator::Iterator(XVector const& vector)
    : m_vector(&vector), m_array(nullptr), m_next(0), m_count(0)
{
    m_array = vector.StartGetQuick(m_count);
}

XVector::Iterator::~Iterator()
{
    m_vector->EndGetQuick();
}

void* XVector::Iterator::Next()
{
    if (m_next >= m_count)
        return nullptr;
    // A slot cleared by Nullify also comes back as null, so null alone does not prove the end.
    return m_array[m_next++];
}

// A step of 0 becomes 1, since RoundToStep divides by it.
XVector::XVector(uint32_t step, XVectorCompareFunc compare)
    : m_block(nullptr), m_step(step ? step : 1), m_capacity(0), m_count(0), m_compare(compare)
{
}

XVector::XVector(XVector const& other)
    : m_block(XMemHandleCopy(other.m_block)), m_step(other.m_step), m_capacity(other.m_capacity),
      m_count(other.m_count), m_compare(other.m_compare)
{
}

XVector& XVector::operator=(XVector const& other)
{
    if (this != &other) {
        XMemHandle copy = XMemHandleCopy(other.m_block);
        XMemHandleFree(m_block);
        m_block = copy;
        m_capacity = other.m_capacity;
        m_count = other.m_count;
        m_compare = other.m_compare;
    }
    return *this;
}

XVector::~XVector()
{
    XMemHandleFree(m_block);
}

void XVector::RemoveAll()
{
    XMemHandleFree(m_block);
    m_block = nullptr;
    m_capacity = 0;
    m_count = 0;
}

XMemHandle XVector::DisownMem()
{
    XMemHandle h = m_block;
    m_block = nullptr;
    m_capacity = 0;
    return h;
}

void XVector::FromMem(XMemHandle handle, uint32_t bytes)
{
    if (handle != m_block)
        XMemHandleFree(m_block);
    m_block = handle;
    // Bytes that do not fill a whole slot are not counted. Capacity is then rounded up: 3 pointers
    // with step 4 give 4 slots.
    m_count = bytes / kSlot;
    m_capacity = m_count;
    SetCapacity(RoundToStep(m_count));
}

void XVector::ResizePutBuffer(uint32_t n, bool zeroAll)
{
    // Saved before SetCapacity overwrites it, as the slots from here on hold no pointers yet.
    uint32_t old = m_capacity;
    m_step = n ? n : 1;
    SetCapacity(n);
    m_count = n;
    void** a = Array();
    for (uint32_t i = zeroAll ? 0 : old; i < n; ++i)
        a[i] = nullptr;
}

void** XVector::StartGetQuick(uint32_t& count) const
{
    count = m_count;
    return Array();
}

void XVector::EndGetQuick() const
{
    XMemHandleUnlock(m_block);
}

uint32_t XVector::RoundToStep(uint32_t n) const
{
    // Rounds up to a multiple: 6 with step 4 gives 9 / 4 * 4 = 8, and 0 stays 0, which makes
    // SetCapacity free the block.
    return (n + m_step - 1) / m_step * m_step;
}

void XVector::SetCapacity(uint32_t capacity)
{
    if (capacity == 0) {
        XMemHandleFree(m_block);
        m_block = nullptr;
    } else if (m_block == nullptr) {
        m_block = XMemHandleNew(capacity * kSlot);
    } else if (capacity != m_capacity || XMemHandleSize(m_block) != capacity * kSlot) {
        // The size test also catches an adopted block whose byte size does not match its slot
        // count.
        XMemHandleResize(m_block, capacity * kSlot);
    }
    m_capacity = capacity;
}

// ---- adding ----------------------------------------------------------------

void XVector::Append(void* pointer)
{
    Insert(pointer, m_count);
}

void XVector::Insert(void* pointer, uint32_t index)
{
    if (m_count == m_capacity)
        SetCapacity(m_capacity + m_step);
    if (index > m_count)
        index = m_count;
    // Fetched only now, because SetCapacity may have created or resized the block.
    void** a = Array();
    XMemMove(a + index + 1, a + index, size_t(m_count - index) * kSlot);
    a[index] = pointer;
    ++m_count;
}

// Bisection may land on any of several equal keys, so the walk goes right past them: adding 5 to
// 3, 5, 5, 9 gives index 3 and keeps insertion order. On a miss the index is only a starting
// point, so it is moved right past smaller elements and then left past larger ones.
uint32_t XVector::SortedInsertIndex(void const* pointer) const
{
    uint32_t index = 0;
    void** a = Array();
    if (FindByKey(pointer, &index) != nullptr) {
        while (index < m_count && m_compare(pointer, a[index]) == 0)
            ++index;
        return index;
    }
    if (m_count == 0)
        return 0;
    while (index < m_count && m_compare(pointer, a[index]) >= 0)
        ++index;
    if (index < m_count)
        while (index > 0 && m_compare(pointer, a[index - 1]) < 0)
            --index;
    return index;
}

void XVector::Add(void* pointer)
{
    if (m_compare == nullptr)
        Append(pointer);
    else
        Insert(pointer, SortedInsertIndex(pointer));
}

// The caller's pointer is returned even if an equal element was already there; AddIfNotFound
// returns the stored one.
void* XVector::AddIfNotExist(void* pointer)
{
    uint32_t index;
    if (!Find(pointer, index))
        Add(pointer);
    return pointer;
}

void* XVector::AddIfNotFound(void* pointer)
{
    if (void* found = FindByKey(pointer))
        return found;
    Add(pointer);
    return pointer;
}

void XVector::AddOrReplace(void* pointer)
{
    uint32_t index = 0;
    if (FindByKey(pointer, &index) != nullptr)
        RemoveAt(index);
    Add(pointer);
}

// ---- finding ---------------------------------------------------------------

bool XVector::Find(void const* pointer, uint32_t& index) const
{
    if (m_compare != nullptr) {
        // FindByKey writes its index on a miss too; the probe keeps the caller's index unchanged
        // then.
        uint32_t probe = 0;
        bool found = FindByKey(pointer, &probe) != nullptr;
        if (found)
            index = probe;
        return found;
    }
    void** a = Array();
    for (uint32_t i = 0; i < m_count; ++i) {
        if (a[i] == pointer) {
            index = i;
            return true;
        }
    }
    return false;
}

bool XVector::Contains(void const* pointer) const
{
    uint32_t index;
    return Find(pointer, index);
}

void* XVector::FindByKey(void const* key, uint32_t* index) const
{
    if (m_compare == nullptr) {
        if (index)
            *index = 0;
        return nullptr;
    }
    return FindByKeyWith([this, key](void const* element) { return m_compare(key, element); }, index);
}

void* XVector::FindBy(void const* key, XVectorCompareFunc compare, uint32_t* index,
                      void const* excluded) const
{
    void** a = Array();
    for (uint32_t i = 0; i < m_count; ++i) {
        // With the default null for excluded, empty slots are skipped and never reach compare.
        if (a[i] != excluded && compare(a[i], key) == 0) {
            if (index)
                *index = i;
            return a[i];
        }
    }
    return nullptr;
}

bool XVector::ContainsDuplicates(void* excepted) const
{
    // Sorting a copy by address brings repeats side by side; keys play no part, and the vector's
    // own order is untouched.
    void** a = Array();
    std::vector<void*> sorted;
    sorted.reserve(m_count);
    for (uint32_t i = 0; i < m_count; ++i)
        if (a[i] != excepted)
            sorted.push_back(a[i]);
    std::sort(sorted.begin(), sorted.end(), std::less<void*>());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// ---- removing --------------------------------------------------------------

void XVector::RemoveAt(uint32_t index)
{
    // The index must be below the count, or the unsigned length wraps.
    void** a = Array();
    XMemMove(a + index, a + index + 1, size_t(m_count - index - 1) * kSlot);
    --m_count;
    // Shrinks once a full step is free: capacity 8, step 4 and count 4 give capacity 4. The first
    // test keeps the subtraction from wrapping.
    if (m_capacity >= m_step && m_count <= m_capacity - m_step)
        SetCapacity(m_count);
}

bool XVector::Remove(void const* pointer)
{
    uint32_t index;
    if (!Find(pointer, index))
        return false;
    RemoveAt(index);
    return true;
}

bool XVector::Nullify(void const* pointer)
{
    uint32_t index;
    if (!Find(pointer, index))
        return false;
    Array()[index] = nullptr;
    return true;
}

void XVector::RemoveAfterIndex(uint32_t index)
{
    if (index + 1 >= m_count)
        return;
    m_count = index + 1;
    SetCapacity(RoundToStep(m_count));
}

bool XVector::RemoveAfter(void const* pointer)
{
    uint32_t index;
    if (!Find(pointer, index))
        return false;
    RemoveAfterIndex(index);
    return true;
}

void XVector::RemoveRange(uint32_t from, uint32_t to)
{
    // The end is exclusive: 1 to 3 of four elements keeps the first and the last.
    if (from >= m_count)
        return;
    if (to > m_count)
        to = m_count;
    if (to <= from)
        return;
    void** a = Array();
    XMemMove(a + from, a + to, size_t(m_count - to) * kSlot);
    m_count -= to - from;
    SetCapacity(RoundToStep(m_count));
}
