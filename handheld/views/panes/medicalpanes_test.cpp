// The medical panes over the sample card: conditions with their alert
// images and popups, history with its category images, the empty messages
// and the texts of levels and categories.

#include "medicalpanes.h"

#include "ownedrecordpanetest.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"

using MedicalPanesTest = PaneCardTest;

// Follows one stored condition from the table to the cell, the image and the popup.
TEST_F(MedicalPanesTest, ConditionsShowTheirAlertImageAndDefinition)
{
    MedicalConditionsPane pane(&students, school, school->m_STUD_MEDC);
    EXPECT_EQ(std::string(pane.Name().Get()), "History");
    EXPECT_EQ(pane.Column(0)->HeaderImage(), &app->Images().medical[0]);
    Show(pane, StudentByKey("100001"));
    ASSERT_EQ(pane.RowCount(), 1);
    // The severity cell has no text because FillCell sets just an image for it; the level's words
    // appear in the popup checked below.
    EXPECT_EQ(Row(pane, 0), (std::vector<std::string>{"", "Asthma", "On file with the nurse"}));
    EXPECT_EQ(Image(pane, 0, 0), &app->Images().medical[1]);
    EXPECT_EQ(Detail(pane, 0, MedicalConditionsPane::kSeverity), "Medical Alert");
    EXPECT_EQ(pane.Message().Get(), std::string(""));
}

TEST_F(MedicalPanesTest, HistoryShowsItsCategoryImageAndType)
{
    MedicalHistoryPane pane(&students, school, school->m_STUD_MEDH);
    Show(pane, StudentByKey("100001"));
    // An owner without entries must give both zero rows and the message with the chapter's noun
    // filled in.
    EXPECT_EQ(pane.RowCount(), 0);
    EXPECT_EQ(std::string(pane.Message().Get()), "This student has no medical history.");

    // The same pane is shown for another student, so this also checks that a new owner brings new
    // rows after an empty result.
    Show(pane, StudentByKey("100029"));
    ASSERT_EQ(pane.RowCount(), 1);
    EXPECT_EQ(Row(pane, 0), (std::vector<std::string>{"", "10/7/2025", "Nurse Visit", "Rested and returned to class"}));
    // Category 3 picks markers[3]. Its popup is "Treatment" with no second line, as JoinLine adds
    // nothing for an empty note.
    EXPECT_EQ(Image(pane, 0, 0), &app->Images().markers[3]);
    EXPECT_EQ(Detail(pane, 0, MedicalHistoryPane::kCategory), "Treatment");
}

// Checks values on both sides of the known ranges: levels 0 and 3 around 1 to 2, categories 0 and
// 4 around 1 to 3.
TEST(MedicalTexts, LevelsAndCategoriesOutsideTheirRangeHaveTheirFallbacks)
{
    EXPECT_STREQ(MedicalAlertLevelText(0), "");
    EXPECT_STREQ(MedicalAlertLevelText(2), "Life Threatening");
    EXPECT_STREQ(MedicalAlertLevelText(3), "");
    EXPECT_STREQ(MedicalHistoryCategoryText(0), "No Category");
    EXPECT_STREQ(MedicalHistoryCategoryText(2), "Immunization");
    EXPECT_STREQ(MedicalHistoryCategoryText(4), "No Category");
}

// Adds rows by hand to reach cases the sample student does not have: a level outside the range and
// a value without a definition.
TEST_F(MedicalPanesTest, ConditionsWithoutDefinitionOrKnownLevel)
{
    RowsPane<MedicalConditionsPane> pane(&students, school, school->m_STUD_MEDC);
    // Makes a condition value that is handed to the pane; nothing in the test deletes it.
    auto value = [this](uint32_t level, char const* text) {
        auto* record = new XDBCustomField(school);
        record->PutValueType(level);
        record->PutValue(text);
        return record;
    };
    auto* definition = new XDBCustomFieldDef(school);
    definition->PutTitle("Allergy");
    definition->PutNote("Peanuts");
    // The row without a definition goes in first, so the order expected below can come from
    // sorting alone.
    pane.Add(value(3, "b"));
    pane.Add(value(2, "a"), definition);
    pane.SortBy("Condition");
    ASSERT_EQ(pane.RowCount(), 2);
    EXPECT_EQ(Row(pane, 0)[1], "Allergy");
    // The fallback title takes part in the sort, and "Allergy" precedes "Medical Alert".
    EXPECT_EQ(Row(pane, 1)[1], "Medical Alert");
    EXPECT_EQ(Image(pane, 0, 0), &app->Images().medical[2]);
    // Level 3 has no image, and its severity popup is empty too, although the condition column
    // reads "Medical Alert".
    EXPECT_EQ(Image(pane, 1, 0), nullptr);
    EXPECT_EQ(Detail(pane, 0, MedicalConditionsPane::kCondition), "Allergy\nPeanuts");
    EXPECT_EQ(Detail(pane, 1, MedicalConditionsPane::kCondition), "Medical Alert");
    EXPECT_EQ(Detail(pane, 1, MedicalConditionsPane::kSeverity), "");
    EXPECT_EQ(Detail(pane, 1, MedicalConditionsPane::kNote), "b");
}

// Covers three rows: no type, a type with category 0, and a type with a category and both notes.
TEST_F(MedicalPanesTest, HistoryWithoutTypeOrCategory)
{
    RowsPane<MedicalHistoryPane> pane(&students, school, school->m_STUD_MEDH);
    // The empty first title is the category column. The test depends on the sample school
    // importing both the category and the note field.
    ASSERT_EQ(Titles(pane), (std::vector<std::string>{"", "Date", "Type", "Note"}));
    // Takes the two notes separately so that the popups can show which note each of them uses.
    auto type = [this](uint32_t category, char const* name, char const* note1, char const* note2) {
        auto* record = new XDBLookupRec(school);
        record->PutCategory(category);
        record->PutName(name);
        record->PutNote1(note1);
        record->PutNote2(note2);
        return record;
    };
    // The row without a type is added first and must end up last after sorting by type.
    pane.Add(new QVDBHistory(school));
    pane.Add(new QVDBHistory(school), type(0, "Check", "", ""));
    pane.Add(new QVDBHistory(school), type(1, "Eyes", "Yearly", "Nurse"));
    pane.SortBy("Type");
    ASSERT_EQ(pane.RowCount(), 3);
    EXPECT_EQ(ColumnTexts(pane, 2), (std::vector<std::string>{"Check", "Eyes", ""}));
    EXPECT_EQ(Image(pane, 0, 0), nullptr);
    EXPECT_EQ(Image(pane, 1, 0), &app->Images().markers[1]);
    EXPECT_EQ(Image(pane, 2, 0), nullptr);
    // Category 0 and a missing type give the same words by different branches of Detail; row 2
    // below takes the other one.
    EXPECT_EQ(Detail(pane, 0, MedicalHistoryPane::kCategory), "No Category");
    // "Nurse" is the second note and belongs to the category; "Yearly" is the first and belongs to
    // the type.
    EXPECT_EQ(Detail(pane, 1, MedicalHistoryPane::kCategory), "Examination\nNurse");
    EXPECT_EQ(Detail(pane, 1, MedicalHistoryPane::kType), "Eyes\nYearly");
    EXPECT_EQ(Detail(pane, 2, MedicalHistoryPane::kCategory), "No Category");
    EXPECT_EQ(Detail(pane, 2, MedicalHistoryPane::kType), "");
}
