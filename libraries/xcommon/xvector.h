// XVector: the system's growable array of untyped pointers. Given a compare
// function it keeps itself sorted on every Add (equal keys in insertion
// order) and finds by binary search; without one it is a plain list in
// insertion order searched by pointer identity.
// The vector never owns what it points to: owners delete their elements
// (for strings, XString::DeleteArray) before emptying or destroying it.
// Capacity grows linearly by the growth step. Indexes are not checked.
#pragma once

#include <cstdint>
#include <type_traits>

#include "xbisect.h"
#include "xmemory.h"

// Returns negative, 0 or positive like strcmp. Add and FindByKey call it as
// compare(key, element); FindBy calls it as compare(element, key).
typedef int (*XVectorCompareFunc)(void const*, void const*);

class XVector {
public:
    // Walks the elements in index order, then returns null. The vector must
    // not change while an iterator is alive.
    class Iterator {
    public:
        explicit Iterator(XVector const& vector);
        ~Iterator();
        Iterator(Iterator const&) = delete;
        Iterator& operator=(Iterator const&) = delete;
        void* Next();

    private:
        XVector const* m_vector;
        void** m_array;
        uint32_t m_next;
        uint32_t m_count;
    };

    explicit XVector(uint32_t step = 10, XVectorCompareFunc compare = nullptr);
    XVector(XVector const& other);
    // Copies the other's array, capacity, count and compare function; keeps
    // this vector's own growth step.
    XVector& operator=(XVector const& other);
    virtual ~XVector();

    uint32_t Count() const { return m_count; }
    uint32_t GetCount() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    uint32_t GrowthStep() const { return m_step; }
    XVectorCompareFunc CompareFunc() const { return m_compare; }

    void RemoveAll();
    // Forgets the array without freeing it and hands it to the caller (null
    // when there was none); the count is left as it was.
    XMemHandle DisownMem();
    // Adopts the handle (which the vector then owns) holding bytes bytes of
    // pointers.
    void FromMem(XMemHandle handle, uint32_t bytes);
    // Sets growth step, capacity and count to n; zeroAll nulls every slot,
    // otherwise only the slots beyond the old capacity.
    void ResizePutBuffer(uint32_t n, bool zeroAll);

    void* Get(uint32_t index) const { return Array()[index]; }
    void Put(void* pointer, uint32_t index) { Array()[index] = pointer; }
    // The array (null when there is none) and the count; EndGetQuick follows.
    void** StartGetQuick(uint32_t& count) const;
    void EndGetQuick() const;

    void Append(void* pointer);
    void Insert(void* pointer, uint32_t index);
    void Add(void* pointer);
    void* AddIfNotExist(void* pointer);
    void* AddIfNotFound(void* pointer);
    void AddOrReplace(void* pointer);

    bool Find(void const* pointer, uint32_t& index) const;
    bool Contains(void const* pointer) const;
    void* FindByKey(void const* key, uint32_t* index = nullptr) const;
    // FindByKey's bisection with a compare of the caller's, which the
    // compiler can inline: compare(element) orders the key against the
    // element as the vector's compare would. Returns the element found or
    // null, and sets index as FindByKey does.
    template <class Compare>
    void* FindByKeyWith(Compare compare, uint32_t* index = nullptr) const
    {
        uint32_t current = 0;
        bool found = false;
        void** a = nullptr;
        if (m_count != 0) {
            a = Array();
            uint32_t low = 0;
            uint32_t high = m_count - 1;
            found = XBisect(low, high, current, [&](uint32_t position, int& c) {
                c = compare(a[position]);
                return true;
            });
        }
        if (index)
            *index = current;
        return found ? a[current] : nullptr;
    }
    void* FindBy(void const* key, XVectorCompareFunc compare, uint32_t* index = nullptr,
                 void const* excluded = nullptr) const;
    bool ContainsDuplicates(void* excepted) const;

    // Index forms are templates so that a literal 0 means the index 0 and
    // not a null pointer.
    template <typename T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
    void Remove(T index) { RemoveAt(static_cast<uint32_t>(index)); }
    bool Remove(void const* pointer);
    bool Nullify(void const* pointer);
    template <typename T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
    void RemoveAfter(T index) { RemoveAfterIndex(static_cast<uint32_t>(index)); }
    bool RemoveAfter(void const* pointer);
    void RemoveRange(uint32_t from, uint32_t to);

private:
    void** Array() const { return static_cast<void**>(XMemHandleLock(m_block)); }
    void RemoveAt(uint32_t index);
    void RemoveAfterIndex(uint32_t index);
    void SetCapacity(uint32_t capacity);
    uint32_t RoundToStep(uint32_t n) const;
    uint32_t SortedInsertIndex(void const* pointer) const;

    XMemHandle m_block;
    uint32_t m_step;
    uint32_t m_capacity;
    uint32_t m_count;
    XVectorCompareFunc m_compare;
};
