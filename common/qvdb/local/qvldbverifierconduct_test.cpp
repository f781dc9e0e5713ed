// Check N: the conduct listing.
#include "qvldbverifier.h"

#include <gtest/gtest.h>

#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbroom.h"
#include "qvldbverifiertestsupport.h"

namespace {

// The helpers store records and return their indexes, which the tests use to link incidents,
// outcomes and people.
class QVLDBVerifierConductTest : public QVLDBVerifierTest {
protected:
    uint32_t AddIncident(char const* key, char const* displayName, bool visible = true)
    {
        auto* incident = new QVDBCndIn(db.get());
        incident->PutAdminKey(key);
        incident->PutDisplayName(displayName);
        incident->PutVisible(visible);
        return Store(db->m_CDIN, incident);
    }

    // The outcome type and the times are left unset, so reports show the type header without a row
    // and empty date and time values.
    uint32_t AddOutcome(uint32_t incident, char const* key, uint32_t referee, uint32_t target, int32_t merits)
    {
        auto* outcome = new QVDBCndOut(db.get());
        outcome->PutOwnerIdx(incident);
        outcome->PutAdminKey(key);
        outcome->PutRefereeIdx(referee);
        outcome->PutTargetIdx(target);
        outcome->PutMerits(merits);
        return Store(db->m_CDOU, outcome);
    }
};

} // namespace

TEST_F(QVLDBVerifierConductTest, VisibleIncidentsInDisplayNameOrderWithTheirOutcomes)
{
    uint32_t const s1 = AddStudent("S1");
    uint32_t const t1 = AddStaff("T1");
    uint32_t const t2 = AddStaff("T2");
    auto* room = new QVDBRoom(db.get());
    room->PutAdminKey("R1");
    room->PutName("Gym");
    uint32_t const gym = Store(db->m_ROOM, room);
    auto* type = new QVDBCndType(db.get());
    type->PutAdminKey("FIGHT");
    type->PutCode("F");
    type->PutName("Fight");
    uint32_t const fight = Store(db->m_CDIN_TYPE, type);

    // The keys run against the display names, so an order by key or by storage would fail the
    // test.
    AddIncident("I1", "Zed");
    uint32_t const i2 = AddIncident("I2", "Alpha");
    AddIncident("I3", "Beta", false);
    // The stored incident is edited by fetching it, changing it and putting it back. The inner
    // block destroys the fetched record before the table is closed.
    db->m_CDIN->OpenReadWrite();
    {
        std::unique_ptr<QVDBCndIn> incident(db->m_CDIN->Get(i2));
        incident->PutUInt32(QVDBCndIn::kDate, Day(2024, 9, 2));
        incident->PutRoomIdx(gym);
        incident->PutRefereeIdx(t1);
        incident->PutFightRelated(true);
        db->m_CDIN->Put(incident.get());
    }
    db->m_CDIN->Close();
    Link(db->m_CDIN_TYLK, i2, fight);
    // Neither type 99 nor student 77 exists. The report must drop both without a message.
    Link(db->m_CDIN_TYLK, i2, 99);
    Link(db->m_CDIN_PERP, i2, s1);
    Link(db->m_CDIN_VICT, i2, 77);
    // O2 is stored before O1 to show that the index sets the order. O1 has no referee and no
    // target, so it must show the incident's T1 and no "Target:" line.
    AddOutcome(i2, "O2", t2, s1, -2);
    AddOutcome(i2, "O1", kNone, kNone, 0);

    // False, as this check logs nothing, even with dangling links present.
    EXPECT_FALSE(Verify("N"));
    std::string const report = Report("Conduct/Conduct.txt");
    std::string const types = "Key\tCode\tName\tPositive?\tSeverity\tCategory\tMerits\tDemerits\r\n";
    // The full text expected for I2. The Severity column shows 4 although the test never sets a
    // severity on the type.
    std::string const alpha =
        "Incident:\tI2\r\nDisplay Name:\tAlpha\r\nTime: Date:\t2024/09/02\r\nTime: Time:\t\r\nRoom:\tGym\r\n"
        "Damages:\t\r\nWeapon Code:\t\r\nViolence Code:\t\r\n"
        "Alcohol Related:\tNo\r\nDrug Related:\tNo\r\nFight Related:\tYes\r\nGang Related:\tNo\r\n"
        "Hate Crime:\tNo\r\nPolice Called:\tNo\r\nOfficer Name:\t\r\nBadge Number:\t\r\n"
        "Police Call Time: Date:\t\r\nPolice Call Time: Time:\t\r\nPolice Station:\t\r\nPolice Report:\t\r\n"
        "Fire Called:\tNo\r\nFire Contact:\t\r\nFire ID:\t\r\nFire Call Time: Date:\t\r\n"
        "Fire Call Time: Time:\t\r\nFire Station:\t\r\nFire Report:\t\r\n"
        "Ambulance Called:\tNo\r\nAmbulance Contact:\t\r\nAmbulance ID:\t\r\nAmbulance Call Time: Date:\t\r\n"
        "Ambulance Call Time: Time:\t\r\nHospital:\t\r\nMedical Report:\t\r\n"
        "Referrer:\r\nReferral Date:\t\r\nReferral Time:\t\r\nReferee:\tT1\r\n"
        "Actions:\r\n" + types + "FIGHT\tF\tFight\tNo\t4\t\t0\t0\r\n"
        "Perps:\tS1\r\nVictims:\r\nWitnesses:\r\nOutcomes:\r\n"
        "Outcome:\tO1\r\nStart Date:\t\r\nStart Time:\t\r\nEnd Date:\t\r\nEnd Time:\t\r\nDuration:\t\r\n"
        "Referee:\tT1\r\nMerits:\t0\r\nImported Merits:\t0\r\nImported Demerits:\t0\r\n"
        "Outcome Type\r\n" + types + "\r\n"
        "Outcome:\tO2\r\nStart Date:\t\r\nStart Time:\t\r\nEnd Date:\t\r\nEnd Time:\t\r\nDuration:\t\r\n"
        "Referee:\tT2\r\nMerits:\t-2\r\nImported Merits:\t0\r\nImported Demerits:\t0\r\n"
        "Outcome Type\r\n" + types + "Target:\tS1\r\n\r\n"
        "\r\n";
    // Only the leading part is compared in full. The 14 characters after it are exactly one
    // "Incident:" line, which proves that I1 follows directly.
    EXPECT_EQ(report.substr(0, alpha.size()), alpha);
    EXPECT_EQ(report.substr(alpha.size(), 14), "Incident:\tI1\r\n");
    // The hidden incident sorts between the two others, so a missing visibility test would put it
    // in the middle.
    EXPECT_EQ(report.find("I3"), std::string::npos);
}

TEST_F(QVLDBVerifierConductTest, NoIncidentsGiveAnEmptyReportUnderThePlainName)
{
    EXPECT_FALSE(Verify("N"));
    EXPECT_TRUE(Exists("Conduct/Conduct.txt"));
    EXPECT_EQ(Report("Conduct/Conduct.txt"), "");
}
