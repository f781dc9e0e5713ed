// XDBRecord: the base of every record object, an in-memory copy of one
// stored record: its record number, a modified mark and its fixed data, a
// block of 32-bit words (host order in memory) whose first two words are the
// flags word and OwnerIdx. The record owns its fixed data buffer (allocated
// with XMalloc). Records handed out by tables belong to the caller.
#pragma once

#include <cstdint>

#include "xvector.h"

class XDBDatabase;
class XXMLFile;

class XDBRecord {
public:
    // Size of the common header: the flags word and OwnerIdx.
    static constexpr uint32_t XDBRecordFixedDataSize = 8;
    // Record number of a record not yet stored, and "none" in Idx fields.
    static constexpr uint32_t kNoIdx = 0xFFFFFFFF;

    // Bits of the flags word. ImportedEver, ImportedNow, Updated and
    // DefinedExplicit are stored inverted (true when the bit is clear) so
    // that a blank record, all bytes 0xFF, starts with them false.
    enum {
        kFlagVisible = 1u << 0,
        kFlagImportedEver = 1u << 1,
        kFlagImportedNow = 1u << 2,
        kFlagReserved = 1u << 3,
        kFlagActive = 1u << 4,
        kFlagUpdated = 1u << 5,
        kFlagDefinedExplicit = 1u << 6
    };

    // A blank record of 8 bytes.
    explicit XDBRecord(XDBDatabase* database);
    // A blank record: number 0xFFFFFFFF, marked modified, fixedSize bytes
    // of 0xFF.
    XDBRecord(XDBDatabase* database, uint32_t fixedSize);
    // A record over stored data: takes over the XMalloc'd buffer, not marked
    // modified.
    XDBRecord(XDBDatabase* database, uint32_t fixedSize, uint32_t recordNumber, void* data);

    virtual ~XDBRecord();

    XDBRecord(const XDBRecord&) = delete;
    XDBRecord& operator=(const XDBRecord&) = delete;

    // The bytes to store (the fixed data here; variable records pack first).
    virtual void* GetData();

    // Compares the stored contents of two records of one class: flags word,
    // OwnerIdx, then the remaining fixed bytes as unsigned bytes. 0 means
    // they would be stored identically.
    virtual int CompareData(const XDBRecord* other) const;

    // --- identity and state ---

    uint32_t GetRecordIdx() const { return m_recordNumber; }
    void SetRecordIdx(uint32_t recordNumber) { m_recordNumber = recordNumber; }

    bool IsModified() const { return m_modified; }
    void SetModified() { m_modified = true; }
    void ClearModified() { m_modified = false; }

    XDBDatabase* GetDatabase() const { return m_database; }
    void SetDatabase(XDBDatabase* database) { m_database = database; }

    uint32_t GetFixedSize() const { return m_fixedSize; }
    uint32_t* GetFixedData() { return m_fixedData; }
    const uint32_t* GetFixedData() const { return m_fixedData; }

    // Fills the fixed data with 0xFF bytes.
    void InitBlankRecord();

    // --- fixed words (index 0 is the flags word) ---

    uint32_t GetUInt32(uint32_t word) const { return m_fixedData[word]; }
    // Writes the word and marks the record, only when the value changes.
    void PutUInt32(uint32_t word, uint32_t value);

    uint32_t GetFlags() const { return m_fixedData[0]; }
    uint32_t GetOwnerIdx() const { return m_fixedData[1]; }
    void PutOwnerIdx(uint32_t owner) { PutUInt32(1, owner); }

    // A flag of a flag run: bit of the given word, stored inverted or plain.
    bool GetFlag(uint32_t word, uint32_t bit, bool inverted) const;
    // Sets the flag and marks the record, only when the word changes.
    void PutFlag(uint32_t word, uint32_t bit, bool inverted, bool value);

    // --- the header flags ---

    bool IsVisible() const { return GetFlag(0, 0, false); }
    bool IsImportedEver() const { return GetFlag(0, 1, true); }
    bool IsImportedNow() const { return GetFlag(0, 2, true); }
    bool IsActive() const { return GetFlag(0, 4, false); }
    bool IsUpdated() const { return GetFlag(0, 5, true); }
    bool IsDefinedExplicit() const { return GetFlag(0, 6, true); }

    // Marking setters: mark the record only when the flags word changes.
    void SetVisible() { PutFlag(0, 0, false, true); }
    void ClearVisible() { PutFlag(0, 0, false, false); }
    void PutVisible(bool visible) { PutFlag(0, 0, false, visible); }
    void SetActive() { PutFlag(0, 4, false, true); }
    void ClearActive() { PutFlag(0, 4, false, false); }
    void PutActive(bool active) { PutFlag(0, 4, false, active); }
    void SetDefinedExplicit() { PutFlag(0, 6, true, true); }

    // Silent setters for the flag-only writes: never touch the mark.
    void SetImportedEverNoMod() { m_fixedData[0] &= ~uint32_t(kFlagImportedEver); }
    void SetImportedNowNoMod() { m_fixedData[0] &= ~uint32_t(kFlagImportedNow); }
    void ClearImportedNowNoMod() { m_fixedData[0] |= kFlagImportedNow; }
    void SetUpdatedNoMod() { m_fixedData[0] &= ~uint32_t(kFlagUpdated); }

    // Before an import pass: a record some import delivered counts as not
    // delivered by this one (silently). Never-imported records are left alone.
    void InitImported();
    // After an import pass: an ever-imported record becomes visible exactly
    // when this pass delivered it (marking setter).
    void ResolveImported();

    // --- compare functions on two record objects, for indexes ---

    static int CompareOwner(const void* a, const void* b);
    static int CompareIdx(const void* a, const void* b);
    static int CompareOwnerIdx(const void* a, const void* b);
    // Visible records sort before hidden ones.
    static int CompareVisible(const void* a, const void* b);

    // Deletes every record held by the vector and empties it.
    static void DeleteRecordArray(XVector& records);
    // The same; a null vector does nothing.
    static void DeleteRecordArray(XVector* records);

    // --- schema file: one "field" element per call ---

    // A field of the given type word; "decimals" is written only for
    // "fixedint", "inverted" only for "flag".
    static void SchemaField(XXMLFile& file, const char* name, const char* type, uint32_t decimals = 0,
                            bool inverted = false);
    static void SchemaFlag(XXMLFile& file, const char* name, bool inverted);
    static void SchemaUInt32(XXMLFile& file, const char* name);
    static void SchemaInt32(XXMLFile& file, const char* name);
    static void SchemaFixedInt(XXMLFile& file, const char* name, uint32_t decimals);
    static void SchemaDate(XXMLFile& file, const char* name);
    static void SchemaTime(XXMLFile& file, const char* name);
    static void SchemaString(XXMLFile& file, const char* name);
    // The common header: the seven flags of the flags word (bit 3 as
    // "Reserved") and OwnerIdx. Record classes write it first.
    static void SchemaFixed(XXMLFile& file);

protected:
    // Replaces the fixed data buffer (the old one is freed unless it is the
    // same buffer). The record takes over the new one.
    void ReplaceFixedData(void* data);
    // Makes the fixed data buffer size bytes long (at least 1), keeping what
    // fits; returns it. Unchanged when the allocation fails.
    void* ResizeFixedData(uint32_t size);

private:
    uint32_t m_recordNumber;
    bool m_modified;
    uint32_t m_fixedSize;
    uint32_t* m_fixedData;
    XDBDatabase* m_database;
};
