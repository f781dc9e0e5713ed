// The medical panes over the sample card: conditions with their alert
// images and popups, history with its category images, the empty messages
// and the texts of levels and categories.

#include "medicalpanes.h"

#include "ownedrecordpanetest.h"

using MedicalPanesTest = PaneCardTest;

TEST_F(MedicalPanesTest, ConditionsShowTheirAlertImageAndDefinition)
{
    MedicalConditionsPane pane(&students, school, school->m_STUD_MEDC);
    EXPECT_EQ(std::string(pane.Name().Get()), "History");
    EXPECT_EQ(pane.Column(0)->HeaderImage(), &app->Images().medical[0]);
    Show(pane, StudentByKey("100001"));
    ASSERT_EQ(pane.RowCount(), 1);
    EXPECT_EQ(Row(pane, 0), (std::vector<std::string>{"", "Asthma", "On file with the nurse"}));
    EXPECT_EQ(Image(pane, 0, 0), &app->Images().medical[1]);
    EXPECT_EQ(Detail(pane, 0, MedicalConditionsPane::kSeverity), "Medical Alert");
    EXPECT_EQ(pane.Message().Get(), std::string(""));
}

TEST_F(MedicalPanesTest, HistoryShowsItsCategoryImageAndType)
{
    MedicalHistoryPane pane(&students, school, school->m_STUD_MEDH);
    Show(pane, StudentByKey("100001"));
    EXPECT_EQ(pane.RowCount(), 0);
    EXPECT_EQ(std::string(pane.Message().Get()), "This student has no medical history.");

    Show(pane, StudentByKey("100029"));
    ASSERT_EQ(pane.RowCount(), 1);
    EXPECT_EQ(Row(pane, 0), (std::vector<std::string>{"", "10/7/2025", "Nurse Visit", "Rested and returned to class"}));
    EXPECT_EQ(Image(pane, 0, 0), &app->Images().markers[3]);
    EXPECT_EQ(Detail(pane, 0, MedicalHistoryPane::kCategory), "Treatment");
}

TEST(MedicalTexts, LevelsAndCategoriesOutsideTheirRangeHaveTheirFallbacks)
{
    EXPECT_STREQ(MedicalAlertLevelText(0), "");
    EXPECT_STREQ(MedicalAlertLevelText(2), "Life Threatening");
    EXPECT_STREQ(MedicalAlertLevelText(3), "");
    EXPECT_STREQ(MedicalHistoryCategoryText(0), "No Category");
    EXPECT_STREQ(MedicalHistoryCategoryText(2), "Immunization");
    EXPECT_STREQ(MedicalHistoryCategoryText(4), "No Category");
}
