/*
 * Shows one owner's fee records as a sortable grid. Load lets the base class start the load, then
 * fetches the owner's records through a fee table index into rows; CompareRows, FillCell and
 * Detail later read those same records by column kind. The fee table is optional: without it, or
 * without a bound owner, Load ends before any row is added.
 */
#include "feespane.h"

#include "iprogress.h"
#include "panecompare.h"
#include "qvdbfee.h"
#include "qvdbschooldatabase.h"
#include "xcurrency.h"
#include "xdate.h"
#include "xuicolumn.h"

namespace {

// Every row of this pane must hold a fee record, because the cast is unchecked.
QVDBFee const& Fee(PaneRow const& row)
{
    return static_cast<QVDBFee const&>(*row.record);
}

}  // namespace

XString FeeAmountText(int64_t tenThousandths)
{
    return XCurrency(tenThousandths).ToString();
}

FeesPane::FeesPane(ChapterView const* chapter, QVDBSchoolDatabase* school, XDBTable* fees)
    : OwnedRecordPane("", chapter), m_school(school), m_fees(fees)
{
    AddColumn("Date", 0, XUIColumn::kFrozen, kDate);
    AddColumn("Activity", 0, XUIColumn::kFrozen, kActivity);
    AddColumn("Debit", 0, XUIColumn::kAlignRight, kDebit);
    AddColumn("Credit", 0, XUIColumn::kAlignRight, kCredit);
}

void FeesPane::Load(IProgress* progress)
{
    if (!NeedsLoad())
        return;
    OwnedRecordPane::Load(progress);
    // The cast of a null table gives null, so a pane built without one takes the same early return
    // as a pane without an owner.
    auto* fees = dynamic_cast<QVDBFeeTable*>(m_fees);
    if (Owner() == nullptr || fees == nullptr)
        return;
    {
        QVDBFee probe(m_school);
        AddOwnedRows(fees, fees->Index(QVDBFeeTable::Idx::OAAD), probe,
                     [](XDBRecord const&) -> XDBRecord* { return nullptr; });
    }
    if (!HasRows())
        SetNounMessage("No fees have been entered for this %s.");
    if (progress != nullptr)
        progress->Inc(1);
}

void FeesPane::CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer)
{
    int32_t const dateWidth = DateColumnWidth(measurer);
    for (int32_t i = 0; i < n; ++i)
        widths[i] = columns[i]->Kind() == kActivity ? 1000 : dateWidth;
}

// Equal debits or credits fall back to the name order, and kActivity reaches it directly through
// the default case. Dates are left to CompareDate alone.
int FeesPane::CompareRows(int32_t kind, PaneRow const& a, PaneRow const& b) const
{
    QVDBFee const& x = Fee(a);
    QVDBFee const& y = Fee(b);
    int result = 0;
    switch (kind) {
    case kDate:
        return QVDBFee::CompareDate(&x, &y);
    case kDebit:
        result = PaneCompareValues(x.GetDebit(), y.GetDebit());
        break;
    case kCredit:
        result = PaneCompareValues(x.GetCredit(), y.GetCredit());
        break;
    default:
        break;
    }
    return result != 0 ? result : QVDBFee::CompareName(&x, &y);
}

void FeesPane::FillCell(int32_t kind, PaneRow const& row, XString& text, XUICell& /*cell*/) const
{
    QVDBFee const& fee = Fee(row);
    switch (kind) {
    case kDate:
        // 0xFFFFFFFF marks a fee without a date; its cell keeps the text it came with instead of a
        // formatted date.
        if (fee.GetUInt32(QVDBFee::kDate) != 0xFFFFFFFF)
            text = XDate(fee.GetUInt32(QVDBFee::kDate)).ToString("MM/DD");
        break;
    case kActivity:
        text = fee.GetName();
        break;
    case kDebit:
        text = FeeAmountText(fee.GetDebit().Raw());
        break;
    case kCredit:
        text = FeeAmountText(fee.GetCredit().Raw());
        break;
    default:
        break;
    }
}

void FeesPane::Detail(int32_t kind, PaneRow const& row, XString& out) const
{
    if (kind == kActivity)
        out = Fee(row).GetNote();
}
