#pragma once
// How the game areas take keys and taps: the selected cell moves with the
// arrow and page keys, the action key chooses it, a digit 1-4 chooses its
// cell at once; the text of a name cell.

#include <cstdint>

#include "xstring.h"
#include "xuirect.h"

struct GameKeyResult {
    bool taken = false;
    int32_t selected = -1;  // the selection afterwards
    int32_t chosen = -1;    // the cell chosen, -1 none
};

// command: the fired key command (XUIKeyEvent); character: its value for a
// character key. Without cells (no question) no key is taken.
GameKeyResult GameAreaKey(int32_t command, uint32_t character, int32_t selected, bool hasCells);

// The cell holding the point, -1 none.
int32_t GameCellAt(XUIRect const cells[4], int32_t x, int32_t y);

// A name cell: "1. Lee, Ann" while unanswered, the name alone afterwards.
XString GameNameCellText(int32_t cell, XString const& name, bool answered);
