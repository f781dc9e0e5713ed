/*
 * Imports small conduct tables and checks the incidents, outcomes, links, notes and code records
 * they leave in the school database. Each test passes text to ReadText and then reads records back
 * through the fixture's helpers, which search by key or by owner and key. Outcomes can only be
 * reached through their incident, because their keys are unique within it alone. The later tests
 * cover casing, dates and the code tables that give types, reasons and statuses their names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbnote.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvimportlinetestsupport.h"
#include "xdbownedrecord.h"

namespace {

class ImportConductTest : public QVImportLineTest {
protected:
    // A derived destructor runs before those of its bases, so the importer lets go of its retained
    // records while the members of the base fixture still exist.
    ~ImportConductTest() override { importer.ResetRetainedRecords(); }

    std::unique_ptr<QVDBCndIn> Incident(char const* key)
    {
        return std::unique_ptr<QVDBCndIn>(school->m_CDIN->FindByAdminKey(XString(key)));
    }
    // The incident must exist, since its index is read without a check; tests that are not sure of
    // it assert the incident first.
    std::unique_ptr<QVDBCndOut> Outcome(char const* incident, char const* key)
    {
        return std::unique_ptr<QVDBCndOut>(
            school->m_CDOU->FindByOwnerAdminKey(Incident(incident)->GetRecordIdx(), XString(key)));
    }
    // The record of the key; a new (unstored) one when the table has none.
    std::unique_ptr<QVDBCndType> Code(QVDBCndTypeTable* table, char const* key)
    {
        return std::unique_ptr<QVDBCndType>(table->FindOrNewByAdminKey(XString(key)));
    }
    // Log lines start with their level, and 7 marks a warning, so notes of other levels do not
    // disturb the comparison.
    Lines Warnings() const
    {
        Lines out;
        for (auto const& line : log.lines)
            if (line.compare(0, 2, "7 ") == 0)
                out.push_back(line);
        return out;
    }
    bool Linked(XDBTable* table, uint32_t owner, uint32_t record)
    {
        // FindByRecordOwner takes the record before the owner, the reverse of this helper's own
        // order.
        std::unique_ptr<XDBOwnedRecord> link(static_cast<XDBOwnedRecordTable*>(table)->FindByRecordOwner(record, owner));
        return link != nullptr;
    }
};

TEST_F(ImportConductTest, AnOutcomeWithoutIncidentReferenceIsItsOwnIncident)
{
    // There is no CndOutInRef column, so O1 becomes the key of both the incident and its outcome,
    // and student 1001 is both target and perpetrator.
    ReadText("CndOutKey,CndOutTargetStdRef,CndOutTypeRef,CndOutCompleted\n"
             "O1,1001,DET,Y\n");
    auto incident = Incident("O1");
    ASSERT_NE(nullptr, incident);
    auto outcome = Outcome("O1", "O1");
    ASSERT_NE(nullptr, outcome);
    uint32_t student = StudentIdx("1001");
    EXPECT_EQ(student, outcome->GetTargetIdx());
    EXPECT_TRUE(outcome->GetCompleted());
    EXPECT_TRUE(Linked(school->m_CDIN_PERP, incident->GetRecordIdx(), student));
    auto type = Code(school->m_CDOU_TYPE, "DET");
    // Code never gives null, so the index is what shows that the type was really stored.
    ASSERT_NE(kNone, type->GetRecordIdx());
    EXPECT_EQ(type->GetRecordIdx(), outcome->GetTypeIdx());
    EXPECT_STREQ("DET", type->GetCode());
    EXPECT_STREQ("DET", type->GetName());
    // A type known only from a reference has severity 4, while one whose severity column is empty
    // gets 2, as the code table test shows.
    EXPECT_EQ(4u, type->GetSeverity());
}

TEST_F(ImportConductTest, OutcomeKeysAreUniqueWithinTheirIncidentOnly)
{
    // O1 appears under two incidents and makes two outcomes. The second table is keyed by
    // CndInKey, so its CndOutCode column has no outcome to go to.
    ReadText("CndOutKey,CndOutInRef,CndOutTargetStdRef\n"
             "O1,I1,1001\n"
             "O1,I2,1002\n"
             "*\n"
             "CndInKey,CndOutCode,CndInTypeRef\n"
             "I3,X,FIGHT\n"
             "I3,X,fight\n"
             "I3,X,THEFT\n");
    EXPECT_EQ(2u, school->m_CDOU->Count());
    ASSERT_NE(nullptr, Outcome("I1", "O1"));
    ASSERT_NE(nullptr, Outcome("I2", "O1"));
    // A target with CndOutInRef is no perpetrator; an incident table stores no outcome.
    EXPECT_EQ(0u, school->m_CDIN_PERP->Count());
    // Three lines for I3 give two links, because FIGHT and fight are the same type.
    EXPECT_EQ(2u, school->m_CDIN_TYLK->Count());
    EXPECT_EQ(3u, school->m_CDIN->Count());
}

// Only values that read as false clear a flag; unknown ones such as X or 2 set it. An incident
// flag and an outcome flag are checked together because separate code stores them.
TEST_F(ImportConductTest, FlagsAreSetUnlessTheValueReadsAsFalse)
{
    struct Case {
        char const* value;
        bool set;
    } const cases[] = {{"N", false}, {"0", false}, {"f", false}, {"u", false}, {"", false},
                       {"Y", true},  {"X", true},  {"2", true}};
    std::string text = "CndOutKey,CndInAlcoholRelated,CndOutCompleted\n";
    // The value is part of the key, so each case gets its own incident: N gives the line KN,N,N
    // and the empty value gives K,,.
    for (Case const& c : cases)
        text += std::string("K") + c.value + "," + c.value + "," + c.value + "\n";
    ReadText(text);
    for (Case const& c : cases) {
        std::string key = std::string("K") + c.value;
        EXPECT_EQ(c.set, Incident(key.c_str())->GetAlcoholRelated()) << key;
        EXPECT_EQ(c.set, Outcome(key.c_str(), key.c_str())->GetCompleted()) << key;
    }
}

TEST_F(ImportConductTest, EmptyReferencesChangeNothingAndAnOutcomeNoteHasItsOwner)
{
    // The first table leaves every reference empty, so neither links nor staff may appear. In the
    // second, the note comes before other columns, so the outcome is put early and must still
    // receive the referee name and merits.
    ReadText("CndInKey,CndInPerpStdRef,CndInTypeRef,CndInRoomRef,CndInReferrerStaffRef\n"
             "I1,,,,\n"
             "*\n"
             "CndOutKey,CndOutInRef,CndOutReasonRef,CndOutNote,CndOutRefereeName,CndOutMerits\n"
             "O1,I1,,see me,o'brien smith,7\n");
    auto incident = Incident("I1");
    EXPECT_EQ(0u, school->m_CDIN_PERP->Count());
    EXPECT_EQ(0u, school->m_CDIN_TYLK->Count());
    EXPECT_EQ(0u, school->m_STAF->Count());
    EXPECT_EQ(kNone, incident->GetRoomIdx());
    EXPECT_EQ(kNone, incident->GetReferrerIdx());
    auto outcome = Outcome("I1", "O1");
    EXPECT_EQ(kNone, outcome->GetReasonIdx());
    EXPECT_EQ(0u, school->m_CDOU_REAS->Count());
    EXPECT_STREQ("O'Brien Smith", outcome->GetRefereeName());
    EXPECT_EQ(7, outcome->GetImportedMerits());
    // Finding the note under the outcome's index shows that the outcome had a valid index when the
    // note was stored.
    std::unique_ptr<QVDBNote> note(
        school->m_CDOU_NOTE->FindByOwnerAdminKey(outcome->GetRecordIdx(), XString("QUORVEL_INTERNAL_NOTE_KEY")));
    ASSERT_NE(nullptr, note);
    EXPECT_STREQ("see me", note->GetContent());
}

TEST_F(ImportConductTest, IncidentColumnsOfDatesNamesAndStations)
{
    // The police columns give date and time in one value, which must end up in two fields. The
    // second incident has an unreadable date and must still be stored.
    ReadText("CndInKey,CndInDate,CndInPoliceDateTime,CndInPoliceName,CndInPoliceStation,CndInContext\n"
             "I1,20240305,20240305 01:15:00 PM,JANE DOE,north,Gym\n"
             "I2,nodate,,,,\n");
    auto incident = Incident("I1");
    EXPECT_EQ(XDate("YYYYMMDD", "20240305").Raw(), incident->GetDate().Raw());
    EXPECT_EQ(XDate("YYYYMMDD", "20240305").Raw(), incident->GetPoliceDate().Raw());
    EXPECT_FALSE(incident->GetPoliceTime().IsNull());
    EXPECT_STREQ("Jane Doe", incident->GetPoliceName());
    EXPECT_STREQ("North", incident->GetPoliceStation());
    EXPECT_STREQ("Gym", incident->GetContext());
    EXPECT_TRUE(Incident("I2")->GetDate().IsNull());
}

// Each table is checked while its header keeps it open.
TEST_F(ImportConductTest, CodeTablesFillTypesReasonsAndStatuses)
{
    ReadText("CndOutTypeKey,CndOutTypeName,CndOutTypeSeverity,CndOutTypePositive\n"
             "DH,detention hall,major,2\n"
             "CM,,COMMEND,\n"
             "NO,,,\n"
             "S1,,severe,\n"
             "S2,,severe,\n");
    auto dh = Code(school->m_CDOU_TYPE, "DH");
    EXPECT_STREQ("Detention Hall", dh->GetName());
    // The code is cut from the name as written, before casing, so detention hall gives det and not
    // Det.
    EXPECT_STREQ("det", dh->GetCode());
    EXPECT_EQ(5u, dh->GetSeverity());
    // The value 2 reads as neither true nor false. An outcome type is positive only for a true
    // value, so it is not positive here, while the same 2 makes the incident type FT positive
    // further down.
    EXPECT_FALSE(dh->GetIsPositive());
    EXPECT_EQ(0u, Code(school->m_CDOU_TYPE, "CM")->GetSeverity());
    // An empty value counts as true for an outcome type but as false for an incident type, as NP
    // shows below.
    EXPECT_TRUE(Code(school->m_CDOU_TYPE, "CM")->GetIsPositive());
    EXPECT_EQ(2u, Code(school->m_CDOU_TYPE, "NO")->GetSeverity());
    EXPECT_EQ(4u, Code(school->m_CDOU_TYPE, "S1")->GetSeverity());
    EXPECT_EQ(4u, Code(school->m_CDOU_TYPE, "S2")->GetSeverity());
    EXPECT_EQ(Lines({"7 t.QDE, 5: Unrecognized conduct severity: severe, assuming MINOR."}), Warnings());

    ReadText("CndInTypeKey,CndInTypeCode,CndInTypeName,CndInTypePositive,CndInTypeFightRelated\n"
             "FT,FGT,fighting,2,Y\n"
             "NP,,,,\n");
    auto ft = Code(school->m_CDIN_TYPE, "FT");
    EXPECT_STREQ("FGT", ft->GetCode());
    EXPECT_STREQ("Fighting", ft->GetName());
    EXPECT_TRUE(ft->GetIsPositive());
    EXPECT_TRUE(ft->GetFightRelated());
    EXPECT_FALSE(Code(school->m_CDIN_TYPE, "NP")->GetIsPositive());

    ReadText("CndOutReasonKey,CndOutReasonName\n"
             "POL,school policy\n");
    auto pol = Code(school->m_CDOU_REAS, "POL");
    EXPECT_STREQ("School Policy", pol->GetName());
    EXPECT_STREQ("sch", pol->GetCode());

    ReadText("CndOutStatusKey,CndOutStatusCode\n"
             "OPEN,OPN\n");
    auto open = Code(school->m_CDOU_STAT, "OPEN");
    EXPECT_STREQ("OPN", open->GetCode());
    // Without a name column the name comes from the code, cased as a name: OPN becomes Opn.
    EXPECT_STREQ("Opn", open->GetName());
}

}  // namespace
