#pragma once
// XDBOwnedString: one text value of an owner (a licence plate of a person),
// and XDBOwnedStringTable, its table with the indexes OWVL (owner, then
// visible records first, then the value case-insensitively with blanks last)
// and VALU (the value order, then record number). Records returned by Get and
// the finds belong to the caller.

#include <cstdint>

#include "xdbvariablerec.h"
#include "xdbvariablerectable.h"

class XDBIndex;
class XXMLFile;

class XDBOwnedString : public XDBVariableRec {
public:
    enum { kStringCount = 1, kFixedSize = 8 };
    enum { kSlotValue = 0 };

    explicit XDBOwnedString(XDBDatabase* database);
    XDBOwnedString(XDBDatabase* database, uint32_t recordNumber, void* data, uint32_t size);
    ~XDBOwnedString() override;

    const char* GetValue() const { return GetString(kSlotValue); }
    void PutValue(const char* text) { PutString(kSlotValue, text); }

    // Visible records first, then the value case-insensitively, blanks last.
    static int CompareValue(const void* a, const void* b);
    static int CompareValueUnique(const void* a, const void* b);
    static int CompareOwnerValue(const void* a, const void* b);
    // Visible first, then a's value as a case-insensitive prefix of b's,
    // blanks last: for type-ahead searches.
    static int ComparePartialValue(const void* a, const void* b);

    static void SchemaFixed(XXMLFile& file);
    static void SchemaVariable(XXMLFile& file);
};

class XDBOwnedStringTable : public XDBVariableRecTable {
public:
    XDBOwnedStringTable(XDBDatabase* database, char const* tag);
    ~XDBOwnedStringTable() override;

    void RegisterIndexes();

    XDBOwnedString* Get(uint32_t recordNumber) override;
    void SchemaRecord(XXMLFile& file) override;
    void SchemaIndexes(XXMLFile& file) override;

    // The visible record of the owner whose value equals the value
    // case-insensitively, or a new record with OwnerIdx and Value set.
    XDBOwnedString* FindOrNewByOwnerValue(uint32_t owner, const char* value);

    XDBIndex* GetOwnerValueIndex() const { return m_ownerValueIndex; }
    XDBIndex* GetValueIndex() const { return m_valueIndex; }

private:
    XDBIndex* m_ownerValueIndex;
    XDBIndex* m_valueIndex;
};
