/*
 * Conduct records are stored as a school database would hold them, the builder is run, and the
 * fields it derives are read back. The Add helpers return record indexes that later rows refer to,
 * so types and students are stored before the outcomes and incidents that point at them. Student
 * severity, incident names and flags, and outcome merits and names each have a test with one run.
 * Log lines are checked too, where a type is missing.
 */
#include "qvldboptimtablebuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbnote.h"
#include "qvldbphasetestsupport.h"

namespace {

// The "no record" index. As a type or target it leaves the outcome without one, while 0 is an
// ordinary index.
constexpr uint32_t N = 0xFFFFFFFF;

class QVLDBConductTest : public QVLDBPhaseTest {
protected:
    // The key doubles as the name, so the display names expected after a run are the keys given
    // here.
    uint32_t AddType(QVDBCndTypeTable* table, char const* key, uint32_t severity, bool positive, uint32_t merits = 0,
                     uint32_t demerits = 0)
    {
        auto* type = new QVDBCndType(db.get());
        type->PutAdminKey(key);
        type->PutName(key);
        type->PutSeverity(severity);
        type->PutIsPositive(positive);
        type->PutMerits(merits);
        type->PutDemerits(demerits);
        return Store(table, type);
    }

    // The incident is stored first because its index is needed for the link rows. Type indexes are
    // linked as given, so a test can link one that has no record.
    uint32_t AddIncident(char const* key, std::vector<uint32_t> types = {}, std::vector<uint32_t> perpetrators = {})
    {
        auto* incident = new QVDBCndIn(db.get());
        incident->PutAdminKey(key);
        uint32_t const idx = Store(db->m_CDIN, incident);
        for (uint32_t type : types)
            Link(db->m_CDIN_TYLK, idx, type);
        for (uint32_t student : perpetrators)
            Link(db->m_CDIN_PERP, idx, student);
        return idx;
    }

    // The target name matters for an outcome without a student: the run then takes the name from
    // it.
    uint32_t AddOutcome(uint32_t incident, char const* key, uint32_t type, uint32_t target, char const* targetName = "")
    {
        auto* outcome = new QVDBCndOut(db.get());
        outcome->PutOwnerIdx(incident);
        outcome->PutAdminKey(key);
        outcome->PutTypeIdx(type);
        outcome->PutTargetIdx(target);
        outcome->PutTargetName(targetName);
        return Store(db->m_CDOU, outcome);
    }

    // The readers below fetch the record from its table by index, so they show derived values only
    // when called after Run().
    uint32_t Severity(uint32_t student) { return Read<QVDBStudent>(db->m_STUD, student)->GetCndSeverity(); }
    std::unique_ptr<QVDBCndIn> Incident(uint32_t idx) { return Read<QVDBCndIn>(db->m_CDIN, idx); }
    std::unique_ptr<QVDBCndOut> Outcome(uint32_t idx) { return Read<QVDBCndOut>(db->m_CDOU, idx); }
};

} // namespace

// Outcomes of 5 and 4 give the student 5, the higher one, and a praise alone gives 0. Praise
// together with a perpetrated negative incident gives 3, a positive incident alone gives 1, and a
// student with nothing gets 2. The incident types both have severity 4, so it is their positive
// flag that separates 3 from 1.
TEST_F(QVLDBConductTest, StudentSeverityFromOutcomesThenPerpetratedIncidents)
{
    uint32_t const major = AddType(db->m_CDOU_TYPE, "MAJOR", 5, false);
    uint32_t const minor = AddType(db->m_CDOU_TYPE, "MINOR", 4, false);
    uint32_t const commend = AddType(db->m_CDOU_TYPE, "COMMEND", 0, true);
    // Severity and the positive flag are left unset, so the 4 expected for DETAINED can only come
    // from the defaults of a new type record.
    uint32_t const undefined = [&] {
        auto* type = new QVDBCndType(db.get()); // as a lookup makes it: the defaults
        type->PutAdminKey("DET");
        return Store(db->m_CDOU_TYPE, type);
    }();
    uint32_t const fight = AddType(db->m_CDIN_TYPE, "FIGHT", 4, false);
    uint32_t const help = AddType(db->m_CDIN_TYPE, "HELP", 4, true);

    uint32_t const both = AddStudent("BOTH");
    uint32_t const praised = AddStudent("PRAISED");
    uint32_t const praisedFighter = AddStudent("PRAISEDFIGHTER");
    uint32_t const helper = AddStudent("HELPER");
    uint32_t const detained = AddStudent("DETAINED");
    uint32_t const nobody = AddStudent("NOBODY");
    uint32_t const hiddenOnly = AddStudent("HIDDEN");

    uint32_t const i1 = AddIncident("I1");
    AddOutcome(i1, "O1", major, both);
    AddOutcome(i1, "O2", minor, both);
    AddOutcome(i1, "O3", commend, praised);
    AddOutcome(i1, "O4", commend, praisedFighter);
    AddOutcome(i1, "O5", undefined, detained);
    // The outcome has a type of severity 5. If hidden outcomes counted, its student would end at 5
    // and not at the 2 of a student with no conduct.
    uint32_t const hidden = AddOutcome(i1, "O6", major, hiddenOnly);
    Edit<QVDBCndOut>(db->m_CDOU, hidden, [](QVDBCndOut& o) { o.ClearVisible(); });
    AddIncident("I2", {fight}, {praisedFighter});
    AddIncident("I3", {help}, {helper});
    Run();
    EXPECT_EQ(5u, Severity(both));
    EXPECT_EQ(0u, Severity(praised));
    EXPECT_EQ(3u, Severity(praisedFighter));
    EXPECT_EQ(1u, Severity(helper));
    EXPECT_EQ(4u, Severity(detained));
    EXPECT_EQ(2u, Severity(nobody));
    EXPECT_EQ(2u, Severity(hiddenOnly));
}

TEST_F(QVLDBConductTest, IncidentNamesAndPositiveFlags)
{
    uint32_t const fight = AddType(db->m_CDIN_TYPE, "Fight", 4, false);
    uint32_t const theft = AddType(db->m_CDIN_TYPE, "Theft", 4, false);
    uint32_t const help = AddType(db->m_CDIN_TYPE, "Help", 4, true);
    uint32_t const care = AddType(db->m_CDIN_TYPE, "Care", 4, true);
    // Linked in the reverse of the order in which the types were stored, to show that the name
    // does not follow link order.
    uint32_t const two = AddIncident("I1", {theft, fight});
    uint32_t const good = AddIncident("I2", {help, care});
    uint32_t const mixed = AddIncident("I3", {help, fight});
    uint32_t const none = AddIncident("I9");
    // No type record has index 77, so the incident must end like one with no type link.
    uint32_t const alsoNone = AddIncident("I10", {77});
    uint32_t const hidden = AddIncident("I11", {fight});
    Edit<QVDBCndIn>(db->m_CDIN, hidden, [](QVDBCndIn& i) { i.ClearVisible(); });
    // The note is owned by the first incident only; its severity 2 must reach that incident, and
    // an incident without notes must show 0.
    auto* note = new QVDBNote(db.get());
    note->PutOwnerIdx(two);
    note->PutAdminKey("N");
    note->PutTitle("Alert");
    note->PutSeverity(2);
    Store(db->m_CDIN_NOTE, note);
    Run();
    EXPECT_STREQ("Fight, Theft", Incident(two)->GetDisplayName());
    EXPECT_FALSE(Incident(two)->GetPositive());
    EXPECT_EQ(2u, Incident(two)->GetNoteSeverity());
    // Help was stored before Care, so names are joined by type index: an alphabetic order would
    // give "Care, Help".
    EXPECT_STREQ("Help, Care", Incident(good)->GetDisplayName());
    EXPECT_TRUE(Incident(good)->GetPositive());
    // One negative type among the linked ones is enough to make the incident not positive.
    EXPECT_FALSE(Incident(mixed)->GetPositive());
    EXPECT_STREQ("[No Name]", Incident(none)->GetDisplayName());
    EXPECT_FALSE(Incident(none)->GetPositive());
    EXPECT_STREQ("[No Name]", Incident(alsoNone)->GetDisplayName());
    EXPECT_EQ(0u, Incident(none)->GetNoteSeverity());
    // I9 and I10 both lack a usable type, yet one line is logged, for the first of them.
    EXPECT_EQ(1u, Count(4, "has no type assigned."));
    EXPECT_EQ(1u, Count(4, "Incident I9 has no type assigned."));
    // A hidden incident is passed over: it does not even get the "[No Name]" text.
    EXPECT_STREQ("", Incident(hidden)->GetDisplayName());
}

// A negative type with 3 merits and 2 demerits yields -2, and a positive one with 3 merits yields
// 3. Imported merits of 5 replace the type's value.
TEST_F(QVLDBConductTest, OutcomeSeverityMeritsAndTargetNames)
{
    uint32_t const detention = AddType(db->m_CDOU_TYPE, "Detention", 4, false, 3, 2);
    uint32_t const praise = AddType(db->m_CDOU_TYPE, "Praise", 0, true, 3, 0);
    auto* student = new QVDBStudent(db.get());
    student->PutAdminKey("1001");
    student->PutLastName("Lee");
    student->PutFirstName("Ann");
    uint32_t const lee = Store(db->m_STUD, student);
    uint32_t const incident = AddIncident("I1");
    uint32_t const typed = AddOutcome(incident, "O1", detention, lee);
    // Without a target student the whole text goes into the last name and the first name stays
    // empty.
    uint32_t const merit = AddOutcome(incident, "O2", praise, N, "Jane Q Public");
    uint32_t const imported = AddOutcome(incident, "O3", detention, 40);
    Edit<QVDBCndOut>(db->m_CDOU, imported, [](QVDBCndOut& o) { o.PutImportedMerits(5); });
    uint32_t const both = AddOutcome(incident, "O4", detention, N);
    // With both values imported the demerits win: the result is -1, neither 5 nor the difference
    // 4.
    Edit<QVDBCndOut>(db->m_CDOU, both, [](QVDBCndOut& o) {
        o.PutImportedMerits(5);
        o.PutImportedDemerits(1);
    });
    // Index 99 has no type record, so the outcome falls back to "[No Name]", severity 2 and 0
    // merits.
    uint32_t const untyped = AddOutcome(incident, "O5", 99, N);
    AddOutcome(incident, "O6", N, N);
    Run();
    EXPECT_EQ(-2, Outcome(typed)->GetMerits());
    EXPECT_EQ(4u, Outcome(typed)->GetSeverity());
    EXPECT_STREQ("Detention", Outcome(typed)->GetDisplayName());
    EXPECT_STREQ("Lee", Outcome(typed)->GetTargetLastName());
    EXPECT_STREQ("Ann", Outcome(typed)->GetTargetFirstName());
    EXPECT_EQ(3, Outcome(merit)->GetMerits());
    EXPECT_STREQ("Jane Q Public", Outcome(merit)->GetTargetLastName());
    EXPECT_STREQ("", Outcome(merit)->GetTargetFirstName());
    EXPECT_EQ(5, Outcome(imported)->GetMerits());
    EXPECT_EQ(-1, Outcome(both)->GetMerits());
    EXPECT_STREQ("[No Name]", Outcome(both)->GetTargetLastName());
    EXPECT_STREQ("[No Name]", Outcome(untyped)->GetDisplayName());
    EXPECT_EQ(2u, Outcome(untyped)->GetSeverity());
    EXPECT_EQ(0, Outcome(untyped)->GetMerits());
    // Only the first outcome without a type is logged (O6 is not).
    EXPECT_EQ(1u, Count(4, "Outcome O5 has no type assigned."));
    // The wider text would also match a line about O6, so a count of 1 shows that none was logged.
    EXPECT_EQ(1u, Count(4, "Outcome "));
}
