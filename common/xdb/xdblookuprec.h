#pragma once
// XDBLookupRec: one entry of a lookup list (contact types, grading scores,
// lunch codes, ...), and XDBLookupRecTable, its table with the index KEY by
// key, case-insensitive. Records returned by Get and the finds belong to the
// caller.

#include <cstdint>

#include "xdbvariablerec.h"
#include "xdbvariablerectable.h"

class XDBIndex;
class XXMLFile;

class XDBLookupRec : public XDBVariableRec {
public:
    enum { kStringCount = 5, kFixedSize = 12 };
    enum { kWordCategory = 2 };
    enum { kSlotKey = 0, kSlotCode = 1, kSlotName = 2, kSlotNote1 = 3, kSlotNote2 = 4 };

    explicit XDBLookupRec(XDBDatabase* database);
    XDBLookupRec(XDBDatabase* database, uint32_t recordNumber, void* data, uint32_t size);
    ~XDBLookupRec() override;

    uint32_t GetCategory() const { return GetUInt32(kWordCategory); }
    void PutCategory(uint32_t category) { PutUInt32(kWordCategory, category); }

    const char* GetKey() const { return GetString(kSlotKey); }
    void PutKey(const char* text) { PutString(kSlotKey, text); }
    const char* GetCode() const { return GetString(kSlotCode); }
    void PutCode(const char* text) { PutString(kSlotCode, text); }
    const char* GetName() const { return GetString(kSlotName); }
    void PutName(const char* text) { PutString(kSlotName, text); }
    const char* GetNote1() const { return GetString(kSlotNote1); }
    void PutNote1(const char* text) { PutString(kSlotNote1, text); }
    const char* GetNote2() const { return GetString(kSlotNote2); }
    void PutNote2(const char* text) { PutString(kSlotNote2, text); }

    // Key case-insensitively; code and name in byte order; category.
    static int CompareKey(const void* a, const void* b);
    static int CompareCode(const void* a, const void* b);
    static int CompareName(const void* a, const void* b);
    static int CompareCategory(const void* a, const void* b);

    static void SchemaFixed(XXMLFile& file);
    static void SchemaVariable(XXMLFile& file);
};

class XDBLookupRecTable : public XDBVariableRecTable {
public:
    XDBLookupRecTable(XDBDatabase* database, char const* tag);
    ~XDBLookupRecTable() override;

    void RegisterIndexes();

    XDBLookupRec* Get(uint32_t recordNumber) override;
    void SchemaRecord(XXMLFile& file) override;
    void SchemaIndexes(XXMLFile& file) override;

    // The entry whose key equals the key, case-insensitively; null when none.
    XDBLookupRec* FindByKey(const char* key);
    // That entry, or a new one with Key, Code and Name set to the key.
    XDBLookupRec* FindOrNewByKey(const char* key);

    XDBIndex* GetKeyIndex() const { return m_keyIndex; }

private:
    XDBIndex* m_keyIndex;
};
