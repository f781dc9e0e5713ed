#include "gamestats.h"

#include <cstdio>

#include "gameround.h"
#include "viewerprefs.h"
#include "xuri.h"

namespace {

XString Number(uint32_t n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", unsigned(n));
    return XString(text);
}

template <typename T>
int Order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int Compare(GameScore const& a, GameScore const& b, XString const& field)
{
    if (field.CompareCI("Game") == 0)
        return Order(XString(a.Game()).CompareCI(b.Game()), 0);
    if (field.CompareCI("Correct") == 0)
        return Order(a.m_correctCount, b.m_correctCount);
    if (field.CompareCI("Guesses") == 0)
        return Order(a.m_guessCount, b.m_guessCount);
    if (field.CompareCI("Percent") == 0)
        return Order(GameRound::Percent(a), GameRound::Percent(b));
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
    for (GameScore* score : {&names, &faces}) {
        score->m_guessCount = 0;
        score->m_correctCount = 0;
    }
}

bool GameStatsResumes(GameScore const& score, char const* currentSchool)
{
    if (!score.m_address.SchemeIs("xui1"))
        return false;
    XString const school = score.m_address.GetString("School", XString());
    return school.CompareCI(currentSchool ? currentSchool : "") == 0;
}
