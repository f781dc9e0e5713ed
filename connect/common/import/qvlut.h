// QVLut: a named key-to-value table, kept sorted by key without regard to
// case; the importer's alias table (entry text -> replacement entry), its
// column table (only the keys: extra header entries) and each lookup table
// of a "Lookup Tables" record kind are QVLuts. QVLutArray holds the lookup
// tables of the current file, sorted by name without regard to case.
//
// Ownership: a QVLut owns its entries and a QVLutArray its tables (DeleteAll
// and the destructors delete them). An entry or table returned by a find
// stays valid until its owner's DeleteAll or destruction.
#pragma once

#include <cstdint>

#include "qvuniversalimport.h"
#include "xstring.h"
#include "xvector.h"

// One entry: a key and its value (empty when created).
class QVUniversalImport::QVLutItem {
public:
    explicit QVLutItem(XString const& key) : Key(key) {}

    XString Key;
    XString Value;
};

// Grows by 10; equal keys cannot occur (FindOrAddItem adds only new keys).
class QVUniversalImport::QVLut : public XVector {
public:
    explicit QVLut(XString const& name);
    ~QVLut() override;
    QVLut(QVLut const&) = delete;
    QVLut& operator=(QVLut const&) = delete;

    QVLutItem* Get(uint32_t index) const { return static_cast<QVLutItem*>(XVector::Get(index)); }

    // The value of the entry whose key equals the key without regard to
    // case; the key itself when there is none.
    XString Lookup(XString const& key) const;
    // The entry of the key (without regard to case), or a new entry with the
    // key and an empty value inserted at its sorted place.
    QVLutItem* FindOrAddItem(XString const& key);
    void DeleteAll();

    static int Compare(void const* a, void const* b);

    XString Name;
};

// Grows by 10; one table per name (without regard to case).
class QVUniversalImport::QVLutArray : public XVector {
public:
    QVLutArray();
    ~QVLutArray() override;
    QVLutArray(QVLutArray const&) = delete;
    QVLutArray& operator=(QVLutArray const&) = delete;

    QVLut* Get(uint32_t index) const { return static_cast<QVLut*>(XVector::Get(index)); }

    // The table of that name (without regard to case), or null.
    QVLut* FindLut(XString const& name) const;
    // The table of that name, or a new empty table of that name inserted at
    // its sorted place.
    QVLut* FindOrAddLut(XString const& name);
    void DeleteAll();

    static int Compare(void const* a, void const* b);
};
