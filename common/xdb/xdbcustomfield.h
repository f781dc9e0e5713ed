#pragma once
// XDBCustomField: one value of a custom field for one record (a student, a
// staff member, a section, an incident, ...), and XDBCustomFieldTable, its
// table with the index OFLD by owner and field definition. Records returned by
// Get and the finds belong to the caller.

#include <cstdint>

#include "xdbvariablerec.h"
#include "xdbvariablerectable.h"

class XDBIndex;
class XXMLFile;

class XDBCustomField : public XDBVariableRec {
public:
    enum { kStringCount = 1, kFixedSize = 20 };
    enum { kWordFieldDefIdx = 2, kWordValueType = 3, kWordLinkedIdx = 4 };
    enum { kSlotValue = 0 };

    explicit XDBCustomField(XDBDatabase* database);
    XDBCustomField(XDBDatabase* database, uint32_t recordNumber, void* data, uint32_t size);
    ~XDBCustomField() override;

    uint32_t GetFieldDefIdx() const { return GetUInt32(kWordFieldDefIdx); }
    void PutFieldDefIdx(uint32_t value) { PutUInt32(kWordFieldDefIdx, value); }
    uint32_t GetValueType() const { return GetUInt32(kWordValueType); }
    void PutValueType(uint32_t value) { PutUInt32(kWordValueType, value); }
    uint32_t GetLinkedIdx() const { return GetUInt32(kWordLinkedIdx); }
    void PutLinkedIdx(uint32_t value) { PutUInt32(kWordLinkedIdx, value); }

    const char* GetValue() const { return GetString(kSlotValue); }
    void PutValue(const char* text) { PutString(kSlotValue, text); }

    static int CompareValue(const void* a, const void* b);  // byte order
    static int CompareFieldDef(const void* a, const void* b);
    static int CompareValueType(const void* a, const void* b);
    static int CompareOwnerFieldDef(const void* a, const void* b);

    static void SchemaFixed(XXMLFile& file);
    static void SchemaVariable(XXMLFile& file);
};

class XDBCustomFieldTable : public XDBVariableRecTable {
public:
    XDBCustomFieldTable(XDBDatabase* database, char const* tag);
    ~XDBCustomFieldTable() override;

    void RegisterIndexes();

    XDBCustomField* Get(uint32_t recordNumber) override;
    void SchemaRecord(XXMLFile& file) override;
    void SchemaIndexes(XXMLFile& file) override;

    // The value of that owner for that definition; null when none.
    XDBCustomField* FindByOwnerFieldDef(uint32_t owner, uint32_t fieldDef);
    // That, or a new record with OwnerIdx and FieldDefIdx set.
    XDBCustomField* FindOrNewByOwnerFieldDef(uint32_t owner, uint32_t fieldDef);

    XDBIndex* GetOwnerFieldDefIndex() const { return m_ownerFieldDefIndex; }

private:
    XDBIndex* m_ownerFieldDefIndex;
};
