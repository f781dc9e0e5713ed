/*
 * Implements the importer's sorted lookup tables and the array that holds them by name. Both
 * follow one pattern: search without regard to case, create and add what is missing, and delete
 * the owned objects before emptying the vector.
 */
#include "qvlut.h"

#include "qvsortedbyname.h"

// ---- QVLut -----------------------------------------------------------------

QVUniversalImport::QVLut::QVLut(XString const& name) : XVector(10, Compare), Name(name) {}

QVUniversalImport::QVLut::~QVLut()
{
    DeleteAll();
}

XString QVUniversalImport::QVLut::Lookup(XString const& key) const
{
    QVLutItem const* item = QVFindFirstCI(*this, key, &QVLutItem::Key);
    return item != nullptr ? item->Value : key;
}

QVUniversalImport::QVLutItem* QVUniversalImport::QVLut::FindOrAddItem(XString const& key)
{
    // Searching first is what keeps keys unique. The spelling of the first add stays, so adding
    // "m" after "M" returns the "M" entry.
    QVLutItem* item = QVFindFirstCI(*this, key, &QVLutItem::Key);
    if (item == nullptr) {
        item = new QVLutItem(key);
        Add(item);
    }
    return item;
}

void QVUniversalImport::QVLut::DeleteAll()
{
    for (uint32_t i = Count(); i > 0; --i)
        delete Get(i - 1);
    // Drops the deleted pointers, so the destructor's own DeleteAll finds nothing to delete twice.
    RemoveAll();
}

int QVUniversalImport::QVLut::Compare(void const* a, void const* b)
{
    // Add places entries by this order, so a key must not change while its entry is in the table.
    return static_cast<QVLutItem const*>(a)->Key.CompareCI(static_cast<QVLutItem const*>(b)->Key);
}

// ---- QVLutArray ------------------------------------------------------------

QVUniversalImport::QVLutArray::QVLutArray() : XVector(10, Compare) {}

QVUniversalImport::QVLutArray::~QVLutArray()
{
    DeleteAll();
}

QVUniversalImport::QVLut* QVUniversalImport::QVLutArray::FindLut(XString const& name) const
{
    return QVFindFirstCI(*this, name, &QVLut::Name);
}

QVUniversalImport::QVLut* QVUniversalImport::QVLutArray::FindOrAddLut(XString const& name)
{
    QVLut* lut = FindLut(name);
    if (lut == nullptr) {
        lut = new QVLut(name);
        // The vector holds pointers, so tables handed out earlier stay where they are as it grows.
        Add(lut);
    }
    return lut;
}

void QVUniversalImport::QVLutArray::DeleteAll()
{
    for (uint32_t i = Count(); i > 0; --i)
        delete Get(i - 1);
    RemoveAll();
}

int QVUniversalImport::QVLutArray::Compare(void const* a, void const* b)
{
    return static_cast<QVLut const*>(a)->Name.CompareCI(static_cast<QVLut const*>(b)->Name);
}
