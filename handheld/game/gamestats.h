#pragma once
// The statistics of the two games: one row per score group (game, correct
// answers, guesses, percent) and their order under the grid's sort; the
// scores' reset; and where a tap on a game's row goes.

#include <vector>

#include "xstring.h"
#include "xuidatasource.h"

class GameScore;
class XURI;

struct GameStatsRow {
    XString game;
    XString correct;
    XString guesses;
    XString percent;  // two decimals
};

GameStatsRow GameStatsRowOf(GameScore const& score);

// The groups ordered by the column's field ("Game", "Correct", "Guesses" or
// "Percent"; another sorts nothing), reversed when descending; equal groups
// keep the order given (Names, then Faces).
std::vector<GameScore const*> GameStatsSorted(GameScore const& names, GameScore const& faces, char const* field,
                                              bool descending);

// Every count to 0; the saved addresses stay.
void GameStatsReset(GameScore& names, GameScore& faces);

// Whether a tap on the game's row resumes its saved question: an "xui1"
// address whose "School" is the current school (both without regard to case).
bool GameStatsResumes(GameScore const& score, char const* currentSchool);

// The list model "Statistics": one row per game, the columns "Game" (frozen,
// as wide as the wider name), "Correct", "Guesses" (as wide as "88888") and
// "Percent" (as wide as "188.8"), the numbers right-aligned. The rows are
// ordered by the sort; none before the first sort.
class GameStatsSource : public XUIDataSource {
public:
    enum : int32_t { kGame = 0, kCorrect = 1, kGuesses = 2, kPercent = 3 };

    // The groups are not owned.
    GameStatsSource(GameScore& names, GameScore& faces);

    // Every count to 0, and the rows sorted again.
    void ResetScores();

    void Sort(IProgress* progress) override;
    int32_t RowCount() override { return int32_t(m_sorted.size()); }
    void CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer) override;
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

private:
    GameScore& m_names;
    GameScore& m_faces;
    std::vector<GameScore const*> m_sorted;
    GameStatsRow m_row;  // the texts of the last row fetched
};
