// Keyed array blocks of a variable record: a vector of elements kept sorted
// by key (equal keys in insertion order), each element holding its key, a
// count and that many values (XDBMultiUInt32Array) or pairs
// (XDBMultiDualUInt32Array). The array owns its element objects; an
// element's words lie in the record's packed buffer while the record is
// packed and in storage of the element's own once it is expanded.
// Changing operations expand the record but do not mark it modified: their
// callers work on new records or mark the record themselves.
#pragma once

#include <cstdint>

#include "xdbvariablerec.h"
#include "xvector.h"

class XDBMultiUInt32ArrayElement {
public:
    // data: key, count, values; owned elements free it (XFree).
    XDBMultiUInt32ArrayElement(uint32_t* data, bool owned);
    virtual ~XDBMultiUInt32ArrayElement();

    XDBMultiUInt32ArrayElement(const XDBMultiUInt32ArrayElement&) = delete;
    XDBMultiUInt32ArrayElement& operator=(const XDBMultiUInt32ArrayElement&) = delete;

    uint32_t GetKey() const { return m_data[0]; }
    uint32_t Count() const { return m_data[1]; }
    uint32_t Get(uint32_t index) const { return m_data[2 + index]; }
    const uint32_t* GetValues() const { return m_data + 2; }

    // The element's words and whether it owns them (for its array).
    uint32_t* GetData() const { return m_data; }
    bool OwnsData() const { return m_owned; }
    // Points the element at other words; the old ones are not freed.
    void Adopt(uint32_t* data, bool owned);

private:
    uint32_t* m_data;
    bool m_owned;
};

class XDBMultiUInt32Array : public XVector, public XDBVariableRecStructure {
public:
    explicit XDBMultiUInt32Array(XDBVariableRec* record);
    ~XDBMultiUInt32Array() override;

    void DoAssignContent(char*& cursor) override;
    void DoExpandContent() override;
    uint32_t DoCalcPackedContentSize() const override;
    void DoPackContent(char*& cursor) override;

    XDBMultiUInt32ArrayElement* GetElement(uint32_t index) const
    {
        return static_cast<XDBMultiUInt32ArrayElement*>(Get(index));
    }
    // An element with the key, or null.
    XDBMultiUInt32ArrayElement* FindByIdx(uint32_t key) const;
    // Adds an element without values after any element of equal key.
    XDBMultiUInt32ArrayElement* AddElement(uint32_t key);
    // Appends a value to the element with the key, creating it when missing.
    void AddElementValue(uint32_t key, uint32_t value);
    // Removes and destroys an element with the key; nothing when missing.
    void DeleteElement(uint32_t key);
    void DeleteAll();

    // Element count, then element by element: key, value count, values.
    int CompareData(const XDBMultiUInt32Array* other) const;

    // Orders elements by key, ascending, unsigned.
    static int Compare(const void* a, const void* b);

private:
    void DropElements();
};

class XDBMultiDualUInt32ArrayElement {
public:
    // data: key, pair count, pairs; owned elements free it (XFree).
    XDBMultiDualUInt32ArrayElement(uint32_t* data, bool owned);
    virtual ~XDBMultiDualUInt32ArrayElement();

    XDBMultiDualUInt32ArrayElement(const XDBMultiDualUInt32ArrayElement&) = delete;
    XDBMultiDualUInt32ArrayElement& operator=(const XDBMultiDualUInt32ArrayElement&) = delete;

    uint32_t GetKey() const { return m_data[0]; }
    uint32_t Count() const { return m_data[1]; }
    uint32_t GetA(uint32_t index) const { return m_data[2 + 2 * index]; }
    uint32_t GetB(uint32_t index) const { return m_data[3 + 2 * index]; }
    const uint32_t* GetPairs() const { return m_data + 2; }

    uint32_t* GetData() const { return m_data; }
    bool OwnsData() const { return m_owned; }
    void Adopt(uint32_t* data, bool owned);

private:
    uint32_t* m_data;
    bool m_owned;
};

class XDBMultiDualUInt32Array : public XVector, public XDBVariableRecStructure {
public:
    explicit XDBMultiDualUInt32Array(XDBVariableRec* record);
    ~XDBMultiDualUInt32Array() override;

    void DoAssignContent(char*& cursor) override;
    void DoExpandContent() override;
    uint32_t DoCalcPackedContentSize() const override;
    void DoPackContent(char*& cursor) override;

    XDBMultiDualUInt32ArrayElement* GetElement(uint32_t index) const
    {
        return static_cast<XDBMultiDualUInt32ArrayElement*>(Get(index));
    }
    XDBMultiDualUInt32ArrayElement* FindByIdx(uint32_t key) const;
    XDBMultiDualUInt32ArrayElement* AddElement(uint32_t key);
    // Appends a pair to the element with the key, creating it when missing.
    void AddElementValues(uint32_t key, uint32_t a, uint32_t b);
    // Inserts a pair before the pair at position (at most the pair count,
    // which appends), creating the element when missing.
    void InsertElementValues(uint32_t key, uint32_t position, uint32_t a, uint32_t b);
    // The pair count of the element with the key; 0 when missing.
    uint32_t GetElementValueCount(uint32_t key) const;
    void DeleteElement(uint32_t key);
    void DeleteAll();

    // Element count, then element by element: key, pair count, pairs.
    int CompareData(const XDBMultiDualUInt32Array* other) const;

    static int Compare(const void* a, const void* b);

private:
    void DropElements();
};
