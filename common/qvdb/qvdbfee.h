// QVDBFee and QVDBFeeTable: a student's fees, charges and payments (table
// STUD_FEES); QVDBFeeAccount and QVDBFeeAccountTable: the accounts fees are
// booked to (table FEAC). Records returned by the tables belong to the
// caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"

// Credit and Debit hold the low 32 bits of an XCurrency amount (ten-
// thousandths) as a two's-complement word: a refund stays negative.
#define QVDB_FEE_FIELDS(X)                                                                         \
    X(WORD, FeeTypeIdx, QVDBUInt32, QVDB_NONE)                                                     \
    X(WORD, Category, QVDBUInt32, QVDB_NONE)                                                       \
    X(WORD, Credit, QVDBMoney, QVDB_NONE)                                                          \
    X(WORD, Debit, QVDBMoney, QVDB_NONE)                                                           \
    X(WORD, Date, QVDBDateWord, QVDB_NONE)                                                         \
    X(WORD, Time, QVDBTimeWord, QVDB_NONE)                                                         \
    X(WORD, DueDate, QVDBDateWord, QVDB_NONE)                                                      \
    X(WORD, DueTime, QVDBTimeWord, QVDB_NONE)                                                      \
    X(WORD, TargetFeeIdx, QVDBUInt32, QVDB_NONE)                                                   \
    X(WORD, EnteredByStaffIdx, QVDBUInt32, QVDB_NONE)                                              \
    X(STR, AdminKey)                                                                               \
    X(STR, Name)                                                                                   \
    X(STR, Method)                                                                                 \
    X(STR, MethodNumber)                                                                           \
    X(STR, Receipt)                                                                                \
    X(STR, Note)

class QVDBFee : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_FEE_FIELDS)

public:
    // Category codes of fees and accounts.
    enum {
        kCategoryDefault = 0,
        kCategoryActivity = 1,
        kCategoryAthletic = 2,
        kCategoryClass = 3,
        kCategoryEnrollment = 4,
        kCategoryLunch = 5,
        kCategoryTransit = 7
    };

    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBFee)
    ~QVDBFee() override;

    // Whether the fee has a credited amount (Credit not 0).
    bool GetStatus() const { return GetUInt32(kCredit) != 0; }

    static int CompareAdminKey(void const* a, void const* b);
    static int CompareName(void const* a, void const* b);
    static int CompareCredit(void const* a, void const* b);
    static int CompareDebit(void const* a, void const* b);
    static int CompareDate(void const* a, void const* b);
    static int CompareAccount(void const* a, void const* b);
    static int CompareStatus(void const* a, void const* b);
    static int CompareOwnerAccountAdminKey(void const* a, void const* b);
};

#define QVDB_FEE_INDEXES(X)                                                                        \
    X(OAAD, QVDBFee::CompareOwnerAccountAdminKey, Table, Key("OwnerAccountAdminKey"))

class QVDBFeeTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_FEE_INDEXES)

public:
    QVDBFeeTable(XDBDatabase* database, char const* tag);
    ~QVDBFeeTable() override;

    QVDB_TABLE(QVDBFee, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBFee* FindByOwnerAccountAdminKey(uint32_t student, uint32_t account, XString const& key);
    // A new fee also gets the key as its Name.
    QVDBFee* FindOrNewByOwnerAccountAdminKey(uint32_t student, uint32_t account, XString const& key);
#endif
};

#define QVDB_FEEACCOUNT_FIELDS(X)                                                                  \
    X(WORD, Category, QVDBUInt32, QVDB_NONE)                                                       \
    X(STR, AdminKey)                                                                               \
    X(STR, Code)                                                                                   \
    X(STR, Name)

class QVDBFeeAccount : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_FEEACCOUNT_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBFeeAccount)
    ~QVDBFeeAccount() override;

    static int CompareAdminKey(void const* a, void const* b);
};

#define QVDB_FEEACCOUNT_INDEXES(X) X(ADMK, QVDBFeeAccount::CompareAdminKey, Desktop, Key("AdminKey"))

class QVDBFeeAccountTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_FEEACCOUNT_INDEXES)

public:
    QVDBFeeAccountTable(XDBDatabase* database, char const* tag);
    ~QVDBFeeAccountTable() override;

    QVDB_TABLE(QVDBFeeAccount, XDBVariableRecTable)
#ifndef X_HANDHELD
    // Finds through ADMK (registered by the desktop school database); a new
    // account gets the key as AdminKey, Code and Name.
    QVDBFeeAccount* FindOrNewByAdminKey(XString const& key);
#endif
};
