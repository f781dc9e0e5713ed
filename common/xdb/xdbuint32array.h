// Word-array blocks of a variable record: a count followed by that many
// entries of one, two or four 32-bit words. The content lives in the
// record's packed buffer while the record is packed and in storage of the
// block's own once it is expanded. Changing operations expand the record and
// mark it modified (Put only when a value changes).
#pragma once

#include <cstdint>

#include "xdbvariablerec.h"

class XDBUInt32Array : public XDBVariableRecStructure {
public:
    explicit XDBUInt32Array(XDBVariableRec* record);
    ~XDBUInt32Array() override;

    void DoAssignContent(char*& cursor) override;
    void DoExpandContent() override;
    uint32_t DoCalcPackedContentSize() const override;
    void DoPackContent(char*& cursor) override;

    uint32_t Count() const { return EntryCount(); }
    // Value i (content word i + 1).
    uint32_t Get(uint32_t index) const { return *Entry(index, 1); }
    const uint32_t* GetValues() const { return Entry(0, 1); }

    void Add(uint32_t value);
    // Appends n values 0xFFFFFFFF.
    void AddInitializedValues(uint32_t n);
    void Put(uint32_t index, uint32_t value);
    // Removes value i; later values move down by one.
    void Remove(uint32_t index);
    void RemoveAll();
    bool Contains(uint32_t value) const;

    // Set equality: 0 when the counts are equal and every value of this
    // array occurs in the other. A larger count gives 1, a smaller -1, a
    // missing value 1.
    int CompareData(const XDBUInt32Array* other) const;
};

class XDBDualUInt32Array : public XDBVariableRecStructure {
public:
    explicit XDBDualUInt32Array(XDBVariableRec* record);
    ~XDBDualUInt32Array() override;

    void DoAssignContent(char*& cursor) override;
    void DoExpandContent() override;
    uint32_t DoCalcPackedContentSize() const override;
    void DoPackContent(char*& cursor) override;

    uint32_t Count() const { return EntryCount(); }
    // Pair i: words 1 + 2i and 2 + 2i of the content.
    uint32_t GetA(uint32_t index) const { return Entry(index, 2)[0]; }
    uint32_t GetB(uint32_t index) const { return Entry(index, 2)[1]; }

    void Add(uint32_t a, uint32_t b);
    void Put(uint32_t index, uint32_t a, uint32_t b);
    void RemoveAll();

    // Count first (more is greater), then the pairs byte by byte.
    int CompareData(const XDBDualUInt32Array* other) const;
};

class XDBQuadUInt32Array : public XDBVariableRecStructure {
public:
    explicit XDBQuadUInt32Array(XDBVariableRec* record);
    ~XDBQuadUInt32Array() override;

    void DoAssignContent(char*& cursor) override;
    void DoExpandContent() override;
    uint32_t DoCalcPackedContentSize() const override;
    void DoPackContent(char*& cursor) override;

    uint32_t Count() const { return EntryCount(); }
    // The four words of entry i: content words 1 + 4i to 4 + 4i.
    const uint32_t* Get(uint32_t index) const { return Entry(index, 4); }

    void Add(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    void Put(uint32_t index, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    void RemoveAll();

    // Count first (more is greater), then the entries byte by byte.
    int CompareData(const XDBQuadUInt32Array* other) const;
};
