// XDBBlobField: a byte blob block of a variable record: a size word and that
// many bytes, stored as they are (only the size word follows the database's
// byte order). Changing the blob expands the record and marks it.
#pragma once

#include <cstdint>

#include "xdbvariablerec.h"

class XDBBlobField : public XDBVariableRecStructure {
public:
    explicit XDBBlobField(XDBVariableRec* record);
    ~XDBBlobField() override;

    void DoAssignContent(char*& cursor) override;
    void DoExpandContent() override;
    uint32_t DoCalcPackedContentSize() const override;
    void DoPackContent(char*& cursor) override;

    // 0 when empty.
    uint32_t GetSize() const;
    // The blob's bytes; null when empty. Valid until the record changes.
    const void* GetBytes() const;

    // Nothing when size and bytes equal the stored blob; otherwise
    // PutNoModCheck.
    void Put(const void* bytes, uint32_t size);
    // Replaces the blob with a copy of the bytes and marks the record.
    void PutNoModCheck(const void* bytes, uint32_t size);

    // Size first (larger is greater), then the bytes.
    int CompareData(const XDBBlobField* other) const;
};
