/*
 * Checks the contact detail pane against the sample card's records: which fields appear and in
 * what order, how links are styled, and how the address choice behaves. Each test builds a pane on
 * the student or staff tables, binds and loads a record, then compares the fields shown.
 */
#include "contactdetailpane.h"

#include "detailpanetestsupport.h"

namespace {

class ContactPaneTest : public DetailPaneCardTest {
protected:
    // Student tables in the constructor's order: the person's values, the contacts' values, the
    // person's addresses, the contacts' addresses.
    std::unique_ptr<ContactDetailPane> StudentPane()
    {
        return std::make_unique<ContactDetailPane>(school.get(), "student", school->m_STUD_CUST,
                                                   school->m_STUD_CONT_CUST, school->m_STUD_ADDR,
                                                   school->m_STUD_CONT_ADDR, sources);
    }
};

TEST_F(ContactPaneTest, StudentHimselfShowsHisAddressThenHisPhoneWithoutLinkOnADeviceWithoutPhone)
{
    auto pane = StudentPane();
    std::vector<ShownField> const fields = Show(*pane, school->m_STUD, 0);
    ASSERT_GE(fields.size(), 2u);
    // The label comes from the address column's current field, which is named after the address
    // type.
    EXPECT_EQ(fields[0], Field("Home", "91 Oak Street\nRiverbend, OR\n97279"));
    EXPECT_EQ(fields[0].flags, 0x1000000u);
    EXPECT_EQ(pane->AddressField(), 0);
    EXPECT_EQ(fields[1].label, "Home Phone");
    EXPECT_EQ(fields[1].text, "(555) 166-4816");
    // BuildFieldList turns a phone value into plain text when the dialer reports that it cannot be
    // used.
    EXPECT_EQ(fields[1].linkKind, kLinkNone);
    EXPECT_STREQ(pane->Message().Get(), "");
    EXPECT_TRUE(pane->IsPerson());
    EXPECT_FALSE(pane->IsContact());
}

TEST_F(ContactPaneTest, AContactShowsItsNotesAndOwnCustomFieldsButNoPickupNoteWhenPickupIsUnknown)
{
    auto pane = StudentPane();
    // Passing true selects the contact tables and the notes.
    pane->Bind(Record(school->m_STUD_CONT, 2), true);
    pane->Update(nullptr);
    std::vector<ShownField> const fields = ShownFields(*pane);
    ASSERT_GE(fields.size(), 3u);
    EXPECT_EQ(fields[0], Field("", "Has custody of this student."));
    EXPECT_EQ(fields[0].flags, 0u);
    EXPECT_EQ(fields[1], Field("", "Lives with this contact."));
    EXPECT_EQ(FieldLabelled(fields, "Cell Phone").text, "(555) 317-2295");
    // Both pickup notes contain "pick", so this one search rules out either of them.
    for (ShownField const& field : fields)
        EXPECT_EQ(field.text.find("pick"), std::string::npos) << field;
}

TEST_F(ContactPaneTest, StaffEmailIsALinkInTheLinkStyleAndColours)
{
    ContactDetailPane pane(school.get(), "staff member", school->m_STAF_CUST, school->m_STAF_CONT_CUST,
                           school->m_STAF_ADDR, school->m_STAF_CONT_ADDR, sources);
    std::vector<ShownField> const fields = Show(pane, school->m_STAF, 0);
    ShownField const email = FieldLabelled(fields, "Email");
    EXPECT_EQ(email.text, "keira.grisham@riverbend.example");
    EXPECT_EQ(email.linkKind, kLinkEmail);

    // A field's index is also its column position. If no field is labelled "Email", -1 remains and
    // the cell gets no link style.
    int32_t column = -1;
    for (int32_t i = 0; i < int32_t(fields.size()); ++i)
        if (fields[size_t(i)].label == "Email")
            column = i;
    XUICell cell;
    cell.Reset();
    pane.BeginRows(1, &column, &cell);
    pane.GetRow(0, 1, &column, &cell);
    EXPECT_EQ(cell.style, 0x20000000u);
    ASSERT_NE(cell.colors, nullptr);
    EXPECT_EQ(cell.colors->text, XUIRGB(0, 0, 180));
    // A link differs from ordinary text in its text colour and not in its background.
    EXPECT_EQ(cell.colors->background, XUIColors::Default.background);
    pane.EndRows(1, &column, &cell);
}

TEST_F(ContactPaneTest, SelectAddressChangesTheShownTypeOnlyForAKnownTypeAndCountsAsAReload)
{
    auto pane = StudentPane();
    Show(*pane, school->m_STUD, 0);
    uint32_t const loads = pane->LoadCount();
    pane->SelectAddress("No Such Type");
    EXPECT_EQ(pane->LoadCount(), loads);
    // "Home" is already the current type, yet choosing it still raises the counter, because
    // SelectAddress tests whether the name exists and not whether the choice changes.
    pane->SelectAddress("Home");
    EXPECT_EQ(pane->LoadCount(), loads + 1);
    EXPECT_EQ(ShownFields(*pane)[0].text, "91 Oak Street\nRiverbend, OR\n97279");
}

}  // namespace
