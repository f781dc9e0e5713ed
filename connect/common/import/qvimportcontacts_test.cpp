/*
 * Feeds short header-and-line texts to the importer and checks the contact records and log lines
 * that result. ReadText runs a text through the store routine, and the Contact helper then fetches
 * the record afresh by owner and key, so the checks see what was stored and not what was in
 * memory. Records stay in the school between two reads of one test, which is how the update cases
 * work.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvdbaddress.h"
#include "qvdbcontact.h"
#include "qvimportstoretestsupport.h"
#include "xdblookuprec.h"

namespace {

class ImportContactTest : public QVImportStoreTest {
protected:
    // The cast needs one of the two contact tables, m_STUD_CONT or m_STAF_CONT. The caller owns
    // the record, which is a copy to be fetched again after each further read.
    std::unique_ptr<QVDBContact> Contact(XDBTable* table, uint32_t owner, char const* key)
    {
        auto* contacts = static_cast<QVDBContactTable*>(table);
        return std::unique_ptr<QVDBContact>(contacts->FindByOwnerAdminKey(owner, XString(key)));
    }
};

TEST_F(ImportContactTest, AContactIsFoundByOwnerAndKeyAndItsFlagsFollowTheLine)
{
    // The header has no ConKey column, and the contact is still found under Mother, the cased
    // relationship.
    ReadText("ConStdRef,ConRelationship,ConPickup,ConCallOrder,ConLivesWith\n5,MOTHER,x,,\n");
    uint32_t student = Student("5")->GetRecordIdx();
    std::unique_ptr<QVDBContact> contact = Contact(school->m_STUD_CONT, student, "Mother");
    ASSERT_NE(nullptr, contact);
    EXPECT_STREQ("Mother", contact->GetLastName());
    EXPECT_STREQ("Mother", contact->GetRelationship());
    // The type is looked up from the raw column text and only the relationship is cased, hence
    // MOTHER here beside Mother above.
    EXPECT_EQ("MOTHER", std::string(std::unique_ptr<XDBLookupRec>(static_cast<XDBLookupRec*>(
                                         school->m_CON_TYPE->Get(contact->GetConTypeIdx())))
                                         ->GetKey()));
    EXPECT_FALSE(contact->GetPickupKnown());
    EXPECT_EQ(kNone, contact->GetCallOrder());
    EXPECT_TRUE(contact->GetLivesWith());
    EXPECT_TRUE(contact->IsDefinedExplicit());

    ReadText("ConStdRef,ConRelationship,ConPickup,ConCallOrder,ConLivesWith\n5,Mother,Y,2,N\n");
    // Mother and MOTHER give the same key, so the second read updates the contact and adds none.
    EXPECT_EQ(1u, school->m_STUD_CONT->Count());
    contact = Contact(school->m_STUD_CONT, student, "Mother");
    EXPECT_TRUE(contact->GetPickupKnown());
    EXPECT_TRUE(contact->GetPickupAuthorized());
    EXPECT_EQ(2u, contact->GetCallOrder());
    EXPECT_FALSE(contact->GetLivesWith());

    // A pickup value that is neither true nor false leaves the authorisation.
    ReadText("ConStdRef,ConRelationship,ConPickup\n5,Mother,?\n");
    contact = Contact(school->m_STUD_CONT, student, "Mother");
    EXPECT_FALSE(contact->GetPickupKnown());
    EXPECT_TRUE(contact->GetPickupAuthorized());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportContactTest, ATypeColumnTakesTheTypeAndStaffContactsCreateTheirOwner)
{
    ReadText("ConTchRef,ConKey,ConRelationship,ConType,ConFullName,ConAddress1,NotAField\n"
             "T7,K1,aunt,GUARDIAN,\"DOE, JANE\",2 ELM ST,Bob\n");
    std::unique_ptr<QVDBStaff> staff = Staff("T7");
    ASSERT_NE(nullptr, staff);
    std::unique_ptr<QVDBContact> contact = Contact(school->m_STAF_CONT, staff->GetRecordIdx(), "K1");
    ASSERT_NE(nullptr, contact);
    EXPECT_STREQ("Aunt", contact->GetRelationship());
    EXPECT_STREQ("Doe", contact->GetLastName());
    EXPECT_STREQ("Jane", contact->GetFirstName());
    EXPECT_STREQ("Jane", contact->GetGoesByName());  // the unknown column stores nothing
    // With a ConType column in the header, the relationship aunt makes no type of its own;
    // GUARDIAN is the single one.
    EXPECT_EQ(1u, school->m_CON_TYPE->Count());
    EXPECT_STREQ("GUARDIAN", std::unique_ptr<XDBLookupRec>(static_cast<XDBLookupRec*>(
                                 school->m_CON_TYPE->Get(contact->GetConTypeIdx())))
                                 ->GetKey());
    EXPECT_EQ(1u, school->m_STAF_CONT_ADDR->Count());
}

TEST_F(ImportContactTest, ABlankOwnerKeyStoresNothing)
{
    ReadText("ConStdRef,ConRelationship\n,Mother\n");
    ReadText("ConTchRef,ConRelationship\n,Father\n");
    EXPECT_EQ(Lines({"4 t.QDE, 2: Blank student key used, line not stored.",
                     "4 t.QDE, 2: Blank staff key used, line not stored."}),
              log.lines);
    EXPECT_EQ(0u, school->m_STUD->Count());
    EXPECT_EQ(0u, school->m_STAF->Count());
    EXPECT_EQ(0u, school->m_STUD_CONT->Count());
}

}  // namespace
