// QVCDBDatabase and QVCDBSchoolDatabase: the card database, the form in
// which the schools reach the handheld. The desktop's card update creates it
// in a work folder (budget 100,000,000, an AES engine unless encryption is
// off, every word big-endian), fills and packs it; the handheld opens the
// packed folder with the same classes (budget 1, its own engine).
//
// A card school database carries the 76 school tables and registers the
// handheld's list and search indexes (QVCDB_CARD_INDEXES) on them; it has
// none of the desktop's lookup indexes. School databases that LoadSchoolDB
// returns belong to the caller and use the budget 1, so every list and index
// file is worked on disk.
#pragma once

#include <cstdint>

#include "qvdbdatabase.h"
#include "qvdbschooldatabase.h"

// The card indexes in registration order: X(TAG, Level, NAME) registers the
// index NAME that the table class level Level declares on the table TAG.
#define QVCDB_CARD_INDEXES(X)                                                                      \
    X(STUD, QVDBPersonTable, FNAM)                                                                 \
    X(STUD, QVDBPersonTable, LNAM)                                                                 \
    X(STUD, QVDBMainPersonTable, IDNO)                                                             \
    X(STUD, QVDBMainPersonTable, PRKS)                                                             \
    X(STUD, QVDBMainPersonTable, PRKP)                                                             \
    X(STUD, QVDBMainPersonTable, BRTH)                                                             \
    X(STUD, QVDBMainPersonTable, MEDS)                                                             \
    X(STUD, QVDBMainPersonTable, CNDS)                                                             \
    X(STUD, QVDBMainPersonTable, NOTS)                                                             \
    X(STUD, QVDBMainPersonTable, STID)                                                             \
    X(STUD, QVDBMainPersonTable, PHSX)                                                             \
    X(STUD, QVDBPersonTable, NICK)                                                                 \
    X(STUD, QVDBStudentTable, GDLV)                                                                \
    X(STUD, QVDBStudentTable, BUSI)                                                                \
    X(STUD, QVDBStudentTable, BUSO)                                                                \
    X(STUD, QVDBStudentTable, DABS)                                                                \
    X(STUD, QVDBStudentTable, DTRD)                                                                \
    X(STUD, QVDBStudentTable, TABS)                                                                \
    X(STUD, QVDBStudentTable, TTRD)                                                                \
    X(STUD, QVDBStudentTable, FEES)                                                                \
    X(STUD_BSCR, QVDBStudentBinScoreTable, SECT)                                                   \
    X(CDIN, QVDBCndInTable, RFRR)                                                                  \
    X(CDIN, QVDBCndInTable, RFRE)                                                                  \
    X(CDOU, QVDBCndOutTable, RFRE)                                                                 \
    X(CDIN_NOTE, QVDBNoteTable, ASTF)                                                              \
    X(CDOU_NOTE, QVDBNoteTable, ASTF)                                                              \
    X(STAF, QVDBPersonTable, FNAM)                                                                 \
    X(STAF, QVDBPersonTable, LNAM)                                                                 \
    X(STAF, QVDBMainPersonTable, IDNO)                                                             \
    X(STAF, QVDBMainPersonTable, PRKS)                                                             \
    X(STAF, QVDBMainPersonTable, PRKP)                                                             \
    X(STAF, QVDBMainPersonTable, BRTH)                                                             \
    X(STAF, QVDBMainPersonTable, MEDS)                                                             \
    X(STAF, QVDBMainPersonTable, CNDS)                                                             \
    X(STAF, QVDBMainPersonTable, NOTS)                                                             \
    X(STAF, QVDBMainPersonTable, STID)                                                             \
    X(STAF, QVDBMainPersonTable, PHSX)

class QVCDBDatabase : public QVDBDatabase {
public:
    QVCDBDatabase(XFileSpec const& folder, uint32_t memoryBudget, XEncryptionEngine* engine);
    ~QVCDBDatabase() override;

    // A new QVCDBSchoolDatabase for the ID's folder (created when missing),
    // budget 1; the caller deletes it.
    QVDBSchoolDatabase* LoadSchoolDB(XString const& schoolID) override;
};

class QVCDBSchoolDatabase : public QVDBSchoolDatabase {
public:
    // The 76 tables, then the card indexes.
    QVCDBSchoolDatabase(XFileSpec const& folder, uint32_t memoryBudget, QVDBDatabase* district);
    ~QVCDBSchoolDatabase() override;

private:
    void RegisterIndexes();
};
