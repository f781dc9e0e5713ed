/*
 * Checks the ID and School panes against the sample card: each test shows one record in a pane and
 * compares the labels, texts, kinds and links of the resulting fields. The expected values are
 * tied to the card's data, so a changed card needs changed expectations.
 */
#include "personidpane.h"

#include "detailpanetestsupport.h"
#include "personschoolpane.h"

namespace {

using PersonPaneTest = DetailPaneCardTest;

TEST_F(PersonPaneTest, StudentIdPaneShowsTheNameBirthAgeGenderAndCustomFieldsFromKindOne)
{
    PersonIdPane pane(school.get(), school->m_STUD_CUST, school->m_STUD_PHOT, sources);
    std::vector<ShownField> const fields = Show(pane, school->m_STUD, 0);
    // A leading field with an empty label is the photo. Dropping it lets the same expected list
    // hold whether or not this student has one.
    std::vector<ShownField> const text(fields.begin() + (fields.empty() || fields[0].label != "" ? 0 : 1),
                                       fields.end());
    EXPECT_EQ(text, (std::vector<ShownField>{Field("First Name", "Xiomara"), Field("Middle Name", "Tamsin"),
                                             Field("Last Name", "Valdivia"),
                                             Field("Birth Date", "Wednesday, September 11, 2013"),
                                             Field("Age", "11 years, 11 months"), Field("Gender", "Male"),
                                             Field("Team Sport", "Swim")}));
    for (size_t i = 0; i < text.size(); ++i) {
        // With the photo dropped, index 0 must be kind 1 and the seventh field, Team Sport, kind
        // 7. This fails if the photo step shifts the counter.
        EXPECT_EQ(text[i].kind, int32_t(i + 1)) << text[i];
        EXPECT_EQ(text[i].flags, 0x1000000u) << text[i];
    }
    EXPECT_TRUE(pane.IsPerson());
    EXPECT_EQ(pane.RowCount(), 1);
}

TEST_F(PersonPaneTest, StaffIdPaneStartsWithThePhotoColumnAtKindZeroAndFreesItOnReset)
{
    PersonIdPane pane(school.get(), school->m_STAF_CUST, school->m_STAF_PHOT, sources);
    std::vector<ShownField> const fields = Show(pane, school->m_STAF, 0);
    ASSERT_GE(fields.size(), 2u);
    EXPECT_EQ(fields[0].kind, 0);
    EXPECT_EQ(fields[0].flags, 0x1u | 0x4u);
    EXPECT_EQ(fields[0].text, "");
    EXPECT_EQ(fields[0].linkKind, kLinkNone);
    EXPECT_EQ(fields[0].linkIndex, static_cast<QVDBStaff const*>(pane.Record())->GetPhotoIdx());
    ASSERT_FALSE(pane.Photo().IsEmpty());
    // The field must point at the pane's own image and not at a copy, which is why Reset has to
    // clear both.
    EXPECT_EQ(pane.FieldAt(0)->image, &pane.Photo());
    EXPECT_EQ(fields[1].kind, 1);

    pane.Reset();
    EXPECT_TRUE(pane.Photo().IsEmpty());
    EXPECT_EQ(pane.FieldCount(), 0);
}

TEST_F(PersonPaneTest, StudentSchoolPaneShowsNumbersCounselorLockerBusAndSignedBalance)
{
    PersonSchoolPane pane(school.get(), true, sources);
    std::vector<ShownField> const fields = Show(pane, school->m_STUD, 0);
    EXPECT_EQ(FieldLabelled(fields, "ID Number"), Field("ID Number", "0002"));
    EXPECT_EQ(FieldLabelled(fields, "Grade Level"), Field("Grade Level", "07"));
    // The counselor is a link as well as a text: the field carries the staff link kind and record
    // number 23.
    EXPECT_EQ(FieldLabelled(fields, "Counselor"), Field("Counselor", "Galloway, I", kLinkStaff, 23));
    EXPECT_EQ(FieldLabelled(fields, "Locker"), Field("Locker", "L795 (26-36-15)"));
    EXPECT_EQ(FieldLabelled(fields, "Bus In"), Field("Bus In", "Route 1"));
    // Stored as the word 4293594796: a debt, not a credit of $429,359.47.
    EXPECT_EQ(FieldLabelled(fields, "Fee Balance"), Field("Fee Balance", "($137.25)"));
    // A positive word has to pass through the signed conversion unchanged, so this student's
    // credit shows without parentheses.
    EXPECT_EQ(FieldLabelled(Show(pane, school->m_STUD, 1), "Fee Balance"), Field("Fee Balance", "$100.00"));
}

TEST_F(PersonPaneTest, StaffSchoolPaneShowsPositionAndDepartment)
{
    PersonSchoolPane pane(school.get(), false, sources);
    std::vector<ShownField> const fields = Show(pane, school->m_STAF, 0);
    ASSERT_GE(fields.size(), 3u);
    EXPECT_EQ((std::vector<ShownField>(fields.begin(), fields.begin() + 3)),
              (std::vector<ShownField>{Field("ID Number", "T001"), Field("Position", "Teacher"),
                                       Field("Department", "English")}));
    EXPECT_EQ(FieldLabelled(fields, "Counselor").label, "<none>");
}

}  // namespace
