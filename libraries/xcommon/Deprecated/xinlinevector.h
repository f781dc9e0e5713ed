// XInlineVector: an older growable array of fixed-size elements stored inline
// in one heap block (growing and shrinking by a step). Elements are copied in
// and out byte for byte; GetNth points into the block and stays valid until
// the vector changes. XOrderedInlineVector keeps its elements sorted by the
// subclass's Compare and finds them by binary search.
#pragma once

#include <cstddef>
#include <cstdint>

class XInlineVector
{
public:
    XInlineVector(uint32_t elementSize, uint32_t step);
    XInlineVector(XInlineVector const& other);
    XInlineVector& operator=(XInlineVector const& other);
    virtual ~XInlineVector();

    uint32_t Count() const { return m_Count; }
    uint32_t Capacity() const { return m_Capacity; }
    uint32_t ElementSize() const { return m_ElementSize; }

    // Copies the element in at the end; returns its index.
    uint32_t Add(void const* element);
    // Copies the element in at an index (appended at or beyond the count).
    void Insert(void const* element, uint32_t index);
    void PutNth(void const* element, uint32_t index);
    void* GetNth(uint32_t index) const;
    // Removes the element at an index; the block shrinks by a step once a
    // whole step is free.
    void Remove(uint32_t index);
    // Linear search comparing the bytes of each element.
    virtual bool Find(void const* element, uint32_t& index) const;
    // Negative, 0 or positive like strcmp: key against element.
    virtual int Compare(void const* key, void const* element) const = 0;
    void DeleteAll();
    // Adopts a block from XMalloc holding `bytes` bytes of elements.
    void FromMem(void* block, uint32_t bytes);

protected:
    char* At(uint32_t index) const { return m_Data + std::size_t(index) * m_ElementSize; }
    void SetCapacity(uint32_t capacity);

    char* m_Data;
    uint32_t m_ElementSize;
    uint32_t m_Step;
    uint32_t m_Capacity;
    uint32_t m_Count;
};

class XOrderedInlineVector : public XInlineVector
{
public:
    XOrderedInlineVector(uint32_t elementSize, uint32_t step);

    // Binary search with Compare; true with the index of an equal element.
    bool Find(void const* key, uint32_t& index) const override;
    int Compare(void const* key, void const* element) const override = 0;
    // Inserts in front of the first element that compares greater (after equal ones).
    virtual uint32_t Add(void const* element);
    // The equal element, or null; the optional index is its position.
    void* FindByKey(void const* key, uint32_t* index = nullptr) const;

private:
    // Bounds of the last search.
    mutable int64_t m_Low;
    mutable int64_t m_High;
    mutable int64_t m_Mid;
};
