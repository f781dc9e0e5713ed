/*
 * Checks the statistics at two levels: the free functions for row texts, sorting, reset and
 * resuming, then GameStatsSource, where Update brings sorting and cell texts together. The fixture
 * refers to the two score groups inside one ViewerPrefs and sets their counts directly. Column
 * widths are tested apart, with a window whose text widths can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamestats.h"
#include "viewerprefs.h"
#include "xuicolumn.h"
#include "xuitestsupport.h"
#include "xuiwindow.h"
#include "xuri.h"

namespace {

class GameStatsTest : public ::testing::Test {
protected:
    void Scores(uint32_t namesCorrect, uint32_t namesGuesses, uint32_t facesCorrect, uint32_t facesGuesses)
    {
        names.m_correctCount = namesCorrect;
        names.m_guessCount = namesGuesses;
        faces.m_correctCount = facesCorrect;
        faces.m_guessCount = facesGuesses;
    }

    std::string Order(char const* field, bool descending)
    {
        std::string text;
        // Each name is followed by a space, so the expected strings end in one too.
        for (GameScore const* score : GameStatsSorted(names, faces, field, descending))
            text += std::string(score->Game()) + " ";
        return text;
    }

    // Must stay ahead of the two references, which are bound to its elements.
    ViewerPrefs prefs;
    GameScore& names = prefs.m_games[ViewerPrefs::kNames];
    GameScore& faces = prefs.m_games[ViewerPrefs::kFaces];
};

TEST_F(GameStatsTest, RowsShowEachGamesCounts)
{
    // Without guesses the percentage is 0.00 rather than the result of a division by zero.
    GameStatsRow const fresh = GameStatsRowOf(names);
    EXPECT_EQ(fresh.game, XString("Names"));
    EXPECT_EQ(fresh.correct, XString("0"));
    EXPECT_EQ(fresh.guesses, XString("0"));
    EXPECT_EQ(fresh.percent, XString("0.00"));
    Scores(0, 0, 2, 3);
    GameStatsRow const row = GameStatsRowOf(faces);
    EXPECT_EQ(row.game, XString("Faces"));
    EXPECT_EQ(row.correct, XString("2"));
    EXPECT_EQ(row.guesses, XString("3"));
    // 2 / 3 is 66.666..., rounded up in the second decimal.
    EXPECT_EQ(row.percent, XString("66.67"));
}

TEST_F(GameStatsTest, SortsByTheColumnEqualGamesKeepingNamesFirst)
{
    // Faces leads in every number but comes first by name, so "Game" and the number columns give
    // opposite orders in the same direction.
    Scores(1, 2, 3, 4);  // Names 50.00, Faces 75.00
    struct Case {
        char const* field;
        bool descending;
        char const* order;
    } const cases[] = {
        {"Percent", false, "Names Faces "}, {"Percent", true, "Faces Names "},
        {"Game", false, "Faces Names "},    {"Game", true, "Names Faces "},
        {"Guesses", true, "Faces Names "},  {"Correct", false, "Names Faces "},
        {"Unknown", true, "Names Faces "},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Order(c.field, c.descending), c.order) << c.field << " " << c.descending;

    // Different counts with the same ratio: the tie must hold on the computed percentage, and
    // descending must not swap the two.
    Scores(1, 2, 2, 4);  // both 50.00
    EXPECT_EQ(Order("Percent", false), "Names Faces ");
    EXPECT_EQ(Order("Percent", true), "Names Faces ");
}

TEST_F(GameStatsTest, ResetZeroesTheCountsAndKeepsTheSavedAddresses)
{
    Scores(1, 2, 3, 4);
    faces.m_address = XURI("xui1://Vismora/Faces?School=North");
    GameStatsReset(names, faces);
    EXPECT_EQ(GameStatsRowOf(names).guesses, XString("0"));
    EXPECT_EQ(faces.m_correctCount, 0u);
    EXPECT_EQ(faces.m_guessCount, 0u);
    EXPECT_EQ(faces.m_address.ToString(), XString("xui1://Vismora/Faces?School=North"));
}

TEST_F(GameStatsTest, ATapResumesOnlyAnUnansweredQuestionOfTheCurrentSchool)
{
    // Scheme and school both differ in case from what they are compared with, and the extra
    // parameter does not matter.
    faces.m_address = XURI("XUI1://Vismora/Faces?School=North&CorrectNth=1");
    EXPECT_TRUE(GameStatsResumes(faces, "north"));
    EXPECT_FALSE(GameStatsResumes(faces, "South"));
    faces.m_address.Clear();  // answered
    EXPECT_FALSE(GameStatsResumes(faces, "North"));
    // The school matches here, so the scheme alone decides.
    faces.m_address = XURI("http://Vismora/Faces?School=North");
    EXPECT_FALSE(GameStatsResumes(faces, "North"));
}

// The source's rows, "game correct guesses percent" each.
std::vector<std::string> Rows(GameStatsSource& source)
{
    // Sorts first; until then RowCount() is 0 and the loop would find nothing.
    source.Update(nullptr);
    std::vector<std::string> rows;
    for (int32_t row = 0; row < source.RowCount(); ++row) {
        std::string text;
        for (int32_t column = 0; column < 4; ++column) {
            XString cell;
            text += std::string(column ? " " : "") + source.GetCellText(row, column, cell).Get();
        }
        rows.push_back(text);
    }
    return rows;
}

TEST_F(GameStatsTest, SourceListsTheGamesInTheirSortAndResetsThem)
{
    GameStatsSource source(names, faces);
    EXPECT_EQ(source.RowCount(), 0);  // before the first sort
    // With all counts at zero a number column would be a tie and leave Names first. Faces in front
    // shows that the source starts out sorted by "Game", ascending.
    EXPECT_EQ(Rows(source), (std::vector<std::string>{"Faces 0 0 0.00", "Names 0 0 0.00"}));

    Scores(1, 2, 3, 4);
    source.Sorting().SetField("Percent");
    EXPECT_EQ(Rows(source), (std::vector<std::string>{"Names 1 2 50.00", "Faces 3 4 75.00"}));
    // Toggling the field already in use turns its direction to descending.
    source.Sorting().Toggle("Percent");
    EXPECT_EQ(Rows(source), (std::vector<std::string>{"Faces 3 4 75.00", "Names 1 2 50.00"}));

    faces.m_address = XURI("xui1://Vismora/Faces?School=North");
    source.ResetScores();
    // The sort is still "Percent" descending, but both are now 0.00, so the tie puts Names first
    // again. Had the rows not been sorted anew, Faces would still lead.
    EXPECT_EQ(Rows(source), (std::vector<std::string>{"Names 0 0 0.00", "Faces 0 0 0.00"}));
    EXPECT_EQ(faces.m_address.ToString(), XString("xui1://Vismora/Faces?School=North"));
    EXPECT_EQ(source.Column(0)->Flags(), uint32_t(XUIColumn::kFrozen));
    EXPECT_EQ(source.Column(3)->Flags(), uint32_t(XUIColumn::kAlignRight));
}

class Measurer : public XUIWindow {
public:
    explicit Measurer(XUIWindow* parent) : XUIWindow(parent, 0, kNoFocus) {}
    int32_t TextWidth(char const* text, int32_t n) override
    {
        std::string const s = n < 0 ? std::string(text) : std::string(text, size_t(n));
        // Seven per character and one more for a leading 8. That makes "88888" 36 and "188.8" 35,
        // so equal lengths still show which text was measured.
        return int32_t(s.size()) * 7 + (s[0] == '8' ? 1 : 0);
    }
};

using GameStatsWidths = XUITest;

TEST_F(GameStatsWidths, NumbersAreAsWideAsTheirWidestTextAndTheGameAsItsWiderName)
{
    ViewerPrefs prefs;
    GameStatsSource source(prefs.m_games[ViewerPrefs::kNames], prefs.m_games[ViewerPrefs::kFaces]);
    // Provides the rows; the width of "Game" comes from their cells.
    source.Update(nullptr);
    Measurer* measurer = new Measurer(top);
    XUIColumn* columns[] = {source.Column(0), source.Column(1), source.Column(2), source.Column(3)};
    int32_t widths[4] = {};
    source.CalcColumnWidths(4, columns, widths, measurer);
    EXPECT_EQ(widths[0], 35);  // "Names", "Faces"
    EXPECT_EQ(widths[1], 36);  // "88888"
    EXPECT_EQ(widths[2], 36);
    EXPECT_EQ(widths[3], 35);  // "188.8"
}

}  // namespace
