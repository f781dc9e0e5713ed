// Person post-processing, phases 11-16 and 21 of a builder run: contact
// call orders made dense, the highest note and medical severities of each
// person, each medical condition's effective severity, and each student's
// fee balance. Each phase walks its master table once by record index and
// reaches the dependent records through one owner search per record; only
// one person's records are held at a time.
#include "qvldboptimtablebuilder.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>

#include "qvdbcontact.h"
#include "qvdbfee.h"
#include "qvdbmainperson.h"
#include "qvdbnote.h"
#include "qvdbstudent.h"
#include "qvldbbuilderrecords.h"
#include "qvldbschooldatabase.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"

using QVLDBBuilderRecords::ReadOwned;
using QVLDBBuilderRecords::Records;

// Replaces the call orders of each owner's visible contacts by their rank from 0. Orders 9, 5 with
// the don't-contact flag, and 5 without it become 2, 1 and 0. The persons table is opened only for
// its count: every index is searched, whether or not a person record can be read there.
void QVLDBOptimTableBuilder::ProcessContactCallOrder(QVDBMainPersonTable* persons, QVDBContactTable* contacts)
{
    persons->OpenRead();
    contacts->OpenReadWrite();
    XDBIndex* const okey = contacts->Index(QVDBContactTable::Idx::OKEY);
    uint32_t const count = persons->Count();
    for (uint32_t i = 0; i < count; ++i) {
        Records owned = ReadOwned(contacts, okey, i, true);
        // Equal contacts keep the owner index's order.
        std::stable_sort(owned.begin(), owned.end(), [](auto const& a, auto const& b) {
            return QVDBContact::CompareCallOrderFactored(a.get(), b.get()) < 0;
        });
        uint32_t order = 0;
        for (auto const& record : owned) {
            auto* contact = static_cast<QVDBContact*>(record.get());
            // Hidden contacts are not in the list and keep their stored order, which may therefore
            // equal that of a visible contact.
            contact->PutCallOrder(order++);
            contacts->Put(contact);
        }
        JobStep();
    }
    m_SchoolDB->CloseAllTables();
}

// Returns the highest severity among the owner's visible notes that have a title or content, or 0
// if there are none. It also hides empty notes, so the caller must have opened the table for
// writing.
uint32_t QVLDBOptimTableBuilder::ProcessRecordNotes(QVDBNoteTable* notes, uint32_t ownerIdx)
{
    uint32_t severity = 0;
    for (auto const& record : ReadOwned(notes, notes->Index(QVDBNoteTable::Idx::OADM), ownerIdx, true)) {
        auto* note = static_cast<QVDBNote*>(record.get());
        // Both texts must be empty; a title alone keeps the note. The severity of a note hidden
        // here is not counted, and later runs no longer read it.
        if (XString(note->GetTitle()) == "" && XString(note->GetContent()) == "") {
            note->ClearVisible();
            notes->Put(note);
            continue;
        }
        severity = std::max(severity, note->GetSeverity());
    }
    return severity;
}

void QVLDBOptimTableBuilder::ProcessPersonNotes(QVDBNoteTable* notes, QVDBMainPersonTable* persons)
{
    notes->OpenReadWrite();
    persons->OpenReadWrite();
    uint32_t const count = persons->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<XDBRecord> record(persons->Get(i));
        // The cast keeps a null record null, so an index without a person is skipped together with
        // its notes.
        if (auto* person = static_cast<QVDBMainPerson*>(record.get())) {
            // Written even when the result is 0, so that a severity from an earlier run does not
            // outlive its notes.
            person->PutNoteSeverity(ProcessRecordNotes(notes, i));
            persons->Put(person);
        }
        JobStep();
    }
    m_SchoolDB->CloseAllTables();
}

// Stores in each condition the higher of its own severity and its type's. The result goes back
// into the same field, which ProcessPersonMedical then reads, so for a given table this phase has
// to come first: a leftover kNone would win the maximum there as the largest number.
void QVLDBOptimTableBuilder::ProcessMedicalTable(XDBCustomFieldTable* conditions)
{
    XDBCustomFieldDefTable* types = m_SchoolDB->m_MECT;
    conditions->OpenReadWrite();
    types->OpenRead();
    // The condition types, read once: their severities by record index.
    std::vector<uint32_t> typeSeverity(types->Count(), kNone);
    for (uint32_t t = 0; t < types->Count(); ++t) {
        std::unique_ptr<XDBCustomFieldDef> type(types->Get(t));
        if (type)
            typeSeverity[t] = type->GetValueType();
    }
    uint32_t const count = conditions->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<XDBCustomField> condition(conditions->Get(i));
        if (condition) {
            uint32_t severity = condition->GetUInt32(XDBCustomField::kWordValueType);
            uint32_t const typeIdx = condition->GetFieldDefIdx();
            // An index past the end of the types, kNone included, counts as a type without a
            // severity, as does a type record that could not be read.
            uint32_t const typeValue = typeIdx < typeSeverity.size() ? typeSeverity[typeIdx] : kNone;
            // kNone needs its own test because as a number it is above every severity. Own 0 and
            // type 2 give 2, own 2 and type 1 stay 2, and own kNone with type 1 gives 1.
            if (typeValue != kNone && (severity == kNone || severity < typeValue))
                severity = typeValue;
            condition->PutUInt32(XDBCustomField::kWordValueType, severity == kNone ? 0 : severity);
            conditions->Put(condition.get());
        }
        JobStep();
    }
    m_SchoolDB->CloseAllTables();
}

// Takes the highest effective severity of each person's visible conditions. A person without any
// gets 0, which also clears an earlier value.
void QVLDBOptimTableBuilder::ProcessPersonMedical(XDBCustomFieldTable* conditions, QVDBMainPersonTable* persons)
{
    persons->OpenReadWrite();
    conditions->OpenRead(conditions->GetOwnerFieldDefIndex());
    uint32_t const count = persons->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<XDBRecord> record(persons->Get(i));
        if (auto* person = static_cast<QVDBMainPerson*>(record.get())) {
            uint32_t severity = 0;
            for (auto const& condition : ReadOwned(conditions, conditions->GetOwnerFieldDefIndex(), i, true))
                severity = std::max(severity, condition->GetUInt32(XDBCustomField::kWordValueType));
            person->PutMedSeverity(severity);
            persons->Put(person);
        }
        JobStep();
    }
    m_SchoolDB->CloseAllTables();
}

namespace {

// An amount of ten-thousandths as "-214748.3648".
XString TenThousandths(int64_t amount)
{
    char text[32];
    // The negation is done in unsigned arithmetic, because negating the lowest int64_t would
    // overflow.
    uint64_t const magnitude = amount < 0 ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    // The sign is printed apart from the digits; otherwise -5000 would lose it, since its whole
    // part is 0. It comes out as "-0.5000".
    std::snprintf(text, sizeof text, "%s%" PRIu64 ".%04" PRIu64, amount < 0 ? "-" : "", magnitude / 10000,
                  magnitude % 10000);
    return XString(text);
}

} // namespace

// Stores credits less debits of each student's visible fees. Credits of 125000 and 100000 with
// debits of 250000 and 30000 give -55000, that is -5.5000. A student without fees gets 0.
void QVLDBOptimTableBuilder::CalcFeeBalances()
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    QVDBFeeTable* fees = db->m_STUD_FEES;
    XDBIndex* const oaad = fees->Index(QVDBFeeTable::Idx::OAAD);
    fees->OpenRead(oaad);
    QVDBStudentTable* students = db->m_STUD;
    students->OpenReadWrite();
    uint32_t const count = students->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<QVDBStudent> student(students->Get(i));
        if (student) {
            // Credits and debits are signed 32-bit ten-thousandths; their sum
            // is taken in 64 bits so that a large balance is not wrapped.
            int64_t balance = 0;
            for (auto const& record : ReadOwned(fees, oaad, i, true)) {
                auto const* fee = static_cast<QVDBFee const*>(record.get());
                balance += static_cast<int32_t>(fee->GetUInt32(QVDBFee::kCredit));
                balance -= static_cast<int32_t>(fee->GetUInt32(QVDBFee::kDebit));
            }
            // Clamped rather than cut to 32 bits, which could turn a large credit into a debt:
            // 4000000000 is stored as 2147483647, not as -294967296. The warning names the stored
            // amount.
            int64_t const stored = std::min<int64_t>(std::max<int64_t>(balance, INT32_MIN), INT32_MAX);
            if (stored != balance)
                LogWarning(XString("Fee balance of student ") + student->GetAdminKey() + " is out of range; " +
                           TenThousandths(stored) + " stored.");
            student->PutFeeBalance(static_cast<uint32_t>(static_cast<int32_t>(stored)));
            students->Put(student.get());
        }
        JobStep();
    }
    db->CloseAllTables();
}
