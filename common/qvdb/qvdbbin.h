// QVDBBin and QVDBBinTable: the grading bins of a calendar (table BINS), the
// periods for which grades are given, with the grade definitions (GDEF
// record numbers) each keeps. Records returned by the table belong to the
// caller.
#pragma once

#include "qvdbschedparam.h"
#include "xdbuint32array.h"

#define QVDB_BIN_FIELDS(X)                                                                         \
    X(WORD, StartDate, QVDBDateWord, QVDB_NONE)                                                    \
    X(WORD, EndDate, QVDBDateWord, QVDB_NONE)                                                      \
    X(BLOCK, GradeDefs, XDBUInt32Array, SchemaGradeDefs)

class QVDBBin : public QVDBSchedParam {
    QVDB_LEVEL(QVDBSchedParam, QVDB_BIN_FIELDS)

public:
    QVDB_RECORD_CONSTRUCTORS(QVDBBin, QVDBSchedParam)
    ~QVDBBin() override;

    int CompareData(XDBRecord const* other) const override;

    // EndDate - StartDate, unsigned.
    uint32_t GetRange() const { return GetUInt32(kEndDate) - GetUInt32(kStartDate); }

    static int CompareStartDate(void const* a, void const* b);
    static int CompareEndDate(void const* a, void const* b);
    static int CompareStartEndDate(void const* a, void const* b);
    static int CompareStartEndDateIdx(void const* a, void const* b);
    // A range-containment probe: -1 when a starts before b; else 0 when the
    // starts are equal or a ends on or before b's end; else 1.
    static int CompareStartEndDateRange(void const* a, void const* b);
    static int CompareRange(void const* a, void const* b);
    // StartDate, longer range first, then the Order/Code/AdminKey chain.
    static int CompareStartDateRangeOrderNumericCodeAdminKey(void const* a, void const* b);
    static int CompareStartDateRangeOrderCodeAdminKey(void const* a, void const* b);

#ifndef X_HANDHELD
    static void SchemaGradeDefs(XXMLFile& file);
#endif
};

#define QVDB_BIN_INDEXES(X)                                                                        \
    X(SEDT, QVDBBin::CompareStartEndDateIdx, Desktop, Key("StartDate"), Key("EndDate"), Key("PrimaryKey"))

// The key and owner-and-key lookups of every schedule list, and the lookup
// by date range (SEDT).
class QVDBBinTable : public QVDBSchedParamTable {
    QVDB_INDEXES(QVDB_BIN_INDEXES)

public:
    // The lookups of every schedule list stay reachable beside this level's.
    using QVDBSchedParamTable::Index;
    using QVDBSchedParamTable::RegisterIndex;

    QVDBBinTable(XDBDatabase* database, char const* tag);
    ~QVDBBinTable() override;

    QVDB_TABLE(QVDBBin, QVDBSchedParamTable)
#ifndef X_HANDHELD
    QVDBBin* FindByAdminKey(char const* key);
    // A new bin gets the key as AdminKey, Code and Name.
    QVDBBin* FindOrNewByAdminKey(char const* key);
#endif
};
