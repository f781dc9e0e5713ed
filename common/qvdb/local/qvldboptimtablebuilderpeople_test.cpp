/*
 * Runs the builder over small sets of students and staff and checks what it derives for each
 * person: contact call orders, note and medical severities, and fee balances. Each test fills the
 * tables through small local helpers that store one record and return its index, hides some
 * records with Edit, calls Run and reads the results back by index. Hidden records are mixed in
 * with values that would change the result if they were counted.
 */
#include "qvldboptimtablebuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvdbcontact.h"
#include "qvdbfee.h"
#include "qvdbnote.h"
#include "qvldbphasetestsupport.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"

namespace {

using QVLDBOptimTableBuilderPeopleTest = QVLDBPhaseTest;
// Stored as a severity, this means that none is given, as opposed to 0.
constexpr uint32_t N = 0xFFFFFFFF;

} // namespace

// The expected ranks are 0 for C, 1 for B and 2 for A, the reverse of the order in which the
// contacts are stored, so storage order cannot pass by chance.
TEST_F(QVLDBOptimTableBuilderPeopleTest, CallOrdersBecomeADenseRankWithFlagsBreakingTies)
{
    uint32_t const student = AddStudent("1001");
    uint32_t const staff = AddStaff("T1");
    auto contact = [&](QVDBContactTable* table, uint32_t owner, char const* key, uint32_t order, bool dontCall) {
        auto* c = new QVDBContact(db.get());
        c->PutOwnerIdx(owner);
        c->PutAdminKey(key);
        c->PutCallOrder(order);
        c->PutDontContact(dontCall);
        return Store(table, c);
    };
    uint32_t const nine = contact(db->m_STUD_CONT, student, "A", 9, false);
    // Has the same order as C, so only the don't-contact flag can place it behind C.
    uint32_t const fiveDont = contact(db->m_STUD_CONT, student, "B", 5, true);
    uint32_t const five = contact(db->m_STUD_CONT, student, "C", 5, false);
    // Its order of 1 is the lowest. If the hidden contact were ranked, it would take 0 and push
    // the others up by one.
    uint32_t const hidden = contact(db->m_STUD_CONT, student, "D", 1, false);
    Edit<QVDBContact>(db->m_STUD_CONT, hidden, [](QVDBContact& c) { c.ClearVisible(); });
    uint32_t const staffContact = contact(db->m_STAF_CONT, staff, "E", 7, false);
    Run();
    auto order = [&](QVDBContactTable* table, uint32_t idx) { return Read<QVDBContact>(table, idx)->GetCallOrder(); };
    EXPECT_EQ(0u, order(db->m_STUD_CONT, five));
    EXPECT_EQ(1u, order(db->m_STUD_CONT, fiveDont));
    EXPECT_EQ(2u, order(db->m_STUD_CONT, nine));
    // Unchanged, and the same as the rank of B: ranks are unique among visible contacts only.
    EXPECT_EQ(1u, order(db->m_STUD_CONT, hidden));
    // A single contact with order 7 drops to 0, and staff contacts are numbered in their own
    // table.
    EXPECT_EQ(0u, order(db->m_STAF_CONT, staffContact));
}

TEST_F(QVLDBOptimTableBuilderPeopleTest, NoteSeveritiesSkipEmptyNotesWhichEndHidden)
{
    uint32_t const student = AddStudent("1001");
    uint32_t const bare = AddStudent("1002");
    uint32_t const staff = AddStaff("T1");
    auto note = [&](QVDBNoteTable* table, uint32_t owner, char const* key, char const* title, char const* content,
                    uint32_t severity) {
        auto* n = new QVDBNote(db.get());
        n->PutOwnerIdx(owner);
        n->PutAdminKey(key);
        n->PutTitle(title);
        n->PutContent(content);
        n->PutSeverity(severity);
        return Store(table, n);
    };
    // Given the higher severity of the student's two notes, so counting it would make the result 2
    // instead of 1.
    uint32_t const empty = note(db->m_STUD_NOTE, student, "N1", "", "", 2);
    uint32_t const titled = note(db->m_STUD_NOTE, student, "N2", "Title only", "", 1);
    // Content without a title is enough for a note to count, the counterpart of the title-only
    // note above.
    note(db->m_STAF_NOTE, staff, "N3", "", "Alert", 2);
    Run();
    EXPECT_EQ(1u, Read<QVDBStudent>(db->m_STUD, student)->GetNoteSeverity());
    EXPECT_FALSE(Read<QVDBNote>(db->m_STUD_NOTE, empty)->IsVisible());
    EXPECT_TRUE(Read<QVDBNote>(db->m_STUD_NOTE, titled)->IsVisible());
    EXPECT_EQ(0u, Read<QVDBStudent>(db->m_STUD, bare)->GetNoteSeverity());
    EXPECT_EQ(2u, Read<QVDBStaff>(db->m_STAF, staff)->GetNoteSeverity());
}

// Checks two steps in one run: the severity stored in each condition, and the highest of these
// stored in its person.
TEST_F(QVLDBOptimTableBuilderPeopleTest, MedicalSeveritiesTakeTheHigherOfConditionAndType)
{
    auto type = [&](char const* key, uint32_t severity) {
        auto* t = new XDBCustomFieldDef(db.get());
        t->PutImportKey(key);
        t->PutValueType(severity);
        return Store(db->m_MECT, t);
    };
    auto condition = [&](XDBCustomFieldTable* table, uint32_t owner, uint32_t typeIdx, uint32_t severity) {
        auto* c = new XDBCustomField(db.get());
        c->PutOwnerIdx(owner);
        c->PutFieldDefIdx(typeIdx);
        c->PutUInt32(XDBCustomField::kWordValueType, severity);
        return Store(table, c);
    };
    uint32_t const life = type("BEE", 2);
    uint32_t const alert = type("PEN", 1);
    uint32_t const unset = type("DUST", N);
    uint32_t const a = AddStudent("A");
    uint32_t const b = AddStudent("B");
    uint32_t const c = AddStudent("C");
    uint32_t const staff = AddStaff("T1");
    struct Case {
        uint32_t owner, typeIdx, severity, expected;
    };
    // Student C owns the last two cases, whose results are 0 and 1, so the person's severity has
    // to be 1.
    std::vector<Case> const cases = {
        {a, life, 0, 2},   // the type's is higher
        {b, alert, 2, 2},  // the condition's is higher
        {c, unset, N, 0},  // neither has one
        {c, 40, 1, 1},     // the type no longer exists
    };
    std::vector<uint32_t> stored;
    for (Case const& k : cases)
        stored.push_back(condition(db->m_STUD_MEDC, k.owner, k.typeIdx, k.severity));
    // A hidden condition does not count for its person.
    uint32_t const hidden = condition(db->m_STUD_MEDC, c, life, 2);
    Edit<XDBCustomField>(db->m_STUD_MEDC, hidden, [](XDBCustomField& f) { f.ClearVisible(); });
    // Has no severity of its own and so takes the type's 1, which then becomes the staff member's.
    condition(db->m_STAF_MEDC, staff, alert, N);
    Run();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].expected,
                  Read<XDBCustomField>(db->m_STUD_MEDC, stored[i])->GetUInt32(XDBCustomField::kWordValueType))
            << i;
    EXPECT_EQ(2u, Read<QVDBStudent>(db->m_STUD, a)->GetMedSeverity());
    EXPECT_EQ(2u, Read<QVDBStudent>(db->m_STUD, b)->GetMedSeverity());
    EXPECT_EQ(1u, Read<QVDBStudent>(db->m_STUD, c)->GetMedSeverity());
    EXPECT_EQ(1u, Read<QVDBStaff>(db->m_STAF, staff)->GetMedSeverity());
    // Added after the first run, so the second run also shows that a person without conditions
    // gets 0 when the table is not empty.
    uint32_t const none = AddStudent("D");
    Run();
    EXPECT_EQ(0u, Read<QVDBStudent>(db->m_STUD, none)->GetMedSeverity());
}

// Covers a negative balance, both 32-bit limits and a student without fees.
TEST_F(QVLDBOptimTableBuilderPeopleTest, FeeBalancesSumCreditsLessDebitsAndStopAtTheLimits)
{
    uint32_t const student = AddStudent("5");
    uint32_t const rich = AddStudent("6");
    uint32_t const poor = AddStudent("7");
    uint32_t const none = AddStudent("8");
    // Amounts are ten-thousandths, so 125000 stands for 12.5. The signed arguments are stored as
    // raw 32-bit words, as the fee fields hold them.
    auto fee = [&](uint32_t owner, char const* key, int32_t credit, int32_t debit) {
        auto* f = new QVDBFee(db.get());
        f->PutOwnerIdx(owner);
        f->PutFeeTypeIdx(0);
        f->PutAdminKey(key);
        f->PutUInt32(QVDBFee::kCredit, static_cast<uint32_t>(credit));
        f->PutUInt32(QVDBFee::kDebit, static_cast<uint32_t>(debit));
        return Store(db->m_STUD_FEES, f);
    };
    fee(student, "F1", 125000, 0);
    fee(student, "F2", 0, 250000);
    fee(student, "F4", 100000, 30000);
    // Counting this hidden credit would turn the balance of -55000 into 935000.
    uint32_t const hidden = fee(student, "F5", 990000, 0);
    Edit<QVDBFee>(db->m_STUD_FEES, hidden, [](QVDBFee& f) { f.ClearVisible(); });
    // Two credits of 2000000000 each fit in 32 bits, but their sum of 4000000000 does not.
    fee(rich, "F1", 2000000000, 0);
    fee(rich, "F2", 2000000000, 0);
    fee(poor, "F1", 0, 2000000000);
    // A negative credit lowers the balance like a debit, so the sum is -4000000000, below the
    // lower limit.
    fee(poor, "F2", -2000000000, 0);
    Run();
    // This is -55000 as a 32-bit word: 125000 - 250000 + 100000 - 30000.
    EXPECT_EQ(0xFFFF2928u, Read<QVDBStudent>(db->m_STUD, student)->GetFeeBalance());
    EXPECT_EQ(0x7FFFFFFFu, Read<QVDBStudent>(db->m_STUD, rich)->GetFeeBalance());
    EXPECT_EQ(0x80000000u, Read<QVDBStudent>(db->m_STUD, poor)->GetFeeBalance());
    EXPECT_EQ(0u, Read<QVDBStudent>(db->m_STUD, none)->GetFeeBalance());
    // Each student out of range is reported exactly once, with the limit that was stored rather
    // than the true sum.
    EXPECT_EQ(1u, Count(7, "Fee balance of student 6 is out of range; 214748.3647 stored."));
    EXPECT_EQ(1u, Count(7, "Fee balance of student 7 is out of range; -214748.3648 stored."));
}
