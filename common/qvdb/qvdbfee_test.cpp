/*
 * Checks how fee amounts are stored and ordered, and how fees and accounts are found by key. The
 * fixture gives each test empty tables in a scratch folder. Records come back from the tables as
 * raw pointers that the caller owns, so the tests hold them in unique_ptr.
 */
#include "qvdbfee.h"

#include <gtest/gtest.h>

#include <memory>

#include "qvdbtestsupport.h"

namespace {

class QVDBFeeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Fees = new QVDBFeeTable(&m_Database, "STUD_FEES");
        m_Accounts = new QVDBFeeAccountTable(&m_Database, "FEAC");
        // Own takes the tables over, so the two raw pointers only borrow them and the fixture
        // deletes nothing.
        m_Database.Own(m_Fees);
        m_Database.Own(m_Accounts);
    }
    // Reduces a comparator's result to -1, 0 or 1, since only its sign matters to the tests.
    static int Sign(int r) { return (r > 0) - (r < 0); }

    // Must stay ahead of m_Database, which is built from its Spec(). Members are destroyed in
    // reverse, so the database also goes before its folder.
    QVDBScratchFolder m_Folder;
    QVDBTestDatabase m_Database{m_Folder.Spec()};
    QVDBFeeTable* m_Fees = nullptr;
    QVDBFeeAccountTable* m_Accounts = nullptr;
};

TEST_F(QVDBFeeTest, AmountsAreSignedCurrencyWordsNeverClamped)
{
    m_Fees->OpenReadWrite();
    std::unique_ptr<QVDBFee> fee(m_Fees->FindOrNewByOwnerAccountAdminKey(4, 1, "F1"));
    EXPECT_STREQ("F1", fee->GetName());
    fee->PutCredit(XCurrency("12.50"));
    fee->PutDebit(XCurrency(static_cast<int64_t>(-125000)));
    // Amounts count ten-thousandths: 12.50 x 10000 = 125000. The debit of -125000 is stored as
    // 2^32 - 125000 = 0xFFFE17B8.
    EXPECT_EQ(125000u, fee->GetUInt32(QVDBFee::kCredit));
    EXPECT_EQ(0xFFFE17B8u, fee->GetUInt32(QVDBFee::kDebit));
    m_Fees->Put(fee.get());

    std::unique_ptr<QVDBFee> back(m_Fees->Get(0));
    EXPECT_EQ(125000, back->GetCredit().Raw());
    EXPECT_EQ(-125000, back->GetDebit().Raw());
    // Only the low 32 bits are kept: an amount beyond them wraps, as stored.
    back->PutCredit(XCurrency(static_cast<int64_t>(0x100000005LL)));
    // 0x100000005 is 2^32 + 5, so 5 remains.
    EXPECT_EQ(5, back->GetCredit().Raw());
}

TEST_F(QVDBFeeTest, CreditAndStatusOrders)
{
    QVDBFee refund(&m_Database), payment(&m_Database), none(&m_Database);
    refund.PutCredit(XCurrency(static_cast<int64_t>(-5000)));
    payment.PutCredit(XCurrency(static_cast<int64_t>(125000)));
    none.PutCredit(XCurrency());
    // The stored word compares unsigned: a refund sorts after every payment.
    EXPECT_EQ(1, Sign(QVDBFee::CompareCredit(&refund, &payment)));
    EXPECT_EQ(-1, Sign(QVDBFee::CompareCredit(&none, &payment)));
    EXPECT_FALSE(none.GetStatus());
    EXPECT_TRUE(refund.GetStatus());
    EXPECT_EQ(-1, Sign(QVDBFee::CompareStatus(&none, &refund)));
    // Both credits are nonzero, so the status order cannot tell them apart, although the credit
    // order can.
    EXPECT_EQ(0, QVDBFee::CompareStatus(&payment, &refund));
}

TEST_F(QVDBFeeTest, TheAccountIsPartOfTheFeeKey)
{
    m_Fees->OpenReadWrite();
    std::unique_ptr<QVDBFee> fee(m_Fees->FindOrNewByOwnerAccountAdminKey(4, 1, "F1"));
    m_Fees->Put(fee.get());
    // The key ignores case, so "f1" reaches the fee stored as record 0.
    std::unique_ptr<QVDBFee> same(m_Fees->FindOrNewByOwnerAccountAdminKey(4, 1, "f1"));
    EXPECT_EQ(0u, same->GetRecordIdx());
    // The same key under account 2 misses, and the new fee has no record number because it was
    // never put.
    std::unique_ptr<QVDBFee> other(m_Fees->FindOrNewByOwnerAccountAdminKey(4, 2, "F1"));
    EXPECT_EQ(XDBRecord::kNoIdx, other->GetRecordIdx());
    EXPECT_EQ(2u, other->GetFeeTypeIdx());
}

TEST_F(QVDBFeeTest, AccountsAreFoundOnlyThroughTheDesktopIndex)
{
    m_Accounts->OpenReadWrite();
    std::unique_ptr<QVDBFeeAccount> account(m_Accounts->FindOrNewByAdminKey("LUNCH"));
    EXPECT_STREQ("LUNCH", account->GetCode());
    EXPECT_STREQ("LUNCH", account->GetName());
    m_Accounts->Put(account.get());
    // Without ADMK the find has no index: every call makes a new account.
    std::unique_ptr<QVDBFeeAccount> unindexed(m_Accounts->FindOrNewByAdminKey("LUNCH"));
    EXPECT_EQ(XDBRecord::kNoIdx, unindexed->GetRecordIdx());

    m_Accounts->Close();
    m_Accounts->RegisterIndex(QVDBFeeAccountTable::Idx::ADMK);
    // The account was put while ADMK was not registered, so the index has to be built from the
    // stored records before a search can find it.
    m_Accounts->RebuildIndexes();
    m_Accounts->OpenReadWrite();
    std::unique_ptr<QVDBFeeAccount> found(m_Accounts->FindOrNewByAdminKey("lunch"));
    EXPECT_EQ(0u, found->GetRecordIdx());
}

} // namespace
