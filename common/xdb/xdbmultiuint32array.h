// Keyed array blocks of a variable record: a vector of elements kept sorted
// by key (equal keys in insertion order), each element holding its key, a
// count and that many values (XDBMultiUInt32Array) or pairs
// (XDBMultiDualUInt32Array). The array owns its element objects; an
// element's words lie in the record's packed buffer while the record is
// packed and in storage of the element's own once it is expanded.
// Changing operations expand the record but do not mark it modified: their
// callers work on new records or mark the record themselves.
// Both kinds share XDBKeyedUInt32Array and XDBKeyedUInt32Element, which
// differ between them only in the number of words per value (1 or 2).
#pragma once

#include <cstdint>

#include "xdbvariablerec.h"
#include "xvector.h"

// One element: the words key, count, then count values of one or two words.
class XDBKeyedUInt32Element {
public:
    // Owned words are freed with the element (XFree).
    XDBKeyedUInt32Element(uint32_t* data, bool owned);
    virtual ~XDBKeyedUInt32Element();

    XDBKeyedUInt32Element(const XDBKeyedUInt32Element&) = delete;
    XDBKeyedUInt32Element& operator=(const XDBKeyedUInt32Element&) = delete;

    uint32_t GetKey() const { return m_data[0]; }
    uint32_t Count() const { return m_data[1]; }

    // The element's words and whether it owns them (for its array).
    uint32_t* GetData() const { return m_data; }
    bool OwnsData() const { return m_owned; }
    // Points the element at other words; the old ones are not freed.
    void Adopt(uint32_t* data, bool owned);

private:
    uint32_t* m_data;
    bool m_owned;
};

// The block shared by the two keyed arrays. Elements are stored in the
// vector as XDBKeyedUInt32Element pointers.
class XDBKeyedUInt32Array : public XVector, public XDBVariableRecStructure {
public:
    ~XDBKeyedUInt32Array() override;

    void DoAssignContent(char*& cursor) override;
    void DoExpandContent() override;
    uint32_t DoCalcPackedContentSize() const override;
    void DoPackContent(char*& cursor) override;

    // Removes and destroys an element with the key; nothing when missing.
    void DeleteElement(uint32_t key);
    void DeleteAll();

    // Orders elements by key, ascending, unsigned.
    static int Compare(const void* a, const void* b);

protected:
    // unitWords: words per value, 1 or 2.
    XDBKeyedUInt32Array(XDBVariableRec* record, uint32_t unitWords);

    // A new element object of the array's kind over the words.
    virtual XDBKeyedUInt32Element* NewElement(uint32_t* data, bool owned) const = 0;

    XDBKeyedUInt32Element* KeyedElement(uint32_t index) const
    {
        return static_cast<XDBKeyedUInt32Element*>(Get(index));
    }
    // An element with the key, or null.
    XDBKeyedUInt32Element* FindElement(uint32_t key) const;
    // Expands the record and adds an element without values after any
    // element of equal key.
    XDBKeyedUInt32Element* AddKeyedElement(uint32_t key);
    // Expands the record and makes room for one value before the value at
    // position (at most the count, which appends) of the element with the
    // key, creating the element when missing; returns the value's words.
    uint32_t* InsertValue(uint32_t key, uint32_t position);
    // Element count, then element by element: key, value count, values.
    int CompareElements(const XDBKeyedUInt32Array* other) const;

private:
    void DropElements();
    uint32_t KeyAt(uint32_t index) const { return KeyedElement(index)->GetKey(); }
    // Adds the element where Add would, appending without a search when it
    // sorts last.
    void AddInOrder(XDBKeyedUInt32Element* element);

    uint32_t m_unitWords;
};

class XDBMultiUInt32ArrayElement : public XDBKeyedUInt32Element {
public:
    using XDBKeyedUInt32Element::XDBKeyedUInt32Element;

    uint32_t Get(uint32_t index) const { return GetData()[2 + index]; }
    const uint32_t* GetValues() const { return GetData() + 2; }
};

class XDBMultiUInt32Array : public XDBKeyedUInt32Array {
public:
    explicit XDBMultiUInt32Array(XDBVariableRec* record);

    XDBMultiUInt32ArrayElement* GetElement(uint32_t index) const
    {
        return static_cast<XDBMultiUInt32ArrayElement*>(KeyedElement(index));
    }
    // An element with the key, or null.
    XDBMultiUInt32ArrayElement* FindByIdx(uint32_t key) const
    {
        return static_cast<XDBMultiUInt32ArrayElement*>(FindElement(key));
    }
    // Adds an element without values after any element of equal key.
    XDBMultiUInt32ArrayElement* AddElement(uint32_t key)
    {
        return static_cast<XDBMultiUInt32ArrayElement*>(AddKeyedElement(key));
    }
    // Appends a value to the element with the key, creating it when missing.
    void AddElementValue(uint32_t key, uint32_t value);

    // Element count, then element by element: key, value count, values.
    int CompareData(const XDBMultiUInt32Array* other) const { return CompareElements(other); }

protected:
    XDBKeyedUInt32Element* NewElement(uint32_t* data, bool owned) const override;
};

class XDBMultiDualUInt32ArrayElement : public XDBKeyedUInt32Element {
public:
    using XDBKeyedUInt32Element::XDBKeyedUInt32Element;

    uint32_t GetA(uint32_t index) const { return GetData()[2 + 2 * index]; }
    uint32_t GetB(uint32_t index) const { return GetData()[3 + 2 * index]; }
    const uint32_t* GetPairs() const { return GetData() + 2; }
};

class XDBMultiDualUInt32Array : public XDBKeyedUInt32Array {
public:
    explicit XDBMultiDualUInt32Array(XDBVariableRec* record);

    XDBMultiDualUInt32ArrayElement* GetElement(uint32_t index) const
    {
        return static_cast<XDBMultiDualUInt32ArrayElement*>(KeyedElement(index));
    }
    XDBMultiDualUInt32ArrayElement* FindByIdx(uint32_t key) const
    {
        return static_cast<XDBMultiDualUInt32ArrayElement*>(FindElement(key));
    }
    XDBMultiDualUInt32ArrayElement* AddElement(uint32_t key)
    {
        return static_cast<XDBMultiDualUInt32ArrayElement*>(AddKeyedElement(key));
    }
    // Appends a pair to the element with the key, creating it when missing.
    void AddElementValues(uint32_t key, uint32_t a, uint32_t b);
    // Inserts a pair before the pair at position (at most the pair count,
    // which appends), creating the element when missing.
    void InsertElementValues(uint32_t key, uint32_t position, uint32_t a, uint32_t b);
    // The pair count of the element with the key; 0 when missing.
    uint32_t GetElementValueCount(uint32_t key) const;

    // Element count, then element by element: key, pair count, pairs.
    int CompareData(const XDBMultiDualUInt32Array* other) const { return CompareElements(other); }

protected:
    XDBKeyedUInt32Element* NewElement(uint32_t* data, bool owned) const override;
};
