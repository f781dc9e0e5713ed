// QVDBSchedParam and QVDBSchedParamTable: the level that the keyed schedule
// lists share (terms, rotation days, periods, grading bins, attendance time
// frames, bell times, tumble periods): a key, a code, a name, the position
// the builder gives the record among those of its owner (Ordinal) and the
// imported sort hint (Order). Never stored by itself; each kind passes its
// own slot count and fixed size. Records returned by the tables belong to
// the caller.
#pragma once

#include <cstdint>

#include "qvdbkind.h"
#include "xdbvariablerectable.h"

// A new record belongs to calendar 0, the default calendar (a kind owned by
// something else sets its owner back to none).
#define QVDB_SCHEDPARAM_FIELDS(X)                                                                  \
    X(OWNER_DEFAULT, 0)                                                                            \
    X(WORD, Ordinal, QVDBUInt32, QVDB_NONE)                                                        \
    X(WORD, Order, QVDBUInt32, QVDB_NONE)                                                          \
    X(STR, AdminKey)                                                                               \
    X(STR, Code)                                                                                   \
    X(STR, Name)

class QVDBSchedParam : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_SCHEDPARAM_FIELDS)

public:
    ~QVDBSchedParam() override;

    // The value of the text as XAtoI reads it, as an unsigned number.
    uint32_t GetNumericCode() const;
    uint32_t GetNumericAdminKey() const;

    static int CompareAdminKey(void const* a, void const* b);
    static int CompareCode(void const* a, void const* b);
    static int CompareName(void const* a, void const* b);
    static int CompareOrdinal(void const* a, void const* b);
    static int CompareOrder(void const* a, void const* b);
    static int CompareNumericCode(void const* a, void const* b);
    static int CompareNumericAdminKey(void const* a, void const* b);
    static int CompareOrderNumericAdminKey(void const* a, void const* b);
    static int CompareOrderNumericCodeAdminKey(void const* a, void const* b);
    static int CompareOrderAdminKey(void const* a, void const* b);
    static int CompareOrderCodeAdminKey(void const* a, void const* b);
    static int CompareOwnerAdminKey(void const* a, void const* b);

protected:
    QVDB_LEVEL_CONSTRUCTORS(QVDBSchedParam, XDBVariableRec)
};

// The two lookups every schedule list table can hold; only the desktop
// school database registers them.
#define QVDB_SCHEDPARAM_INDEXES(X)                                                                 \
    X(ADMK, QVDBSchedParam::CompareAdminKey, Desktop, Key("AdminKey"))                             \
    X(OADM, QVDBSchedParam::CompareOwnerAdminKey, Desktop, Key("OwnerIdx"), Key("AdminKey"))

class QVDBSchedParamTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_SCHEDPARAM_INDEXES)

public:
    ~QVDBSchedParamTable() override;
#ifndef X_HANDHELD
    QVDB_TABLE_SCHEMA_INDEXES(XDBVariableRecTable)
#endif

protected:
    QVDBSchedParamTable(XDBDatabase* database, char const* tag);

#ifndef X_HANDHELD
    // The record with the key through the key lookup, or null.
    template <class Rec>
    Rec* FindAdminKey(char const* key)
    {
        return QVDBFind<Rec>(Index(Idx::ADMK), GetDatabase(), [&](Rec& r) { r.PutAdminKey(key); });
    }
    // The record of the owner with the key through the owner-and-key lookup.
    template <class Rec>
    Rec* FindOwnerAdminKey(XDBIndex* index, uint32_t owner, char const* key)
    {
        return QVDBFind<Rec>(index, GetDatabase(), [&](Rec& r) {
            r.PutOwnerIdx(owner);
            r.PutAdminKey(key);
        });
    }
    // A new record gets the key as AdminKey, Code and Name.
    template <class Rec>
    static Rec* NewWithKey(XDBDatabase* database, char const* key)
    {
        Rec* record = new Rec(database);
        record->PutAdminKey(key);
        record->PutCode(key);
        record->PutName(key);
        return record;
    }
    // The find by key, else a new record with the key.
    template <class Rec>
    Rec* FindOrNewAdminKey(char const* key)
    {
        if (Rec* found = FindAdminKey<Rec>(key))
            return found;
        return NewWithKey<Rec>(GetDatabase(), key);
    }
    // The find by owner and key, else a new record with the key and the
    // owner as OwnerIdx.
    template <class Rec>
    Rec* FindOrNewOwnerAdminKey(XDBIndex* index, uint32_t owner, char const* key)
    {
        if (Rec* found = FindOwnerAdminKey<Rec>(index, owner, key))
            return found;
        Rec* fresh = NewWithKey<Rec>(GetDatabase(), key);
        fresh->PutOwnerIdx(owner);
        return fresh;
    }
#endif
};
