#pragma once
// FeesPane: a student's fee entries (STUD_FEES) as a grid: date, activity,
// debit and credit. A pane made without a fees table (the staff chapter's)
// loads no rows.

#include "ownedrecordpane.h"

class QVDBSchoolDatabase;
class XDBTable;

class FeesPane : public OwnedRecordPane {
public:
    enum Kind : int32_t { kDate = 0, kActivity = 1, kDebit = 2, kCredit = 3 };

    FeesPane(ChapterView const* chapter, QVDBSchoolDatabase* school, XDBTable* fees);

    void Load(IProgress* progress) override;
    // "Activity" 1000 pixels, the others the width of a date.
    void CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer) override;

protected:
    int CompareRows(int32_t kind, PaneRow const& a, PaneRow const& b) const override;
    void FillCell(int32_t kind, PaneRow const& row, XString& text, XUICell& cell) const override;
    // Activity: the fee's note; other kinds "".
    void Detail(int32_t kind, PaneRow const& row, XString& out) const override;

private:
    QVDBSchoolDatabase* m_school;
    XDBTable* m_fees;
};

// An amount in ten-thousandths as the fee cells show it: two decimals, the
// last two of four cut ("12.50" for 12.5099).
XString FeeAmountText(int64_t tenThousandths);
