/*
 * Turns the two games' score groups into grid rows and orders them by a column's field. Sort
 * rebuilds a list of pointers to the groups, and GetRow formats a row from the live counts when it
 * is asked for. New counts therefore show at once, while the order changes only with the next
 * Sort. The free functions do the work without a grid, and GameStatsResumes decides from the saved
 * address whether a game can be continued.
 */
#include "gamestats.h"

#include <cstdio>

#include "gameround.h"
#include "viewerprefs.h"
#include "xuicolumn.h"
#include "xuiwindow.h"
#include "xuri.h"

namespace {

XString Number(uint32_t n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", unsigned(n));
    return XString(text);
}

// Compares instead of subtracting: with unsigned counts 1 - 3 would wrap to a large positive
// number.
template <typename T>
int Order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int Compare(GameScore const& a, GameScore const& b, XString const& field)
{
    // Order reduces CompareCI's result to -1, 0 or 1, so the caller can negate it.
    if (field.CompareCI("Game") == 0)
        return Order(XString(a.Game()).CompareCI(b.Game()), 0);
    if (field.CompareCI("Correct") == 0)
        return Order(a.m_correctCount, b.m_correctCount);
    if (field.CompareCI("Guesses") == 0)
        return Order(a.m_guessCount, b.m_guessCount);
    if (field.CompareCI("Percent") == 0)
        return Order(GameRound::Percent(a), GameRound::Percent(b));
    // An unknown field makes all groups equal, which leaves them in the order given.
    return 0;
}

}  // namespace

GameStatsRow GameStatsRowOf(GameScore const& score)
{
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.2f", GameRound::Percent(score));
    return GameStatsRow{XString(score.Game()), Number(score.m_correctCount), Number(score.m_guessCount),
                        XString(percent)};
}

std::vector<GameScore const*> GameStatsSorted(GameScore const& names, GameScore const& faces, char const* field,
                                              bool descending)
{
    XString const key(field ? field : "");
    std::vector<GameScore const*> sorted;
    for (GameScore const* score : {&names, &faces}) {
        // Inserted after every element it does not sort before.
        auto at = sorted.begin();
        while (at != sorted.end()) {
            int c = Compare(*score, **at, key);
            // Negating the comparison instead of reversing the finished list keeps ties in place,
            // as -0 is still 0. Descending by percent with Names 50 and Faces 75, Faces compares
            // as 1, becomes -1 and goes in front.
            if (descending)
                c = -c;
            if (c < 0)
                break;
            ++at;
        }
        sorted.insert(at, score);
    }
    return sorted;
}

void GameStatsReset(GameScore& names, GameScore& faces)
{
    // The list holds pointers, because a list of the groups themselves would hold copies and leave
    // the real counts untouched.
    for (GameScore* score : {&names, &faces}) {
        score->m_guessCount = 0;
        score->m_correctCount = 0;
    }
}

bool GameStatsResumes(GameScore const& score, char const* currentSchool)
{
    // This also rejects the emptied address that GameRound::RecordAnswer leaves behind.
    if (!score.m_address.SchemeIs("xui1"))
        return false;
    XString const school = score.m_address.GetString("School", XString());
    return school.CompareCI(currentSchool ? currentSchool : "") == 0;
}

GameStatsSource::GameStatsSource(GameScore& names, GameScore& faces)
    : XUIDataSource("Statistics"), m_names(names), m_faces(faces)
{
    // Measured from its cells: as wide as the wider name. The numbers'
    // widths in characters stand in until CalcColumnWidths measures them.
    new XUIColumnField(new XUIColumn(this, 0, XUIColumn::kFrozen), "Game");
    // The order of creation must match kCorrect, kGuesses and kPercent as well as the texts in
    // GetRow, which are picked by column number.
    new XUIColumn(this, "Correct", 5, XUIColumn::kAlignRight);
    new XUIColumn(this, "Guesses", 5, XUIColumn::kAlignRight);
    new XUIColumn(this, "Percent", 5, XUIColumn::kAlignRight);
}

void GameStatsSource::ResetScores()
{
    GameStatsReset(m_names, m_faces);
    // Equal counts can change the order, for example from Faces first to Names first.
    SetNeedsSort();
}

void GameStatsSource::Sort(IProgress* progress)
{
    XUIDataSource::Sort(progress);
    // Must come before SortColumn() is read. Without a sort column the field stays null and the
    // groups keep the order Names, Faces.
    ResolveSortColumn();
    XUIColumnField const* field = SortColumn() ? SortColumn()->Fields().Field(SortFieldIndex()) : nullptr;
    m_sorted = GameStatsSorted(m_names, m_faces, field ? field->Name().Get() : "", Sorting().Descending());
}

void GameStatsSource::CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer)
{
    bool const own = measurer->BeginMeasure();
    // The base fills in all widths first; the loop replaces those of the numbers, so "Game" keeps
    // the width measured from its cells.
    XUIDataSource::CalcColumnWidths(n, columns, widths, measurer);
    for (int32_t i = 0; i < n; ++i) {
        // The caller may pass a selection of columns, so the column's own index decides the text
        // while i addresses the result.
        int32_t const column = columns[i]->Index();
        if (column == kCorrect || column == kGuesses)
            widths[i] = measurer->TextWidth("88888", -1);
        else if (column == kPercent)
            widths[i] = measurer->TextWidth("188.8", -1);
    }
    if (own)
        measurer->EndMeasure();
}

void GameStatsSource::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    XUIDataSource::GetRow(row, n, columns, cells);
    if (row < 0 || row >= RowCount())
        return;
    // Kept in a member so that the texts outlast this call; the next row fetched replaces them.
    m_row = GameStatsRowOf(*m_sorted[size_t(row)]);
    XString const* const texts[4] = {&m_row.game, &m_row.correct, &m_row.guesses, &m_row.percent};
    for (int32_t k = 0; k < n; ++k)
        if (columns[k] >= 0 && columns[k] < 4)
            cells[k].text = texts[columns[k]]->Get();
}
