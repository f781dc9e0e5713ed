// Fee importers: the fee accounts (FEAC) and the fees of each student
// (STUD_FEES). A fee belongs to a student and an account and is known by
// its key under both; its amounts are a credit and a debit, each held in
// 32 bits of ten-thousandths. The builder later sums them into each
// student's balance.
#include <cstdint>
#include <memory>

#include "ilog.h"
#include "qvdbfee.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"
#include "xcurrency.h"

namespace {

using Importer = QVUniversalImport;

constexpr uint32_t kNone = 0xFFFFFFFF;

// Field ids of the fee tables.
constexpr int32_t kFeeAccountCode = 513;
constexpr int32_t kFeeAccountName = 514;
constexpr int32_t kFeeName = 518;
constexpr int32_t kFeeCategoryRef = 519;
constexpr int32_t kFeeTargetFeeRef = 520;
constexpr int32_t kFeeEnteredByStaffRef = 521;
constexpr int32_t kFeeMethod = 524;
constexpr int32_t kFeeMethodNumber = 525;
constexpr int32_t kFeeReceipt = 526;
constexpr int32_t kFeeDate = 527;
constexpr int32_t kFeeDueDateTime = 532;
constexpr int32_t kFeeNote = 533;

Importer::QVWordValue const kFeeCategories[] = {
    {"ACTIVITY", QVDBFee::kCategoryActivity},
    {"ATHLETIC", QVDBFee::kCategoryAthletic},
    {"CLASS", QVDBFee::kCategoryClass},
    {"ENROLLMENT", QVDBFee::kCategoryEnrollment},
    {"LUNCH", QVDBFee::kCategoryLunch},
    {"TRANSIT", QVDBFee::kCategoryTransit},
};

// The largest amount a fee word holds: 214748.3647.
constexpr int64_t kMaxAmount = INT32_MAX;

bool IsNew(XDBRecord const* record) { return record->GetRecordIdx() == XDBTable::kNoRecord; }

// Reads the amount of the column (an absent column counts as empty): false
// and 0 when it does not read. An amount past what a fee word holds would
// wrap; it is stored as the largest one, with a warning.
bool ReadFeeAmount(Importer& im, Importer::QVImportField* field, XCurrency& amount)
{
    XString value;
    if (field != nullptr)
        value = field->GetFullValue();
    if (!im.ReadCurrency(amount, value)) {
        amount = XCurrency();
        return false;
    }
    if (amount.Raw() > kMaxAmount) {
        im.Log->WarningF("%sFee amount %s is too large; 214748.3647 stored.", im.FileLocation(), value.Get());
        amount = XCurrency(kMaxAmount);
    }
    return true;
}

// The date and time columns, in id order from FeeDate to FeeDueDateTime:
// whether each sets the due date, the date, the time.
struct WhenColumn {
    bool due;
    bool date;
    bool time;
};

WhenColumn const kWhenColumns[] = {
    {false, true, false}, {false, false, true}, {false, true, true},
    {true, true, false},  {true, false, true},  {true, true, true},
};

// Stores the value of a date, time or date-time column; an unreadable value
// stores null.
void StoreWhen(Importer& im, QVDBFee* fee, WhenColumn const& column, XString const& value)
{
    XDateTime when;
    if (column.date && column.time) {
        if (!im.ReadDateTime(when, value))
            when = XDateTime();
    } else if (column.date) {
        im.ReadDate(when.Date(), value);
    } else {
        im.ReadTime(when.Time(), value);
    }
    if (column.date)
        column.due ? fee->PutDueDate(when.Date()) : fee->PutDate(when.Date());
    if (column.time)
        column.due ? fee->PutDueTime(when.Time()) : fee->PutTime(when.Time());
}

}  // namespace

uint32_t QVUniversalImport::FeeCategoryFromString(XString const& value)
{
    return WordTableValue(value, kFeeCategories, sizeof kFeeCategories / sizeof kFeeCategories[0],
                          QVDBFee::kCategoryDefault, QVDBFee::kCategoryDefault, kWarnedFeeCategory,
                          "%sUnrecognized fee category: %s, assuming DEFAULT.");
}

void QVUniversalImport::StoreFeeAccountFields()
{
    QVDBFeeAccountTable* accounts = SchoolDB->m_FEAC;
    std::unique_ptr<QVDBFeeAccount> account(GetFeeAccount(KeyField->GetFullValue()));
    MarkRecordRead(accounts, account.get());
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        if (field->FieldDef->ID == kFeeAccountCode)
            account->PutCode(CaseAsProperNameMinLen(field->GetFullValue(), 4));
        else if (field->FieldDef->ID == kFeeAccountName)
            account->PutName(CaseAsProperName(field->GetFullValue()));
    }
    PutRecord(accounts, account.get());
}

void QVUniversalImport::StoreFeeFields()
{
    XString studentKey = KeyField->GetFullValue();
    if (IsBlankPersonKey(studentKey, false))
        return;
    GetRetainedStudent(studentKey);
    uint32_t const owner = RetainedStudent->GetRecordIdx();
    uint32_t const account = GetFeeAccountIdx(FeeAccountField != nullptr ? FeeAccountField->GetFullValue() : XString());
    XString const feeKey = FeeKeyField->GetFullValue();
    QVDBFeeTable* fees = SchoolDB->m_STUD_FEES;
    std::unique_ptr<QVDBFee> fee(fees->FindByOwnerAccountAdminKey(owner, account, feeKey));

    // Both amounts are read: a line may carry a charge and a payment.
    XCurrency credit;
    XCurrency debit;
    bool const hasCredit = ReadFeeAmount(*this, FeeCreditField, credit);
    bool const hasDebit = ReadFeeAmount(*this, FeeDebitField, debit);
    if (!hasCredit && !hasDebit && !fee)
        return;
    if (!fee)
        fee.reset(fees->FindOrNewByOwnerAccountAdminKey(owner, account, feeKey));
    fee->PutCredit(credit);
    fee->PutDebit(debit);
    MarkRecordRead(fees, fee.get());

    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t const id = field->FieldDef->ID;
        switch (id) {
        case kFeeName:
            fee->PutName(field->GetFullValue());
            break;
        case kFeeCategoryRef:
            fee->PutCategory(FeeCategoryFromString(field->GetFullValue()));
            break;
        case kFeeTargetFeeRef: {
            // An empty reference names no fee (it would make one with an
            // empty key).
            XString targetKey = field->GetFullValue();
            if (targetKey.Length() == 0) {
                fee->PutTargetFeeIdx(kNone);
                break;
            }
            // A new fee naming itself is stored first, so the target finds
            // it instead of making a second fee under its key.
            if (IsNew(fee.get()) && targetKey.CompareCI(feeKey) == 0)
                PutRecord(fees, fee.get());
            std::unique_ptr<QVDBFee> target(fees->FindOrNewByOwnerAccountAdminKey(owner, account, targetKey));
            MarkRecordRead(fees, target.get());
            if (target->GetUInt32(QVDBFee::kCredit) == kNone)
                target->PutCredit(XCurrency());
            if (target->GetUInt32(QVDBFee::kDebit) == kNone)
                target->PutDebit(XCurrency());
            PutRecord(fees, target.get());
            fee->PutTargetFeeIdx(target->GetRecordIdx());
            break;
        }
        case kFeeEnteredByStaffRef: {
            // An empty reference names nobody (it would make a staff member
            // with an empty key).
            XString staffKey = field->GetFullValue();
            if (staffKey.Length() == 0) {
                fee->PutEnteredByStaffIdx(kNone);
                break;
            }
            // The header opens no staff table for fees.
            SchoolDB->m_STAF->OpenReadWrite();
            fee->PutEnteredByStaffIdx(GetStaffIdx(staffKey));
            break;
        }
        case kFeeMethod:
            fee->PutMethod(field->GetFullValue());
            break;
        case kFeeMethodNumber:
            fee->PutMethodNumber(field->GetFullValue());
            break;
        case kFeeReceipt:
            fee->PutReceipt(field->GetFullValue());
            break;
        case kFeeNote:
            fee->PutNote(field->GetFullValue());
            break;
        default:
            if (id >= kFeeDate && id <= kFeeDueDateTime)
                StoreWhen(*this, fee.get(), kWhenColumns[id - kFeeDate], field->GetFullValue());
            break;
        }
    }
    PutRecord(fees, fee.get());
}
