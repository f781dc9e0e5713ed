/*
 * Keeps lists of values under numeric keys, sorted by key, inside a variable record. After
 * reading, the elements point straight into the record's packed content. Methods that change the
 * array call ExpandData first, and DoExpandContent gives each element its own heap block.
 * DoPackContent writes the blocks back in key order and lets the elements point into the packed
 * buffer again. The two derived arrays differ in the width of a value, one word or a pair, and in
 * the class of element they create.
 */
#include "xdbmultiuint32array.h"

#include <cstring>

#include "xmemory.h"

namespace {

const uint32_t kValueWords = 1;
const uint32_t kPairWords = 2;

// The words of an element: key, count, count values of unit words each.
uint32_t ElementWords(const uint32_t* data, uint32_t unit)
{
    // Three pairs take 2 + 3 * 2 = 8 words.
    return 2 + data[1] * unit;
}

int CompareKeys(uint32_t a, uint32_t b)
{
    // Compared rather than subtracted, because the difference of two unsigned keys can wrap or
    // exceed an int.
    if (a < b)
        return -1;
    return a > b ? 1 : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Elements

XDBKeyedUInt32Element::XDBKeyedUInt32Element(uint32_t* data, bool owned) : m_data(data), m_owned(owned)
{
}

XDBKeyedUInt32Element::~XDBKeyedUInt32Element()
{
    // A pointer that is not owned leads into packed content or to a caller's array and must not be
    // freed here.
    if (m_owned)
        XFree(m_data);
}

// Does not free the previous block. The caller has to have dealt with it, as DoPackContent does
// with XFree and InsertValue through XRealloc.
void XDBKeyedUInt32Element::Adopt(uint32_t* data, bool owned)
{
    m_data = data;
    m_owned = owned;
}

// ---------------------------------------------------------------------------
// The shared keyed array

XDBKeyedUInt32Array::XDBKeyedUInt32Array(XDBVariableRec* record, uint32_t unitWords)
    : XVector(5, Compare), XDBVariableRecStructure(record), m_unitWords(unitWords)
{
}

XDBKeyedUInt32Array::~XDBKeyedUInt32Array()
{
    DropElements();
}

// The vector holds bare pointers, so the elements are deleted before RemoveAll forgets them.
void XDBKeyedUInt32Array::DropElements()
{
    for (uint32_t i = 0; i < Count(); i++)
        delete KeyedElement(i);
    RemoveAll();
}

int XDBKeyedUInt32Array::Compare(const void* a, const void* b)
{
    return CompareKeys(static_cast<const XDBKeyedUInt32Element*>(a)->GetKey(),
                       static_cast<const XDBKeyedUInt32Element*>(b)->GetKey());
}

void XDBKeyedUInt32Array::DoAssignContent(char*& cursor)
{
    DropElements();
    const char* limit = ContentLimit();
    uint32_t elements = TakeWord(cursor, limit);
    for (uint32_t i = 0; i < elements; i++) {
        char* start = cursor;
        TakeWord(cursor, limit);
        uint32_t count = TakeWord(cursor, limit);
        // Multiplied in 64 bits: a count of 0x80000000 pairs would wrap to 0 words in 32 bits and
        // slip past the limit.
        TakeWords(cursor, limit, static_cast<uint64_t>(count) * m_unitWords);
        AddInOrder(NewElement(reinterpret_cast<uint32_t*>(start), false));
    }
}

void XDBKeyedUInt32Array::AddInOrder(XDBKeyedUInt32Element* element)
{
    // The vector is kept sorted by key, equal keys in the order added, so an
    // element whose key is not below the last one's goes at the end: where
    // Add's search would put it.
    uint32_t n = Count();
    // Keys 2, 5, 5 are simply appended; a 3 after them needs the search in Add. Content written by
    // DoPackContent is in order and so takes the short way throughout.
    if (n == 0 || element->GetKey() >= KeyAt(n - 1))
        Append(element);
    else
        Add(element);
}

void XDBKeyedUInt32Array::DoExpandContent()
{
    for (uint32_t i = 0; i < Count(); i++) {
        XDBKeyedUInt32Element* element = KeyedElement(i);
        // Blocks that are already owned stay as they are, so expanding again copies nothing twice.
        if (element->OwnsData())
            continue;
        uint32_t bytes = ElementWords(element->GetData(), m_unitWords) * sizeof(uint32_t);
        uint32_t* copy = static_cast<uint32_t*>(XMalloc(bytes));
        std::memcpy(copy, element->GetData(), bytes);
        element->Adopt(copy, true);
    }
    m_content = nullptr;
}

uint32_t XDBKeyedUInt32Array::DoCalcPackedContentSize() const
{
    // Four bytes for the number of elements, then each element in full. This must match what
    // DoPackContent writes: one element with three pairs gives 4 + 32 = 36 bytes.
    uint32_t size = 4;
    for (uint32_t i = 0; i < Count(); i++)
        size += ElementWords(KeyedElement(i)->GetData(), m_unitWords) * 4;
    return size;
}

void XDBKeyedUInt32Array::DoPackContent(char*& cursor)
{
    uint32_t elements = Count();
    std::memcpy(cursor, &elements, sizeof elements);
    SwapWordsIf(cursor, 1);
    cursor += 4;
    for (uint32_t i = 0; i < elements; i++) {
        XDBKeyedUInt32Element* element = KeyedElement(i);
        uint32_t words = ElementWords(element->GetData(), m_unitWords);
        uint32_t* old = element->GetData();
        // Read before Adopt, which resets the flag. The old block is freed only after its words
        // have been copied.
        bool owned = element->OwnsData();
        std::memcpy(cursor, old, words * sizeof(uint32_t));
        element->Adopt(reinterpret_cast<uint32_t*>(cursor), false);
        if (owned)
            XFree(old);
        SwapWordsIf(cursor, words);
        cursor += words * sizeof(uint32_t);
    }
}

XDBKeyedUInt32Element* XDBKeyedUInt32Array::FindElement(uint32_t key) const
{
    // The element XVector::FindByKey would find, without its calls. Keys
    // are sorted; they mostly run 0, 1, 2, ... or are looked up past the
    // last one, and both are answered without a search: a key past the last
    // is in no element, and an element whose key is its own position and
    // no neighbour's is the one any bisection reaches.
    uint32_t n = Count();
    if (n == 0 || key > KeyAt(n - 1))
        return nullptr;
    // With keys 0, 1, 2, 7 a lookup of 2 ends here, while 7 is not below the count of 4 and goes
    // to the search. With 0, 1, 1 the equal neighbour also sends key 1 there.
    if (key < n && KeyAt(key) == key && (key == 0 || KeyAt(key - 1) != key) && (key + 1 == n || KeyAt(key + 1) != key))
        return KeyedElement(key);
    return static_cast<XDBKeyedUInt32Element*>(FindByKeyWith([key](void const* element) {
        return CompareKeys(key, static_cast<XDBKeyedUInt32Element const*>(element)->GetKey());
    }));
}

// Does not look for an existing element; one with the same key would get a second behind it.
// InsertValue therefore searches first.
XDBKeyedUInt32Element* XDBKeyedUInt32Array::AddKeyedElement(uint32_t key)
{
    ExpandData();
    uint32_t* data = static_cast<uint32_t*>(XMalloc(2 * sizeof(uint32_t)));
    data[0] = key;
    data[1] = 0;
    XDBKeyedUInt32Element* element = NewElement(data, true);
    AddInOrder(element);
    return element;
}

// Opens a gap for one value and returns its address, creating the element if the key is new. The
// caller must fill the gap at once, since its words are not set here and a later insert may move
// the block. A position past the end means the end.
uint32_t* XDBKeyedUInt32Array::InsertValue(uint32_t key, uint32_t position)
{
    ExpandData();
    XDBKeyedUInt32Element* element = FindElement(key);
    if (element == nullptr)
        element = AddKeyedElement(key);
    uint32_t* data = element->GetData();
    uint32_t count = data[1];
    if (position > count)
        position = count;
    // The block may move, so the address is worked out afterwards and the element adopts the new
    // pointer. For three pairs and position 1 it grows from 8 to 10 words, and the last two pairs
    // move up by two words.
    data = static_cast<uint32_t*>(XRealloc(data, (ElementWords(data, m_unitWords) + m_unitWords) * sizeof(uint32_t)));
    uint32_t* at = data + 2 + position * m_unitWords;
    std::memmove(at + m_unitWords, at, (count - position) * m_unitWords * sizeof(uint32_t));
    data[1] = count + 1;
    element->Adopt(data, true);
    return at;
}

void XDBKeyedUInt32Array::DeleteElement(uint32_t key)
{
    ExpandData();
    uint32_t words[2] = {key, 0};
    // Not owned, so the probe's destructor leaves the stack array alone.
    XDBKeyedUInt32Element probe(words, false);
    uint32_t index = 0;
    void* found = FindByKey(&probe, &index);
    if (found == nullptr)
        return;
    Remove(index);
    delete static_cast<XDBKeyedUInt32Element*>(found);
}

void XDBKeyedUInt32Array::DeleteAll()
{
    ExpandData();
    DropElements();
}

// More elements make an array greater whatever its keys; then key, value count and values decide,
// element by element. Both arrays need the same value width, because this one's width sizes both
// blocks.
int XDBKeyedUInt32Array::CompareElements(const XDBKeyedUInt32Array* other) const
{
    if (Count() != other->Count())
        return Count() > other->Count() ? 1 : -1;
    for (uint32_t i = 0; i < Count(); i++) {
        const XDBKeyedUInt32Element* ea = KeyedElement(i);
        const XDBKeyedUInt32Element* eb = other->KeyedElement(i);
        int c = CompareKeys(ea->GetKey(), eb->GetKey());
        if (c == 0)
            c = CompareKeys(ea->Count(), eb->Count());
        if (c == 0 && ea->Count() != 0) {
            // Orders by bytes rather than by number; the result is then reduced to -1, 0 or 1.
            c = std::memcmp(ea->GetData() + 2, eb->GetData() + 2, ea->Count() * m_unitWords * sizeof(uint32_t));
            c = c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (c != 0)
            return c;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// XDBMultiUInt32Array

XDBMultiUInt32Array::XDBMultiUInt32Array(XDBVariableRec* record) : XDBKeyedUInt32Array(record, kValueWords)
{
}

XDBKeyedUInt32Element* XDBMultiUInt32Array::NewElement(uint32_t* data, bool owned) const
{
    return new XDBMultiUInt32ArrayElement(data, owned);
}

void XDBMultiUInt32Array::AddElementValue(uint32_t key, uint32_t value)
{
    // Only the count is used, to append behind the existing values. The element's data may be
    // moved by InsertValue.
    XDBKeyedUInt32Element* element = FindElement(key);
    *InsertValue(key, element != nullptr ? element->Count() : 0) = value;
}

// ---------------------------------------------------------------------------
// XDBMultiDualUInt32Array

XDBMultiDualUInt32Array::XDBMultiDualUInt32Array(XDBVariableRec* record) : XDBKeyedUInt32Array(record, kPairWords)
{
}

XDBKeyedUInt32Element* XDBMultiDualUInt32Array::NewElement(uint32_t* data, bool owned) const
{
    return new XDBMultiDualUInt32ArrayElement(data, owned);
}

void XDBMultiDualUInt32Array::AddElementValues(uint32_t key, uint32_t a, uint32_t b)
{
    XDBKeyedUInt32Element* element = FindElement(key);
    InsertElementValues(key, element != nullptr ? element->Count() : 0, a, b);
}

void XDBMultiDualUInt32Array::InsertElementValues(uint32_t key, uint32_t position, uint32_t a, uint32_t b)
{
    uint32_t* pair = InsertValue(key, position);
    pair[0] = a;
    pair[1] = b;
}

uint32_t XDBMultiDualUInt32Array::GetElementValueCount(uint32_t key) const
{
    // Asking for an unknown key gives 0 and does not create an element.
    XDBKeyedUInt32Element* element = FindElement(key);
    return element != nullptr ? element->Count() : 0;
}
