/*
 * Turns keys and points into cell numbers and builds the text of a name cell. Nothing is stored
 * here: GameAreaKey is given the current selection and answers the new one, along with any choice,
 * for the caller to apply.
 */
#include "gameinput.h"

#include "xuikeyevent.h"

GameKeyResult GameAreaKey(int32_t command, uint32_t character, int32_t selected, bool hasCells)
{
    GameKeyResult result;
    result.selected = selected;
    if (!hasCells)
        return result;
    switch (command) {
    case XUIKeyEvent::kUp:
    case XUIKeyEvent::kLeft:
    case XUIKeyEvent::kPageUp:
        // The selection stops at the first cell instead of wrapping, and the key is left untaken.
        if (selected == 0)
            return result;
        // With nothing selected, moving back enters at the last cell, 3; from cell 2 it goes to 1.
        result.selected = selected < 0 ? 3 : selected - 1;
        result.taken = true;
        break;
    case XUIKeyEvent::kDown:
    case XUIKeyEvent::kRight:
    case XUIKeyEvent::kPageDown:
        if (selected == 3)
            return result;
        result.selected = selected < 0 ? 0 : selected + 1;
        result.taken = true;
        break;
    case XUIKeyEvent::kAction:
        if (selected < 0)
            return result;
        result.chosen = selected;
        result.taken = true;
        break;
    case XUIKeyEvent::kCharacter: {
        int32_t const digit = XUIKeyEvent::DigitValue(character);
        if (digit < 1 || digit > 4)
            return result;
        result.selected = digit - 1;
        result.chosen = digit - 1;
        result.taken = true;
        break;
    }
    default:
        break;
    }
    return result;
}

int32_t GameCellAt(XUIRect const cells[4], int32_t x, int32_t y)
{
    // Right and bottom edges are outside, so touching cells never share a point and an empty
    // rectangle holds none.
    for (int32_t n = 0; n < 4; ++n)
        if (x >= cells[n].left && x < cells[n].right && y >= cells[n].top && y < cells[n].bottom)
            return n;
    return -1;
}

XString GameNameCellText(int32_t cell, XString const& name, bool answered)
{
    if (answered)
        return name;
    return XString().PrintF(16, "%d. ", int(cell + 1)) + name;
}
