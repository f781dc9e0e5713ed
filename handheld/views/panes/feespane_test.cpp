// The fees pane over the sample card: a student's fee rows, their order by
// amount, the cut (not rounded) amounts and the staff chapter's pane
// without a table.

#include "feespane.h"

#include "ownedrecordpanetest.h"

using FeesPaneTest = PaneCardTest;

// The two lunch charges differ in both date and amount, so the date order (35.25 first) and the
// ascending debit order (12.50 first) cannot be mistaken for each other.
TEST_F(FeesPaneTest, ListsAStudentsFeesAndSortsThemByAmount)
{
    FeesPane pane(&students, school, school->m_STUD_FEES);
    EXPECT_EQ(Titles(pane), (std::vector<std::string>{"Date", "Activity", "Debit", "Credit"}));
    XDBRecord* student = StudentByKey("100001");
    ASSERT_NE(student, nullptr);
    EXPECT_EQ(student->GetRecordIdx(), 107u);
    Show(pane, student, "Date");
    ASSERT_EQ(pane.RowCount(), 2);
    EXPECT_EQ(Row(pane, 0), (std::vector<std::string>{"10/08", "Lunch Charge", "35.25", "0.00"}));
    EXPECT_EQ(Row(pane, 1), (std::vector<std::string>{"10/28", "Lunch Charge", "12.50", "0.00"}));
    EXPECT_EQ(pane.Message().Get(), std::string(""));

    Show(pane, student, "Debit");
    EXPECT_EQ(Row(pane, 0)[2], "12.50");
    // The third argument turns the order round, which brings 35.25 back to the top.
    Show(pane, student, "Debit", true);
    EXPECT_EQ(Row(pane, 0)[2], "35.25");
    EXPECT_EQ(Detail(pane, 0, FeesPane::kDebit), "");
    // Row 5 lies past the two loaded rows, and asking for its detail must give an empty text.
    EXPECT_EQ(Detail(pane, 5, FeesPane::kActivity), "");
}

// Rounding would turn 12.5099 into 12.51, so the first value tells cutting from rounding; the last
// one checks that the sign survives.
TEST_F(FeesPaneTest, AmountsCutTheirLastTwoDecimals)
{
    EXPECT_EQ(std::string(FeeAmountText(125099).Get()), "12.50");
    EXPECT_EQ(std::string(FeeAmountText(0).Get()), "0.00");
    EXPECT_EQ(std::string(FeeAmountText(-50000).Get()), "-5.00");
}

TEST_F(FeesPaneTest, EmptyOrTablelessPanesSayNothingWasEntered)
{
    FeesPane staffPane(&staff, school, nullptr);
    Show(staffPane, Record(school->m_STAF, 0));
    EXPECT_EQ(staffPane.RowCount(), 0);

    FeesPane pane(&students, school, school->m_STUD_FEES);
    pane.Update(nullptr);  // bound to nothing: no table is read
    EXPECT_EQ(pane.RowCount(), 0);
    EXPECT_FALSE(school->m_STUD_FEES->IsOpen());
}

// Rows are added by hand here, so the amounts do not depend on the sample card.
TEST_F(FeesPaneTest, RefundsReadAsNegativeAmounts)
{
    RowsPane<FeesPane> pane(&students, school, school->m_STUD_FEES);
    auto fee = [this](char const* name, int32_t debit, int32_t credit) {
        auto* record = new QVDBFee(school);
        record->PutString(QVDBFee::kName, name);
        // Amounts are stored as unsigned words: -50000 goes in as 4294917296 and has to come back
        // as -5.00.
        record->PutUInt32(QVDBFee::kDebit, uint32_t(debit));
        record->PutUInt32(QVDBFee::kCredit, uint32_t(credit));
        return record;
    };
    pane.Add(fee("Trip", 125099, 0));
    pane.Add(fee("Refund", 0, -50000));
    pane.Add(fee("Paid", 0, 100000));
    pane.SortBy("Credit");
    EXPECT_EQ(ColumnTexts(pane, 3), (std::vector<std::string>{"-5.00", "0.00", "10.00"}));
    // The debits follow the credit order Refund, Trip, Paid, which shows that whole rows moved and
    // not just one column.
    EXPECT_EQ(ColumnTexts(pane, 2), (std::vector<std::string>{"0.00", "12.50", "0.00"}));
}
