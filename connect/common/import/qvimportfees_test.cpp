/*
 * Feeds short fee tables through the importer as text and checks the records and log lines they
 * leave behind. ReadText takes a header line and its data lines; the tests then read the school's
 * tables back and compare amounts, references and dates with the columns. Raw amounts are in
 * ten-thousandths, so 1 is stored as 10000. Several tests send two lines for one key, because a
 * later line updates the stored fee and the order of lines matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qvdbfee.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvimportlinetestsupport.h"
#include "qvldboptimtablebuilder.h"

namespace {

// Fee returns the first record with the key, whatever its account, so a test that uses one key
// under several accounts has to walk the table itself.
class ImportFeesTest : public QVImportLineTest {
protected:
    // The stored fee of the key, or null.
    std::unique_ptr<QVDBFee> Fee(char const* key)
    {
        // The loop variable refers to an element of a temporary list that lives until the loop
        // ends; moving the pointer out lets the record outlive that list.
        for (auto& fee : All<QVDBFee>(school->m_STUD_FEES))
            if (XString(fee->GetAdminKey()) == key)
                return std::move(fee);
        return nullptr;
    }

    // "<code>|<name>" of each fee account, in record order.
    Lines Accounts()
    {
        Lines out;
        for (auto const& account : All<QVDBFeeAccount>(school->m_FEAC))
            out.push_back(std::string(account->GetCode()) + "|" + account->GetName());
        return out;
    }
};

TEST_F(ImportFeesTest, CreditsAndDebitsAreStoredInTenThousandths)
{
    ReadText("FeeStdRef,FeeKey,FeeCredit,FeeDebit,FeeCategoryRef\r\n"
             "5,F1,12.5,,transit\r\n"
             "5,F2,,25,\r\n"
             "5,F3,x,,\r\n"
             "5,F4,10,3,\r\n");
    // The header has no account column, so the fees are filed under the account made for an empty
    // key.
    EXPECT_EQ(Lines({"school|school"}), Accounts());

    auto f1 = Fee("F1");
    ASSERT_TRUE(f1);
    EXPECT_EQ(0u, f1->GetFeeTypeIdx());
    EXPECT_EQ(0u, f1->GetOwnerIdx());
    EXPECT_EQ(125000, f1->GetCredit().Raw());
    EXPECT_EQ(0, f1->GetDebit().Raw());
    EXPECT_EQ(7u, f1->GetCategory());
    // No name column was given; the new fee carries its key as its name.
    EXPECT_STREQ("F1", f1->GetName());
    EXPECT_TRUE(f1->IsImportedNow());
    EXPECT_EQ(250000, Fee("F2")->GetDebit().Raw());
    EXPECT_EQ(0u, Fee("F2")->GetCategory());
    // Neither amount of F3 reads and no such fee is stored yet, so the line is dropped before a
    // record is made.
    EXPECT_FALSE(Fee("F3"));
    // Both amounts of one line are kept.
    EXPECT_EQ(100000, Fee("F4")->GetCredit().Raw());
    EXPECT_EQ(30000, Fee("F4")->GetDebit().Raw());
    // Only the x is reported: the empty amounts of the other lines store 0 silently. This check
    // comes before the build, which writes to the same log.
    EXPECT_EQ(Lines({"4 t.QDE, 4: Currency value could not be translated: x"}), log.lines);

    school->CloseAllTables();
    importer.Builder->BuildTables(nullptr, &log, school.get(), 0, nullptr);
    // Credits of 12.5 + 10 less debits of 25 + 3 give -5.5, or -55000 ten-thousandths, which is
    // 0xFFFF2928 as an unsigned 32-bit word.
    EXPECT_EQ(0xFFFF2928u, All<QVDBStudent>(school->m_STUD)[0]->GetFeeBalance());
}

TEST_F(ImportFeesTest, AmountsPastWhatAFeeHoldsAreCut)
{
    // 300000 would need 3000000000 ten-thousandths, more than INT32_MAX. 214748.3647 is exactly
    // the limit and is stored without a warning.
    ReadText("FeeStdRef,FeeKey,FeeCredit,FeeDebit\r\n"
             "5,F1,300000,214748.3647\r\n"
             "5,F2,,999999999999\r\n");
    EXPECT_EQ(INT32_MAX, Fee("F1")->GetCredit().Raw());
    EXPECT_EQ(INT32_MAX, Fee("F1")->GetDebit().Raw());
    EXPECT_EQ(INT32_MAX, Fee("F2")->GetDebit().Raw());
    EXPECT_EQ(Lines({"7 t.QDE, 2: Fee amount 300000 is too large; 214748.3647 stored.",
                     "7 t.QDE, 3: Fee amount 999999999999 is too large; 214748.3647 stored."}),
              Problems());
}

TEST_F(ImportFeesTest, AStoredFeeWithoutAmountsKeepsItsOtherColumns)
{
    ReadText("FeeStdRef,FeeKey,FeeDebit,FeeName,FeeMethod,FeeMethodNumber,FeeReceipt,FeeNote,FeeCategoryRef\r\n"
             "5,F1,7,Trip,Cash,12,R9,paid,field trip\r\n"
             "5,f1,,Trip fee,Check,13,R10,late,ATHLETIC\r\n"
             "5,F2,,Lost,,,,,museum\r\n");
    auto fee = Fee("F1");
    ASSERT_TRUE(fee);
    // The second line finds the fee although its key is written f1. Its empty debit replaces the 7
    // with 0, and its other columns are still stored.
    EXPECT_EQ(0, fee->GetDebit().Raw());
    EXPECT_EQ(0, fee->GetCredit().Raw());
    EXPECT_STREQ("Trip fee", fee->GetName());
    EXPECT_STREQ("Check", fee->GetMethod());
    EXPECT_STREQ("13", fee->GetMethodNumber());
    EXPECT_STREQ("R10", fee->GetReceipt());
    EXPECT_STREQ("late", fee->GetNote());
    EXPECT_EQ(2u, fee->GetCategory());
    // F2 has no amount and no stored fee, so its name and category are never looked at.
    EXPECT_EQ(1u, All<QVDBFee>(school->m_STUD_FEES).size());
    // One category warning per header, none for the dropped line.
    EXPECT_EQ(Lines({"7 t.QDE, 2: Unrecognized fee category: field trip, assuming DEFAULT."}), Problems());
}

TEST_F(ImportFeesTest, TargetsAndStaffAreFoundOrMadeUnlessEmpty)
{
    ReadText("FeeStdRef,FeeKey,FeeCredit,FeeTargetFeeRef,FeeEnteredByStaffRef\r\n"
             "5,P1,5,C1,T9\r\n"
             "5,S1,1,s1,\r\n"
             "5,P2,2,,\r\n"
             "5,C1,20,,t9\r\n");
    auto fees = All<QVDBFee>(school->m_STUD_FEES);
    // P1 names C1 before C1 has a line of its own, so C1 is made with zero amounts. The last line
    // then finds that record and sets its credit to 20 instead of adding a fifth fee.
    ASSERT_EQ(4u, fees.size());
    auto p1 = Fee("P1");
    auto c1 = Fee("C1");
    EXPECT_EQ(c1->GetRecordIdx(), p1->GetTargetFeeIdx());
    EXPECT_EQ(200000, c1->GetCredit().Raw());
    EXPECT_EQ(0, c1->GetDebit().Raw());
    // The fee naming itself is stored once and points to itself.
    auto s1 = Fee("S1");
    EXPECT_EQ(s1->GetRecordIdx(), s1->GetTargetFeeIdx());
    EXPECT_EQ(10000, s1->GetCredit().Raw());
    EXPECT_EQ(kNone, s1->GetEnteredByStaffIdx());
    EXPECT_EQ(kNone, Fee("P2")->GetTargetFeeIdx());

    auto staff = All<QVDBStaff>(school->m_STAF);
    // T9 and t9 lead to one staff record, which keeps the spelling that made it.
    ASSERT_EQ(1u, staff.size());
    EXPECT_STREQ("T9", staff[0]->GetAdminKey());
    EXPECT_EQ(0u, p1->GetEnteredByStaffIdx());
    EXPECT_EQ(0u, c1->GetEnteredByStaffIdx());
    EXPECT_TRUE(Problems().empty());
}

TEST_F(ImportFeesTest, AccountsKeepShortCodesAsWritten)
{
    ReadText("FeeAccountKey,FeeAccountCode,FeeAccountName\r\n"
             "LIB,LIB FINES,LIBRARY FINES\r\n"
             "ATH,ATHLETICS,athletics\r\n"
             "*\r\n"
             "FeeStdRef,FeeAccountRef,FeeKey,FeeDebit\r\n"
             "5,LIB,F1,1\r\n"
             "5,ath,F1,2\r\n"
             "5,NEW,F1,3\r\n");
    // Codes and names are cased by different rules: the code LIB FINES stays as it is, while the
    // name LIBRARY FINES becomes Library Fines.
    Lines const accounts = Accounts();
    ASSERT_EQ(3u, accounts.size());
    EXPECT_EQ("LIB FINES|Library Fines", accounts[0]);
    EXPECT_EQ("Athletics|Athletics", accounts[1]);
    // A search from the back limited to position 0 tests for a prefix. The account was made by the
    // fee line that refers to it, and its name is left open.
    EXPECT_EQ(0u, accounts[2].rfind("NEW|", 0));
    // One key under three accounts: three fees.
    auto fees = All<QVDBFee>(school->m_STUD_FEES);
    ASSERT_EQ(3u, fees.size());
    // Fees and accounts were made in the same order, so fee i must point to account i; the
    // reference ath finds ATH rather than making a fourth account.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(i, fees[i]->GetFeeTypeIdx());
}

TEST_F(ImportFeesTest, DatesThatDoNotReadStoreNull)
{
    ReadText("FeeStdRef,FeeKey,FeeDebit,FeeDateTime,FeeDueDate,FeeDueTime\r\n"
             "5,F1,1,20250110 08:00:00 AM,20250201,09:30:00 AM\r\n"
             "5,F2,1,20250110 08:00:00 AM,20250201,09:30:00 AM\r\n"
             "5,F2,1,soon,,\r\n");
    auto f1 = Fee("F1");
    EXPECT_EQ(XDate("YYYYMMDD", "20250110"), f1->GetDate());
    // Times count milliseconds since midnight, so 8:00 is 8 * 3600000.
    EXPECT_EQ(XTime(8u * 3600000u), f1->GetTime());
    EXPECT_EQ(XDate("YYYYMMDD", "20250201"), f1->GetDueDate());
    EXPECT_EQ(XTime(9u * 3600000u + 30u * 60000u), f1->GetDueTime());
    auto f2 = Fee("F2");
    // The first F2 line stored real values, so these nulls show that an unreadable or empty column
    // clears what was there. The single value "soon" clears both date and time.
    EXPECT_TRUE(f2->GetDate().IsNull());
    EXPECT_TRUE(f2->GetTime().IsNull());
    EXPECT_TRUE(f2->GetDueDate().IsNull());
    EXPECT_TRUE(f2->GetDueTime().IsNull());
}

TEST_F(ImportFeesTest, ABlankStudentKeyStoresNothing)
{
    ReadText("FeeStdRef,FeeKey,FeeCredit\r\n"
             ",F1,5\r\n");
    // The credit is valid, so the blank key alone stops the line, and it does so before a student
    // or account is looked up or made.
    EXPECT_EQ(0u, All<QVDBStudent>(school->m_STUD).size());
    EXPECT_EQ(0u, All<QVDBFee>(school->m_STUD_FEES).size());
    EXPECT_EQ(0u, All<QVDBFeeAccount>(school->m_FEAC).size());
    EXPECT_EQ(Lines({"4 t.QDE, 2: Blank student key used, line not stored."}), log.lines);
}

TEST_F(ImportFeesTest, CategoriesReadWithoutRegardToCase)
{
    struct Case {
        char const* word;
        uint32_t category;
    };
    // The order matters: "other" uses up the one warning, so "again" falls back to 0 silently. The
    // empty word gives 0 without a warning.
    for (Case const& c : {Case{"activity", 1}, Case{"Athletic", 2}, Case{"CLASS", 3}, Case{"enrollment", 4},
                          Case{"Lunch", 5}, Case{"tRANSIT", 7}, Case{"", 0}, Case{"other", 0}, Case{"again", 0}})
        EXPECT_EQ(c.category, importer.FeeCategoryFromString(XString(c.word))) << c.word;
    EXPECT_EQ(Lines({"7 Unrecognized fee category: other, assuming DEFAULT."}), log.lines);
}

}  // namespace
