// QVDBStudentBinScore and QVDBStudentBinScoreTable: a student's grades
// (table STUD_BSCR), one fixed record per student (OwnerIdx), section,
// grading bin and grade definition. Score holds no grade (0xFFFFFFFF), a
// grading-score key (the GSCR record number, top bit clear) or a number
// with three decimals + 0x80000000. Records returned by the table belong to
// the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbfixedrectable.h"

#define QVDB_STUDENTBINSCORE_FIELDS(X)                                                             \
    X(WORD, SectionIdx, QVDBUInt32, QVDB_NONE)                                                     \
    X(WORD, BinIdx, QVDBUInt32, QVDB_NONE)                                                         \
    X(WORD, GradeDefIdx, QVDBUInt32, QVDB_NONE)                                                    \
    X(WORD, Score, QVDBUInt32, QVDB_NONE)

class QVDBStudentBinScore : public XDBFixedRec {
    QVDB_LEVEL(XDBFixedRec, QVDB_STUDENTBINSCORE_FIELDS)

public:
    QVDB_FIXED_RECORD_CONSTRUCTORS(QVDBStudentBinScore)
    ~QVDBStudentBinScore() override;

#ifndef X_HANDHELD
    // Stores v as a number: v x 1000 truncated, a negative product (or NaN)
    // as 0, a product above 0x7FFFFFFE as 0x7FFFFFFE, so that a number never
    // reads back as a key or as no grade.
    void PutScoreValue(float v) { PutScore(QVDBFixedPoint::ScoreToWord(v)); }
#endif
    float GetScoreValue() const { return QVDBFixedPoint::ScoreFromWord(GetScore()); }
    bool ScoreIsValue() const { return QVDBFixedPoint::ScoreWordIsValue(GetScore()); }

    static int CompareSection(void const* a, void const* b);
    static int CompareBin(void const* a, void const* b);
    static int CompareGradeDef(void const* a, void const* b);
    static int CompareStudentSection(void const* a, void const* b);
    static int CompareStudentSectionBin(void const* a, void const* b);
    static int CompareStudentSectionBinGradeDef(void const* a, void const* b);
    static int CompareSectionStudentBinGradeDef(void const* a, void const* b);
};

#define QVDB_STUDENTBINSCORE_INDEXES(X)                                                            \
    X(SSBG, QVDBStudentBinScore::CompareStudentSectionBinGradeDef, Table, Key("OwnerIdx"),         \
      Key("SectionIdx"), Key("BinIdx"), Key("GradeDefIdx"))                                        \
    X(SECT, QVDBStudentBinScore::CompareSectionStudentBinGradeDef, Card, Key("SectionIdx"),        \
      Key("OwnerIdx"), Key("BinIdx"), Key("GradeDefIdx"))

class QVDBStudentBinScoreTable : public XDBFixedRecTable {
    QVDB_INDEXES(QVDB_STUDENTBINSCORE_INDEXES)

public:
    QVDBStudentBinScoreTable(XDBDatabase* database, char const* tag);
    ~QVDBStudentBinScoreTable() override;

    QVDB_TABLE(QVDBStudentBinScore, XDBFixedRecTable)
#ifndef X_HANDHELD
    QVDBStudentBinScore* FindByStudentSectionBinGradeDef(uint32_t student, uint32_t section, uint32_t bin,
                                                         uint32_t gradeDef);
    QVDBStudentBinScore* FindOrNewByStudentSectionBinGradeDef(uint32_t student, uint32_t section, uint32_t bin,
                                                              uint32_t gradeDef);
#endif
};
