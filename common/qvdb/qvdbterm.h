// QVDBTerm and QVDBTermTable: the terms of a calendar (table TERM), a tree of
// marking periods whose leaves are the finest terms of the year. A term
// keeps the record numbers of its child terms and the Ordinals of the leaf
// terms under it (a leaf holds its own Ordinal alone). Records returned by
// the table belong to the caller.
#pragma once

#include "qvdbschedparam.h"
#include "xdbuint32array.h"

#define QVDB_TERM_FIELDS(X)                                                                        \
    X(WORD, StartDate, QVDBDateWord, QVDB_NONE)                                                    \
    X(WORD, EndDate, QVDBDateWord, QVDB_NONE)                                                      \
    X(WORD, ParentTermIdx, QVDBUInt32, QVDB_NONE)                                                  \
    X(BLOCK, ChildTerms, XDBUInt32Array, QVDBNoSchema)                                             \
    X(BLOCK, LeafOrdinals, XDBUInt32Array, QVDBNoSchema)

class QVDBTerm : public QVDBSchedParam {
    QVDB_LEVEL(QVDBSchedParam, QVDB_TERM_FIELDS)

public:
    QVDB_RECORD_CONSTRUCTORS(QVDBTerm, QVDBSchedParam)
    ~QVDBTerm() override;

    int CompareData(XDBRecord const* other) const override;

    uint32_t GetLeafOrdinalCount() const { return m_LeafOrdinals.Count(); }
    // The smallest leaf ordinal; 0xFFFFFFFF for a term without leaves.
    uint32_t GetLeastLeafOrdinal() const;

    // More leaf ordinals first.
    static int CompareLeafOrdinalCount(void const* a, void const* b);
    static int CompareLeastLeafOrdinal(void const* a, void const* b);
    static int CompareLeafCountLeastOrdinal(void const* a, void const* b);
};

class QVDBTermTable : public QVDBSchedParamTable {
public:
    QVDBTermTable(XDBDatabase* database, char const* tag);
    ~QVDBTermTable() override;

    QVDB_TABLE_RECORD(QVDBTerm)
#ifndef X_HANDHELD
    QVDBTerm* FindByAdminKey(char const* key);
    // A new term gets the key as AdminKey, Code and Name.
    QVDBTerm* FindOrNewByAdminKey(char const* key);
#endif
};
