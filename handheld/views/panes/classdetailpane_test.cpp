/*
 * Checks the detail panes of a class, a conduct incident and a conduct outcome against fixed
 * records of the test card. Each test shows one record by its table index and compares the
 * resulting fields by label, text, link kind and link index. The class test depends on the order
 * of the first fields, while the other two look fields up by label and so tolerate reordering.
 */
#include "classdetailpane.h"

#include "detailpanetestsupport.h"
#include "incidentdetailpane.h"
#include "outcomedetailpane.h"
#include "xuitext.h"

namespace {

using RecordDetailPaneTest = DetailPaneCardTest;

uint32_t DateOf(int32_t year, int32_t month, int32_t day)
{
    return XDate().FromYMD(year, month, day).Raw();
}

TEST_F(RecordDetailPaneTest, ClassShowsNameSubjectTeacherLinkAndSectionNumber)
{
    ClassDetailPane pane(school.get(), sources);
    std::vector<ShownField> const fields = Show(pane, school->m_CLAS, 22);
    // Stops the test before the slice below, which would run past the end of a shorter list.
    ASSERT_GE(fields.size(), 4u);
    EXPECT_EQ((std::vector<ShownField>(fields.begin(), fields.begin() + 4)),
              (std::vector<ShownField>{Field("Name", "English 6 01"), Field("Subject", "English"),
                                       Field("Teacher", "Grisham, K", kLinkStaff, 0),
                                       Field("ID Number", "ENG6-01")}));
    // The arguments are the line within the field, the field's position and the link kind; field 2
    // is Teacher, whose first line opens staff record 0.
    EXPECT_EQ(pane.LinkIndexOf(0, 2, kLinkStaff), 0u);
    EXPECT_EQ(pane.LinkIndexOf(1, 2, kLinkStaff), 0xFFFFFFFFu);  // no second teacher
    EXPECT_FALSE(pane.IsPerson());
}

TEST_F(RecordDetailPaneTest, IncidentShowsItsTypeStudentRoomTimeReferrerAndFlags)
{
    IncidentDetailPane pane(school.get(), sources);
    std::vector<ShownField> const fields = Show(pane, school->m_CDIN, 0);
    EXPECT_EQ(FieldLabelled(fields, "Action"), Field("Action", "Fighting"));
    EXPECT_EQ(FieldLabelled(fields, "Perpetrator"), Field("Perpetrator", "Galloway, R", kLinkStudent, 151));
    EXPECT_EQ(FieldLabelled(fields, "Room"), Field("Room", "Room 110"));
    // The time is in milliseconds since midnight: 14:15 is 855 minutes, times 60000 gives
    // 51300000.
    EXPECT_EQ(FieldLabelled(fields, "When").text,
              XUIDateTimeText(DateOf(2026, 1, 16), (14 * 60 + 15) * 60000u).Get());
    EXPECT_EQ(FieldLabelled(fields, "Referrer"), Field("Referrer", "Abernathy, C", kLinkStaff, 9));
    EXPECT_EQ(FieldLabelled(fields, "Flags"), Field("Flags", "Fight Related"));
    // The position is searched for because LinkIndexOf takes a field index, not a label; -1
    // remains if the label is absent.
    int32_t perpetrator = -1;
    for (int32_t i = 0; i < int32_t(fields.size()); ++i)
        if (fields[size_t(i)].label == "Perpetrator")
            perpetrator = i;
    EXPECT_EQ(pane.LinkIndexOf(0, perpetrator, kLinkStudent), 151u);
    EXPECT_EQ(pane.LinkIndexOf(1, perpetrator, kLinkStudent), 0xFFFFFFFFu);
}

TEST_F(RecordDetailPaneTest, OutcomeShowsStudentIncidentReasonStatusTimesAndMerits)
{
    OutcomeDetailPane pane(school.get(), sources);
    std::vector<ShownField> const fields = Show(pane, school->m_CDOU, 0);
    EXPECT_EQ(FieldLabelled(fields, "Outcome"), Field("Outcome", "Suspension"));
    EXPECT_EQ(FieldLabelled(fields, "Student"), Field("Student", "Galloway, R", kLinkStudent, 151));
    EXPECT_EQ(FieldLabelled(fields, "Incident"), Field("Incident", "Fighting", kLinkIncident, 0));
    EXPECT_EQ(FieldLabelled(fields, "Reason"), Field("Reason", "School Policy"));
    EXPECT_EQ(FieldLabelled(fields, "Status"), Field("Status", "Served"));
    // The expected text is built with an all-ones time in place of a millisecond count, for the
    // start and the end alike.
    EXPECT_EQ(FieldLabelled(fields, "Start").text, XUIDateTimeText(DateOf(2026, 1, 16), 0xFFFFFFFF).Get());
    EXPECT_EQ(FieldLabelled(fields, "End").text, XUIDateTimeText(DateOf(2026, 1, 19), 0xFFFFFFFF).Get());
    EXPECT_EQ(FieldLabelled(fields, "Merits"), Field("Merits", "-3"));
}

}  // namespace

