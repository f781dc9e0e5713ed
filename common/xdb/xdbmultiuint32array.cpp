#include "xdbmultiuint32array.h"

#include <cstring>

#include "xmemory.h"

namespace {

// Both element kinds hold key, count and count units of 1 (values) or 2
// (pairs) words.
const uint32_t kValueWords = 1;
const uint32_t kPairWords = 2;

uint32_t ElementWords(const uint32_t* data, uint32_t unit)
{
    return 2 + data[1] * unit;
}

uint32_t* NewElementData(uint32_t key)
{
    uint32_t* data = static_cast<uint32_t*>(XMalloc(2 * sizeof(uint32_t)));
    data[0] = key;
    data[1] = 0;
    return data;
}

// Grows owned element data by one unit at position; returns the new unit.
uint32_t* InsertUnit(uint32_t*& data, uint32_t unit, uint32_t position)
{
    uint32_t count = data[1];
    if (position > count)
        position = count;
    data = static_cast<uint32_t*>(XRealloc(data, (ElementWords(data, unit) + unit) * sizeof(uint32_t)));
    uint32_t* at = data + 2 + position * unit;
    std::memmove(at + unit, at, (count - position) * unit * sizeof(uint32_t));
    data[1] = count + 1;
    return at;
}

int CompareKeys(uint32_t a, uint32_t b)
{
    if (a < b)
        return -1;
    return a > b ? 1 : 0;
}

template <class Element>
int CompareElements(const XVector& a, const XVector& b, uint32_t unit)
{
    if (a.Count() != b.Count())
        return a.Count() > b.Count() ? 1 : -1;
    for (uint32_t i = 0; i < a.Count(); i++) {
        const Element* ea = static_cast<const Element*>(a.Get(i));
        const Element* eb = static_cast<const Element*>(b.Get(i));
        int c = CompareKeys(ea->GetKey(), eb->GetKey());
        if (c == 0)
            c = CompareKeys(ea->Count(), eb->Count());
        if (c == 0 && ea->Count() != 0) {
            c = std::memcmp(ea->GetData() + 2, eb->GetData() + 2, ea->Count() * unit * sizeof(uint32_t));
            c = c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (c != 0)
            return c;
    }
    return 0;
}

template <class Element>
uint32_t ElementsContentSize(const XVector& elements, uint32_t unit)
{
    uint32_t size = 4;
    for (uint32_t i = 0; i < elements.Count(); i++)
        size += ElementWords(static_cast<const Element*>(elements.Get(i))->GetData(), unit) * 4;
    return size;
}

template <class Element>
void ExpandElements(const XVector& elements, uint32_t unit)
{
    for (uint32_t i = 0; i < elements.Count(); i++) {
        Element* element = static_cast<Element*>(elements.Get(i));
        if (element->OwnsData())
            continue;
        uint32_t bytes = ElementWords(element->GetData(), unit) * sizeof(uint32_t);
        uint32_t* copy = static_cast<uint32_t*>(XMalloc(bytes));
        std::memcpy(copy, element->GetData(), bytes);
        element->Adopt(copy, true);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Elements

XDBMultiUInt32ArrayElement::XDBMultiUInt32ArrayElement(uint32_t* data, bool owned)
    : m_data(data), m_owned(owned)
{
}

XDBMultiUInt32ArrayElement::~XDBMultiUInt32ArrayElement()
{
    if (m_owned)
        XFree(m_data);
}

void XDBMultiUInt32ArrayElement::Adopt(uint32_t* data, bool owned)
{
    m_data = data;
    m_owned = owned;
}

XDBMultiDualUInt32ArrayElement::XDBMultiDualUInt32ArrayElement(uint32_t* data, bool owned)
    : m_data(data), m_owned(owned)
{
}

XDBMultiDualUInt32ArrayElement::~XDBMultiDualUInt32ArrayElement()
{
    if (m_owned)
        XFree(m_data);
}

void XDBMultiDualUInt32ArrayElement::Adopt(uint32_t* data, bool owned)
{
    m_data = data;
    m_owned = owned;
}

// ---------------------------------------------------------------------------
// XDBMultiUInt32Array

XDBMultiUInt32Array::XDBMultiUInt32Array(XDBVariableRec* record)
    : XVector(5, Compare), XDBVariableRecStructure(record)
{
}

XDBMultiUInt32Array::~XDBMultiUInt32Array()
{
    DropElements();
}

void XDBMultiUInt32Array::DropElements()
{
    for (uint32_t i = 0; i < Count(); i++)
        delete GetElement(i);
    RemoveAll();
}

int XDBMultiUInt32Array::Compare(const void* a, const void* b)
{
    return CompareKeys(static_cast<const XDBMultiUInt32ArrayElement*>(a)->GetKey(),
                       static_cast<const XDBMultiUInt32ArrayElement*>(b)->GetKey());
}

void XDBMultiUInt32Array::DoAssignContent(char*& cursor)
{
    DropElements();
    const char* limit = ContentLimit();
    uint32_t elements = TakeWord(cursor, limit);
    for (uint32_t i = 0; i < elements; i++) {
        char* start = cursor;
        TakeWord(cursor, limit);
        uint32_t count = TakeWord(cursor, limit);
        TakeWords(cursor, limit, static_cast<uint64_t>(count) * kValueWords);
        Add(new XDBMultiUInt32ArrayElement(reinterpret_cast<uint32_t*>(start), false));
    }
}

void XDBMultiUInt32Array::DoExpandContent()
{
    ExpandElements<XDBMultiUInt32ArrayElement>(*this, kValueWords);
    m_content = nullptr;
}

uint32_t XDBMultiUInt32Array::DoCalcPackedContentSize() const
{
    return ElementsContentSize<XDBMultiUInt32ArrayElement>(*this, kValueWords);
}

void XDBMultiUInt32Array::DoPackContent(char*& cursor)
{
    uint32_t elements = Count();
    std::memcpy(cursor, &elements, sizeof elements);
    SwapWordsIf(cursor, 1);
    cursor += 4;
    for (uint32_t i = 0; i < elements; i++) {
        XDBMultiUInt32ArrayElement* element = GetElement(i);
        uint32_t words = ElementWords(element->GetData(), kValueWords);
        uint32_t* old = element->GetData();
        bool owned = element->OwnsData();
        std::memcpy(cursor, old, words * sizeof(uint32_t));
        element->Adopt(reinterpret_cast<uint32_t*>(cursor), false);
        if (owned)
            XFree(old);
        SwapWordsIf(cursor, words);
        cursor += words * sizeof(uint32_t);
    }
}

XDBMultiUInt32ArrayElement* XDBMultiUInt32Array::FindByIdx(uint32_t key) const
{
    uint32_t words[2] = {key, 0};
    XDBMultiUInt32ArrayElement probe(words, false);
    return static_cast<XDBMultiUInt32ArrayElement*>(FindByKey(&probe));
}

XDBMultiUInt32ArrayElement* XDBMultiUInt32Array::AddElement(uint32_t key)
{
    ExpandData();
    XDBMultiUInt32ArrayElement* element = new XDBMultiUInt32ArrayElement(NewElementData(key), true);
    Add(element);
    return element;
}

void XDBMultiUInt32Array::AddElementValue(uint32_t key, uint32_t value)
{
    ExpandData();
    XDBMultiUInt32ArrayElement* element = FindByIdx(key);
    if (element == nullptr)
        element = AddElement(key);
    uint32_t* data = element->GetData();
    *InsertUnit(data, kValueWords, data[1]) = value;
    element->Adopt(data, true);
}

void XDBMultiUInt32Array::DeleteElement(uint32_t key)
{
    ExpandData();
    uint32_t words[2] = {key, 0};
    XDBMultiUInt32ArrayElement probe(words, false);
    uint32_t index = 0;
    void* found = FindByKey(&probe, &index);
    if (found == nullptr)
        return;
    Remove(index);
    delete static_cast<XDBMultiUInt32ArrayElement*>(found);
}

void XDBMultiUInt32Array::DeleteAll()
{
    ExpandData();
    DropElements();
}

int XDBMultiUInt32Array::CompareData(const XDBMultiUInt32Array* other) const
{
    return CompareElements<XDBMultiUInt32ArrayElement>(*this, *other, kValueWords);
}

// ---------------------------------------------------------------------------
// XDBMultiDualUInt32Array

XDBMultiDualUInt32Array::XDBMultiDualUInt32Array(XDBVariableRec* record)
    : XVector(5, Compare), XDBVariableRecStructure(record)
{
}

XDBMultiDualUInt32Array::~XDBMultiDualUInt32Array()
{
    DropElements();
}

void XDBMultiDualUInt32Array::DropElements()
{
    for (uint32_t i = 0; i < Count(); i++)
        delete GetElement(i);
    RemoveAll();
}

int XDBMultiDualUInt32Array::Compare(const void* a, const void* b)
{
    return CompareKeys(static_cast<const XDBMultiDualUInt32ArrayElement*>(a)->GetKey(),
                       static_cast<const XDBMultiDualUInt32ArrayElement*>(b)->GetKey());
}

void XDBMultiDualUInt32Array::DoAssignContent(char*& cursor)
{
    DropElements();
    const char* limit = ContentLimit();
    uint32_t elements = TakeWord(cursor, limit);
    for (uint32_t i = 0; i < elements; i++) {
        char* start = cursor;
        TakeWord(cursor, limit);
        uint32_t count = TakeWord(cursor, limit);
        TakeWords(cursor, limit, static_cast<uint64_t>(count) * kPairWords);
        Add(new XDBMultiDualUInt32ArrayElement(reinterpret_cast<uint32_t*>(start), false));
    }
}

void XDBMultiDualUInt32Array::DoExpandContent()
{
    ExpandElements<XDBMultiDualUInt32ArrayElement>(*this, kPairWords);
    m_content = nullptr;
}

uint32_t XDBMultiDualUInt32Array::DoCalcPackedContentSize() const
{
    return ElementsContentSize<XDBMultiDualUInt32ArrayElement>(*this, kPairWords);
}

void XDBMultiDualUInt32Array::DoPackContent(char*& cursor)
{
    uint32_t elements = Count();
    std::memcpy(cursor, &elements, sizeof elements);
    SwapWordsIf(cursor, 1);
    cursor += 4;
    for (uint32_t i = 0; i < elements; i++) {
        XDBMultiDualUInt32ArrayElement* element = GetElement(i);
        uint32_t words = ElementWords(element->GetData(), kPairWords);
        uint32_t* old = element->GetData();
        bool owned = element->OwnsData();
        std::memcpy(cursor, old, words * sizeof(uint32_t));
        element->Adopt(reinterpret_cast<uint32_t*>(cursor), false);
        if (owned)
            XFree(old);
        SwapWordsIf(cursor, words);
        cursor += words * sizeof(uint32_t);
    }
}

XDBMultiDualUInt32ArrayElement* XDBMultiDualUInt32Array::FindByIdx(uint32_t key) const
{
    uint32_t words[2] = {key, 0};
    XDBMultiDualUInt32ArrayElement probe(words, false);
    return static_cast<XDBMultiDualUInt32ArrayElement*>(FindByKey(&probe));
}

XDBMultiDualUInt32ArrayElement* XDBMultiDualUInt32Array::AddElement(uint32_t key)
{
    ExpandData();
    XDBMultiDualUInt32ArrayElement* element = new XDBMultiDualUInt32ArrayElement(NewElementData(key), true);
    Add(element);
    return element;
}

void XDBMultiDualUInt32Array::AddElementValues(uint32_t key, uint32_t a, uint32_t b)
{
    ExpandData();
    XDBMultiDualUInt32ArrayElement* element = FindByIdx(key);
    InsertElementValues(key, element != nullptr ? element->Count() : 0, a, b);
}

void XDBMultiDualUInt32Array::InsertElementValues(uint32_t key, uint32_t position, uint32_t a, uint32_t b)
{
    ExpandData();
    XDBMultiDualUInt32ArrayElement* element = FindByIdx(key);
    if (element == nullptr)
        element = AddElement(key);
    uint32_t* data = element->GetData();
    uint32_t* pair = InsertUnit(data, kPairWords, position);
    pair[0] = a;
    pair[1] = b;
    element->Adopt(data, true);
}

uint32_t XDBMultiDualUInt32Array::GetElementValueCount(uint32_t key) const
{
    XDBMultiDualUInt32ArrayElement* element = FindByIdx(key);
    return element != nullptr ? element->Count() : 0;
}

void XDBMultiDualUInt32Array::DeleteElement(uint32_t key)
{
    ExpandData();
    uint32_t words[2] = {key, 0};
    XDBMultiDualUInt32ArrayElement probe(words, false);
    uint32_t index = 0;
    void* found = FindByKey(&probe, &index);
    if (found == nullptr)
        return;
    Remove(index);
    delete static_cast<XDBMultiDualUInt32ArrayElement*>(found);
}

void XDBMultiDualUInt32Array::DeleteAll()
{
    ExpandData();
    DropElements();
}

int XDBMultiDualUInt32Array::CompareData(const XDBMultiDualUInt32Array* other) const
{
    return CompareElements<XDBMultiDualUInt32ArrayElement>(*this, *other, kPairWords);
}
