/*
 * Stores three person-section links in a scratch database, reads them back by record index, and
 * checks both the section compare and the record-owner index.
 */
#include "qvdbpersonsection.h"

#include <gtest/gtest.h>

#include <memory>

#include "qvdbtestsupport.h"
#include "xdbindex.h"

namespace {

TEST(QVDBPersonSection, LinksSortBySectionAndGetStopsAtTheCount)
{
    QVDBScratchFolder folder;
    QVDBTestDatabase database(folder.Spec());
    auto* table = database.Own(new QVDBPersonSectionTable(&database, "STUD_SECT"));
    table->OpenReadWrite();
    struct Link {
        uint32_t person, section;
    } const links[] = {{2, 4}, {1, 12}, {1, 4}};
    // Records are numbered from 0 in the order they are put: {2, 4} becomes 0, {1, 12} becomes 1
    // and {1, 4} becomes 2.
    for (Link const& l : links) {
        std::unique_ptr<XDBOwnedRecord> link(table->FindOrNewByOwnerRecord(l.person, l.section));
        table->Put(link.get());
    }
    std::unique_ptr<XDBRecord> twelve(table->Get(1)), four(table->Get(2));
    ASSERT_NE(nullptr, twelve);
    ASSERT_NE(nullptr, four);
    EXPECT_LT(QVDBPersonSection::CompareSection(four.get(), twelve.get()), 0);
    // Three links fill indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(nullptr, table->Get(3));

    // RECO: the links of one section together, by person.
    XDBIndex* bySection = table->GetRecordOwnerIndex();
    // Section 4 comes first with person 1 (record 2) and person 2 (record 0), then section 12
    // (record 1).
    uint32_t const order[] = {2, 0, 1};
    ASSERT_EQ(3u, bySection->GetCount());
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(order[i], bySection->GetIdxAtPos(i)) << i;
}

} // namespace
