// The name game's statistics page.

#include "gamestatsview.h"

#include "gamestats.h"
#include "hhprogressbar.h"
#include "hhtitletext.h"
#include "qvdbschool.h"
#include "viewerapp.h"
#include "wcecontrols.h"
#include "xuibutton.h"
#include "xuicolumn.h"
#include "xuigrid.h"
#include "xuimessages.h"
#include "xuimetrics.h"
#include "xuiscrollingdrawarea.h"
#include "xuri.h"

namespace {

// Builds a page around a grid whose rows come from a GameStatsSource made from the names and faces
// scores. OnCreate makes the controls, SetBounds stacks them, and OnCommand passes grid taps to
// Tapped but handles the reset button itself. Sorting, reset and restore keep one order: change
// the source or its sorting, call Update, then invalidate the grid. The tapped cell and the sort
// live in the viewer's m_stats, which SaveState writes to the address and RestoreState reads back.
constexpr uint32_t kMessageLimit = 255;

}  // namespace

// app must not be null here, since the source is built from its two score entries, names first and
// faces second.
GameStatsView::GameStatsView(ViewerApp* app)
    : GameChapterView(app, kDialogId, kGridId, "Statistics", "Home"),
      m_source(std::make_unique<GameStatsSource>(app->Viewer().m_games[ViewerPrefs::kNames],
                                                 app->Viewer().m_games[ViewerPrefs::kFaces]))
{
    SetHelpTopic("Stats_View");
}

GameStatsView::~GameStatsView()
{
    // The grid goes with the view tree; it must not read the source then.
    if (m_grid != nullptr)
        m_grid->SetDataSource(nullptr);
}

ChapterView* MakeStatisticsView(ViewerApp* app)
{
    return new GameStatsView(app);
}

// Each dialog item is ensured before the control object that is built on its id.
void GameStatsView::OnCreate()
{
    CreateStandardControls(0, kTitleId, 0);
    EnsureItem(kMessageId, u"XUISCROLLINGDRAWAREA_CLASS", WS_VISIBLE);
    EnsureItem(kMessageBarId, u"SCROLLBAR", SBS_VERT);
    m_message = new XUIScrollingDrawArea(this, kMessageId, kMessageBarId, XUIWindow::kNoFocus);
    m_message->SetMessageF("Select a game from the list to begin playing.", kMessageLimit);
    EnsureItem(kGridId, u"XUIGRID_CLASS", WS_VISIBLE | WS_TABSTOP);
    EnsureItem(kVBarId, u"SCROLLBAR", SBS_VERT);
    EnsureItem(kHBarId, u"SCROLLBAR", SBS_HORZ);
    m_grid = new XUIGrid(this, kGridId, kVBarId, kHBarId, XUIGrid::kHeader);
    m_grid->SetDataSource(m_source.get());
    EnsureItem(kResetId, u"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    m_reset = new XUIButton(this, kResetId);
    m_reset->SetText("Reset Scores");
    CreatePageControls(0, kProgressBarId, kContextBarId, 0, 0, 0, 0, 0, kBackId, kForwardId, kHomeId,
                       m_app != nullptr ? &m_app->HomeImages() : nullptr);
    SetFocusChild(m_grid, 0);
}

void GameStatsView::SetBounds(XUIRect const& bounds)
{
    ChapterView::SetBounds(bounds);
    // m_grid stands for all three controls, since OnCreate makes them together; before that there
    // is nothing to place.
    if (m_grid == nullptr)
        return;
    XUIRect content = ContentArea();
    int32_t const m = XUIControlSpacing;
    // Below the title, whatever the top row holds.
    if (TitleText() != nullptr && content.top < TitleText()->StoredBounds().bottom + m)
        content.top = TitleText()->StoredBounds().bottom + m;
    // The message is two control heights tall. With a top of 20, a height of 14 and a spacing of
    // 4, it covers 20 to 48 and the grid starts at 52.
    int32_t const messageBottom = content.top + 2 * XUIControlHeight;
    m_message->SetBounds(XUIRect(content.left, content.top, content.right, messageBottom));
    int32_t const resetTop = content.bottom - XUIControlHeight;
    m_reset->SetBounds(XUIRect(content.left + content.Width() / 2, resetTop, content.right, content.bottom));
    m_grid->SetBounds(XUIRect(content.left, messageBottom + m, content.right, resetTop - m));
}

bool GameStatsView::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == XUIM_NOTIFY) {
        XUINotifyData const* data = XUIMessageData<XUINotifyData>(wParam, lParam);
        if (data != nullptr && data->controlId == kGridId) {
            // The fields are copied out first because data must not be read once the message data
            // is freed.
            int32_t const row = data->row;
            int32_t const column = data->column;
            auto* tapped = static_cast<XUIColumn*>(data->data);
            XUIFreeMessageData(message, wParam, lParam);
            Tapped(row, column, tapped);
            return true;
        }
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kResetId && HIWORD(wParam) == BN_CLICKED) {
        m_source->ResetScores();
        m_source->Update(ProgressBar());
        m_grid->Invalidate(0);
        return true;
    }
    return ChapterView::OnCommand(message, wParam, lParam);
}

void GameStatsView::Tapped(int32_t row, int32_t column, XUIColumn* tapped)
{
    if (m_app == nullptr)
        return;
    GridStatePref& state = m_app->Viewer().m_stats;
    // Stored before the row is examined, so a header tap leaves row 0 as the current cell.
    state.m_row = row;
    state.m_col = column;
    if (row == 0) {
        // The header: sort by the tapped column's field.
        XUIColumnField const* field = tapped != nullptr ? tapped->CurrentField() : nullptr;
        if (field != nullptr) {
            m_source->Sorting().Toggle(field->Name().Get());
            // The source holds the working sort and m_stats the one SaveState writes, so the copy
            // keeps the two equal.
            state.m_sort = m_source->Sorting();
            m_source->Update(ProgressBar());
            m_grid->Invalidate(0);
        }
        return;
    }
    // Row 0 is the header, so grid row 1 is source row 0.
    int32_t const sourceRow = row - 1;
    if (sourceRow < 0 || sourceRow >= m_source->RowCount())
        return;
    XString text;
    // Sorting changes which game a row shows, so the score is looked up by the name in the row's
    // game cell and not by the row number.
    m_source->GetCellText(sourceRow, GameStatsSource::kGame, text);
    GameScore* score = nullptr;
    for (GameScore& game : m_app->Viewer().m_games)
        if (text == game.Game())
            score = &game;
    if (score == nullptr)
        return;
    std::unique_ptr<QVDBSchool> school(m_app->GetCurrentSchool());
    if (GameStatsResumes(*score, school ? school->GetName() : "")) {
        m_app->GoTo(XURI(score->m_address));
        return;
    }
    // The new address goes through this view's own SaveState, which adds the grid state only from
    // kFullState up, and then gets the game as its view path.
    XURI address;
    SaveState(address, kBaseState);
    SetViewPath(address, score->Game(), nullptr, nullptr);
    m_app->GoTo(address);
}

void GameStatsView::SaveState(XURI& address, int32_t kind)
{
    ChapterView::SaveState(address, kind);
    if (kind >= kFullState && m_app != nullptr)
        m_app->Viewer().m_stats.SaveToURI(address);
}

void GameStatsView::RestoreState(XURI const& address)
{
    GameChapterView::RestoreState(address);
    if (m_app != nullptr) {
        GridStatePref& state = m_app->Viewer().m_stats;
        // This loads into the shared preference, so the restored sort and cell also become the
        // kept ones. The source is sorted and updated before the cell is set, so that the cell is
        // chosen among the rows in their restored order.
        state.LoadFromURI(address);
        m_source->Sorting() = state.m_sort;
        m_source->Update(ProgressBar());
        m_grid->SetCurrentCell(state.m_row, state.m_col, false);
    }
    m_grid->Invalidate(XUICustomControl::kDrawNow);
    AfterLoad(address, "Statistics");
}
