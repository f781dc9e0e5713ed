#pragma once
// XDBCustomFieldDef: the definition of one custom field (extra personal
// details, custom conduct and grade fields, medical conditions), and
// XDBCustomFieldDefTable, its table with the index IMPK by import key,
// case-insensitive. Records returned by Get and the finds belong to the caller.

#include <cstdint>

#include "xdbvariablerec.h"
#include "xdbvariablerectable.h"

class XDBIndex;
class XXMLFile;

class XDBCustomFieldDef : public XDBVariableRec {
public:
    enum { kStringCount = 3, kFixedSize = 20 };
    enum { kWordFieldType = 2, kWordValueType = 3, kWordOrdinal = 4 };
    enum { kSlotImportKey = 0, kSlotTitle = 1, kSlotNote = 2 };

    explicit XDBCustomFieldDef(XDBDatabase* database);
    XDBCustomFieldDef(XDBDatabase* database, uint32_t recordNumber, void* data, uint32_t size);
    ~XDBCustomFieldDef() override;

    uint32_t GetFieldType() const { return GetUInt32(kWordFieldType); }
    void PutFieldType(uint32_t value) { PutUInt32(kWordFieldType, value); }
    uint32_t GetValueType() const { return GetUInt32(kWordValueType); }
    void PutValueType(uint32_t value) { PutUInt32(kWordValueType, value); }
    uint32_t GetOrdinal() const { return GetUInt32(kWordOrdinal); }
    void PutOrdinal(uint32_t value) { PutUInt32(kWordOrdinal, value); }

    const char* GetImportKey() const { return GetString(kSlotImportKey); }
    void PutImportKey(const char* text) { PutString(kSlotImportKey, text); }
    const char* GetTitle() const { return GetString(kSlotTitle); }
    void PutTitle(const char* text) { PutString(kSlotTitle, text); }
    const char* GetNote() const { return GetString(kSlotNote); }
    void PutNote(const char* text) { PutString(kSlotNote, text); }

    static int CompareImportKey(const void* a, const void* b);  // case-insensitive
    static int CompareTitle(const void* a, const void* b);      // byte order
    static int CompareOrdinal(const void* a, const void* b);
    static int CompareValueType(const void* a, const void* b);
    static int CompareOrdinalValueType(const void* a, const void* b);

    static void SchemaFixed(XXMLFile& file);
    static void SchemaVariable(XXMLFile& file);
};

class XDBCustomFieldDefTable : public XDBVariableRecTable {
public:
    XDBCustomFieldDefTable(XDBDatabase* database, char const* tag);
    ~XDBCustomFieldDefTable() override;

    void RegisterIndexes();

    XDBCustomFieldDef* Get(uint32_t recordNumber) override;
    void SchemaRecord(XXMLFile& file) override;
    void SchemaIndexes(XXMLFile& file) override;

    // A definition whose import key equals the key, case-insensitively.
    XDBCustomFieldDef* FindByImportKey(const char* key);
    // That, or a new definition with ImportKey and Title set to the key.
    XDBCustomFieldDef* FindOrNewByImportKey(const char* key);

    XDBIndex* GetImportKeyIndex() const { return m_importKeyIndex; }

private:
    XDBIndex* m_importKeyIndex;
};
