/*
 * Checks the input functions by calling them directly, with no window or area. The first test runs
 * a table of keys against a selection, and the second covers point lookup, including edges and
 * empty cells, and the name text before and after an answer.
 */
#include <gtest/gtest.h>

#include "gameinput.h"
#include "xuikeyevent.h"

namespace {

TEST(GameInputTest, KeysMoveAndChooseTheSelectedCell)
{
    // selected is the state before the key. The rows for Up on 0 and Down on 3 fix that the
    // selection stops at both ends and the key stays untaken.
    struct Case {
        int32_t command;
        uint32_t character;
        int32_t selected;
        bool taken;
        int32_t selectedAfter;
        int32_t chosen;
    } const cases[] = {
        {XUIKeyEvent::kLeft, 0, -1, true, 3, -1},
        {XUIKeyEvent::kPageUp, 0, 2, true, 1, -1},
        {XUIKeyEvent::kUp, 0, 0, false, 0, -1},
        {XUIKeyEvent::kDown, 0, -1, true, 0, -1},
        {XUIKeyEvent::kRight, 0, 1, true, 2, -1},
        {XUIKeyEvent::kDown, 0, 3, false, 3, -1},
        {XUIKeyEvent::kAction, 0, 3, true, 3, 3},
        {XUIKeyEvent::kAction, 0, -1, false, -1, -1},
        {XUIKeyEvent::kCharacter, '2', -1, true, 1, 1},
        {XUIKeyEvent::kCharacter, '5', 2, false, 2, -1},
        {XUIKeyEvent::kCharacter, '0', 2, false, 2, -1},
        {XUIKeyEvent::kCharacter, 'a', 2, false, 2, -1},
        {XUIKeyEvent::kHome, 0, 2, false, 2, -1},
    };
    // The messages carry the command and selection, since the loop alone would not tell which row
    // failed.
    for (Case const& c : cases) {
        GameKeyResult const r = GameAreaKey(c.command, c.character, c.selected, true);
        EXPECT_EQ(r.taken, c.taken) << c.command << " on " << c.selected;
        EXPECT_EQ(r.selected, c.selectedAfter) << c.command << " on " << c.selected;
        EXPECT_EQ(r.chosen, c.chosen) << c.command << " on " << c.selected;
    }
    // No question: nothing is taken.
    EXPECT_FALSE(GameAreaKey(XUIKeyEvent::kCharacter, '1', -1, false).taken);
    // With cells, this same key would select 3, so the result depends on hasCells alone.
    EXPECT_FALSE(GameAreaKey(XUIKeyEvent::kLeft, 0, -1, false).taken);
}

TEST(GameInputTest, TapsFindCellsAndNameCellsAreNumberedUntilAnswered)
{
    XUIRect const cells[4] = {{0, 0, 10, 10}, {12, 0, 22, 10}, {0, 12, 10, 22}, {12, 12, 22, 22}};
    EXPECT_EQ(GameCellAt(cells, 0, 0), 0);
    // The last point inside cell 3, whose right and bottom edges are 22.
    EXPECT_EQ(GameCellAt(cells, 21, 21), 3);
    EXPECT_EQ(GameCellAt(cells, 10, 5), -1);  // the gap
    EXPECT_EQ(GameCellAt(cells, 22, 5), -1);
    XUIRect const none[4] = {};
    EXPECT_EQ(GameCellAt(none, 0, 0), -1);

    EXPECT_EQ(GameNameCellText(0, XString("Lee, Ann"), false), XString("1. Lee, Ann"));
    // Once answered, the cell number no longer matters to the text.
    EXPECT_EQ(GameNameCellText(3, XString("Lee, Ann"), true), XString("Lee, Ann"));
}

}  // namespace
