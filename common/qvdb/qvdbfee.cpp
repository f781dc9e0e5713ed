/*
 * Orders fee and account records by comparators built from chains of fields, and looks records up
 * by key through a table's index. The table constructors call RegisterIndexes. A find-or-new
 * method searches first and, on a miss, builds a record carrying the same key values. That record
 * is not stored here: the caller owns it and must Put it for a later search to find it.
 */
#include "qvdbfee.h"

using namespace QVDBOrder;

QVDBFee::~QVDBFee() {}

int QVDBFee::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBFee::CompareName(void const* a, void const* b) { return QVDBChain<StrCI<kName>>(a, b); }
// The stored word compares unsigned, so -5000 (0xFFFFEC78) sorts after 125000.
int QVDBFee::CompareCredit(void const* a, void const* b) { return QVDBChain<Word<kCredit>>(a, b); }
int QVDBFee::CompareDebit(void const* a, void const* b) { return QVDBChain<Word<kDebit>>(a, b); }
int QVDBFee::CompareDate(void const* a, void const* b) { return QVDBChain<Word<kDate>>(a, b); }
int QVDBFee::CompareAccount(void const* a, void const* b) { return QVDBChain<Word<kFeeTypeIdx>>(a, b); }
// GetStatus is a bool, so there are just two groups: fees with a zero Credit come first, and a
// payment and a refund compare equal.
int QVDBFee::CompareStatus(void const* a, void const* b) { return QVDBChain<By<&QVDBFee::GetStatus>>(a, b); }
int QVDBFee::CompareOwnerAccountAdminKey(void const* a, void const* b)
{
    return QVDBChain<Owner, Word<kFeeTypeIdx>, StrCI<kAdminKey>>(a, b);
}

QVDBFeeTable::QVDBFeeTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBFeeTable::~QVDBFeeTable() {}

#ifndef X_HANDHELD
QVDBFee* QVDBFeeTable::FindByOwnerAccountAdminKey(uint32_t student, uint32_t account, XString const& key)
{
    // The lambda must set every field CompareOwnerAccountAdminKey reads; one left out would be
    // compared at its initial value and miss.
    return QVDBFind<QVDBFee>(Index(Idx::OAAD), GetDatabase(), [&](QVDBFee& r) {
        r.PutOwnerIdx(student);
        r.PutFeeTypeIdx(account);
        r.PutAdminKey(key.Get());
    });
}

QVDBFee* QVDBFeeTable::FindOrNewByOwnerAccountAdminKey(uint32_t student, uint32_t account, XString const& key)
{
    QVDBFee* fee = FindByOwnerAccountAdminKey(student, account, key);
    if (fee)
        return fee;
    fee = new QVDBFee(GetDatabase());
    fee->PutOwnerIdx(student);
    fee->PutFeeTypeIdx(account);
    fee->PutAdminKey(key.Get());
    // Only a new fee takes the key as its Name; one that was found keeps the Name it has.
    fee->PutName(key.Get());
    return fee;
}
#endif

QVDBFeeAccount::~QVDBFeeAccount() {}

int QVDBFeeAccount::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }

QVDBFeeAccountTable::QVDBFeeAccountTable(XDBDatabase* database, char const* tag)
    : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBFeeAccountTable::~QVDBFeeAccountTable() {}

#ifndef X_HANDHELD
QVDBFeeAccount* QVDBFeeAccountTable::FindOrNewByAdminKey(XString const& key)
{
    QVDBFeeAccount* account = QVDBFind<QVDBFeeAccount>(Index(Idx::ADMK), GetDatabase(),
                                                       [&](QVDBFeeAccount& r) { r.PutAdminKey(key.Get()); });
    if (account)
        return account;
    account = new QVDBFeeAccount(GetDatabase());
    account->PutAdminKey(key.Get());
    account->PutCode(key.Get());
    account->PutName(key.Get());
    return account;
}
#endif
