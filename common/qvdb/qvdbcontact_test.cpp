#include "qvdbcontact.h"

#include <gtest/gtest.h>

#include <memory>

#include "qvdbaddress.h"
#include "qvdbtestsupport.h"
#include "xdbtestdatabase.h"

namespace {

TEST(QVDBContact, BlankContactHasUnknownPickupThatReadsAuthorized)
{
    XDBTestDatabase database;
    QVDBContact c(&database);
    EXPECT_FALSE(c.GetPickupKnown());
    EXPECT_TRUE(c.GetPickupAuthorized());
    EXPECT_FALSE(c.GetDontCall());
    EXPECT_FALSE(c.GetHasCustody());

    // The plain flag: clearing it sets nothing but its own bit to 0.
    c.ClearModified();
    c.ClearPickupAuthorized();
    EXPECT_TRUE(c.IsModified());
    EXPECT_EQ(0xFFFFFFFDu, c.GetUInt32(QVDBContact::kContactFlags));
    c.PutDontContact(true);
    EXPECT_TRUE(c.GetDontCall());
    EXPECT_EQ(0xFFFFFFDDu, c.GetUInt32(QVDBContact::kContactFlags));
}

// Two contacts equal in everything before the step that should decide.
class QVDBCallOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_A.SetRecordIdx(0);
        m_B.SetRecordIdx(1);
        for (QVDBContact* c : {&m_A, &m_B}) {
            c->PutCallOrder(1);
            c->PutLastName("Same");
        }
    }
    int Compare() const { return QVDBContact::CompareCallOrderFactored(&m_A, &m_B); }

    XDBTestDatabase m_Database;
    QVDBContact m_A{&m_Database};
    QVDBContact m_B{&m_Database};
};

TEST_F(QVDBCallOrderTest, EachStepDecidesBeforeTheNext)
{
    // Only the record number is left: a first.
    EXPECT_LT(Compare(), 0);

    // The call order decides first, and none (0xFFFFFFFF) comes last.
    m_A.PutCallOrder(QVDB_NONE);
    m_A.SetHasCustody();
    EXPECT_GT(Compare(), 0);
    m_A.PutCallOrder(1);

    // Callable before custody: b may be called, a has custody but must not be called.
    m_A.PutDontContact(true);
    EXPECT_GT(Compare(), 0);
    m_A.PutDontContact(false);

    // Custody before living with.
    m_B.SetLivesWith();
    EXPECT_LT(Compare(), 0);
    m_A.SetLivesWith();
    m_B.SetHasCustody();

    // Known authorized pickup before an unknown pickup that reads authorized.
    m_A.SetPickupKnown();
    m_B.SetIsEmergency();
    EXPECT_LT(Compare(), 0);
    m_B.SetPickupKnown();
    m_B.ClearPickupAuthorized();
    EXPECT_LT(Compare(), 0);
    m_B.SetPickupAuthorized();

    // Emergency contacts first.
    EXPECT_GT(Compare(), 0);
    m_A.SetIsEmergency();

    // Then the relationship, blanks last, then names and record number.
    m_A.PutRelationship("Mother");
    m_B.PutRelationship("aunt");
    EXPECT_GT(Compare(), 0);
    m_B.PutRelationship("");
    EXPECT_LT(Compare(), 0);
}

class QVDBContactTableTest : public ::testing::Test {
protected:
    QVDBScratchFolder m_Folder;
    QVDBTestDatabase m_Database{m_Folder.Spec()};
};

TEST_F(QVDBContactTableTest, FindOrNewByOwnerAndKey)
{
    auto* table = m_Database.Add<QVDBContactTable>("STUD_CONT");
    table->OpenReadWrite();

    std::unique_ptr<QVDBContact> fresh(table->FindOrNewByOwnerAdminKey(7, "K9"));
    EXPECT_EQ(XDBRecord::kNoIdx, fresh->GetRecordIdx());
    EXPECT_EQ(7u, fresh->GetOwnerIdx());
    EXPECT_STREQ("K9", fresh->GetAdminKey());
    EXPECT_STREQ("K9", fresh->GetLastName());
    EXPECT_EQ(0u, table->Count());
    fresh->SetPickupKnown();
    table->Put(fresh.get());

    std::unique_ptr<QVDBContact> found(table->FindByOwnerAdminKey(7, "k9"));
    ASSERT_NE(nullptr, found);
    EXPECT_TRUE(found->GetPickupKnown());
    EXPECT_TRUE(found->GetPickupAuthorized());
    EXPECT_EQ(nullptr, table->FindByOwnerAdminKey(8, "K9"));
}

TEST_F(QVDBContactTableTest, AddressBlanknessAndTypeLookup)
{
    XDBTestDatabase memory;
    QVDBAddress address(&memory);
    EXPECT_TRUE(address.IsBlank());
    address.PutType("Home");
    EXPECT_TRUE(address.IsBlank());
    address.PutZip("12345");
    EXPECT_FALSE(address.IsBlank());
    address.PutZip("");
    EXPECT_TRUE(address.IsBlank());
    address.PutCountry("X");
    EXPECT_FALSE(address.IsBlank());
    QVDBAddress zipOnly(&memory);
    zipOnly.PutZip("12345");
    EXPECT_FALSE(zipOnly.IsBlank());

    auto* table = m_Database.Add<QVDBAddressTable>("STUD_ADDR");
    table->OpenReadWrite();
    std::unique_ptr<QVDBAddress> home(table->FindOrNewByOwnerType(3, "HOME"));
    EXPECT_EQ(3u, home->GetOwnerIdx());
    EXPECT_STREQ("HOME", home->GetType());
    home->PutCity("Springfield");
    table->Put(home.get());

    std::unique_ptr<QVDBAddress> found(table->FindByOwnerType(3, "home"));
    ASSERT_NE(nullptr, found);
    EXPECT_STREQ("Springfield", found->GetCity());
    EXPECT_EQ(nullptr, table->FindByOwnerType(3, "Mail"));
    EXPECT_EQ(nullptr, table->FindByOwnerType(4, "HOME"));
    std::unique_ptr<QVDBAddress> again(table->FindOrNewByOwnerType(3, "Home"));
    EXPECT_EQ(0u, again->GetRecordIdx());
}

} // namespace
