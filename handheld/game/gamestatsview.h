#pragma once
// GameStatsView: the game module's home page "Statistics". A grid lists the
// two games with their scores (GameStatsSource, owned); a tap on its header
// sorts by that column (the same column again flips the direction), a tap
// on a game resumes that game's unanswered question in the current school
// or starts a new one; "Reset Scores" sets the counts to 0. The grid's cell
// and sort travel in the page address and are kept in the viewer
// preferences.

#include <cstdint>
#include <memory>

#include "gameviews.h"

class GameStatsSource;
class XUIButton;
class XUIColumn;
class XUIGrid;
class XUIScrollingDrawArea;

class GameStatsView : public GameChapterView {
public:
    enum : int32_t {
        kDialogId = 145,
        kTitleId = 1270,
        kMessageId = 1264,
        kMessageBarId = 1265,
        kGridId = 1254,
        kVBarId = 1255,
        kHBarId = 1256,
        kResetId = 1263,
        kProgressBarId = 1269,
        kContextBarId = 1266,
        kBackId = 1246,
        kForwardId = 1253,
        kHomeId = 1252
    };

    explicit GameStatsView(ViewerApp* app);
    ~GameStatsView() override;

    void OnCreate() override;
    void SetBounds(XUIRect const& bounds) override;
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SaveState(XURI& address, int32_t kind) override;
    void RestoreState(XURI const& address) override;

    GameStatsSource& Source() { return *m_source; }
    XUIGrid* Grid() const { return m_grid; }

private:
    // A tap on grid row row (0 the header) and column (its column object).
    void Tapped(int32_t row, int32_t column, XUIColumn* tapped);

    std::unique_ptr<GameStatsSource> m_source;
    XUIScrollingDrawArea* m_message = nullptr;
    XUIGrid* m_grid = nullptr;
    XUIButton* m_reset = nullptr;
};

// The view creator of the "Statistics" row of the view table.
ChapterView* MakeStatisticsView(ViewerApp* app);
