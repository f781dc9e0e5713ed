#pragma once
// The statistics of the two games: one row per score group (game, correct
// answers, guesses, percent) and their order under the grid's sort; the
// scores' reset; and where a tap on a game's row goes.

#include <vector>

#include "xstring.h"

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
