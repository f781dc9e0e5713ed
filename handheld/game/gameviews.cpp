// The face and name game pages and their shared base.

#include "gameviews.h"

#include "gameareas.h"
#include "gamecardstudents.h"
#include "gamestatsview.h"
#include "hhcontextbar.h"
#include "hhprogressbar.h"
#include "navigation.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "viewerapp.h"
#include "wcedialog.h"
#include "wcekernel.h"
#include "xuimessages.h"
#include "xuinotices.h"
#include "xuri.h"

namespace {

// A school that is not open: no photo groups, so no question.
class NoStudents : public GameStudents {
public:
    bool PhotoGroups(GamePhotoGroups&, uint32_t& indexCount) override
    {
        indexCount = 0;
        return false;
    }
    // With no records, no position can lead to a person.
    uint32_t RecordAtPhotoPosition(uint32_t) override { return GameRound::kNoPerson; }
    uint32_t RecordCount() override { return 0; }
    bool Candidate(uint32_t, GameCandidate&) override { return false; }
};

// The students of the application's current school.
std::unique_ptr<GameStudents> CurrentStudents(ViewerApp* app)
{
    QVDBSchoolDatabase* database = app != nullptr ? app->SchoolDB() : nullptr;
    std::unique_ptr<QVDBSchool> school(app != nullptr ? app->GetCurrentSchool() : nullptr);
    if (database == nullptr || school == nullptr)
        return std::make_unique<NoStudents>();
    return std::make_unique<GameCardStudents>(*school, *database->m_STUD, database->m_STUD_PHOT);
}

// The values follow the field order of GameViewIds. The last one picks the score entry and, in
// OnCreate, the window class of the area.
GameViewIds const kFaceIds{VMGuessFaceView::kDialogId,
                           VMGuessFaceView::kAreaId,
                           VMGuessFaceView::kProgressBarId,
                           VMGuessFaceView::kContextBarId,
                           VMGuessFaceView::kBackId,
                           VMGuessFaceView::kForwardId,
                           VMGuessFaceView::kHomeId,
                           "Faces",
                           "Faces_Game",
                           ViewerPrefs::kFaces};
GameViewIds const kNameIds{VMGuessNameView::kDialogId,
                           VMGuessNameView::kAreaId,
                           VMGuessNameView::kProgressBarId,
                           VMGuessNameView::kContextBarId,
                           VMGuessNameView::kBackId,
                           VMGuessNameView::kForwardId,
                           VMGuessNameView::kHomeId,
                           "Names",
                           "Names_Game",
                           ViewerPrefs::kNames};

}  // namespace

// --- The game module's views ---

GameChapterView::GameChapterView(ViewerApp* app, int32_t dialogId, int32_t mainControl, char const* chapter,
                                 char const* parent)
    : ChapterView(app, dialogId, mainControl, chapter, parent, "game"), m_app(app)
{
}

void GameChapterView::RestoreState(XURI const& address)
{
    if (m_app != nullptr)
        m_app->Viewer().m_view.Set(ChapterName());
    ChapterView::RestoreState(address);
}

// --- The guess pages ---

GameView::GameView(ViewerApp* app, GameViewIds const& ids)
    : GameChapterView(app, ids.dialog, ids.area, ids.page, "Statistics"),
      m_ids(ids),
      m_score(app->Viewer().m_games[ids.score]),
      m_students(CurrentStudents(app)),
      m_round(std::make_unique<GameRound>(m_score, *m_students, app->Suite().LongFormatter(), this))
{
    // By now m_round has been built from m_score and *m_students. Members are initialised in
    // declaration order and destroyed in reverse, so those two must stay declared ahead of
    // m_round.
    SetHelpTopic(ids.helpTopic);
}

GameView::~GameView()
{
    // The area goes with the view tree, after the question.
    if (m_area != nullptr)
        m_area->SetRound(nullptr);
}

void GameView::OnCreate()
{
    CreateStandardControls(0, 0, 0);
    // The item must exist before MakeArea, which builds the area object on the same id.
    EnsureItem(m_ids.area, m_ids.score == ViewerPrefs::kFaces ? kFaceGameAreaClass : kNameGameAreaClass,
               WS_VISIBLE | WS_TABSTOP);
    // MakeArea is virtual and pure here, so it is called from OnCreate; during the base
    // constructor the derived override could not be reached.
    m_area = MakeArea();
    CreatePageControls(0, m_ids.progressBar, m_ids.contextBar, 0, 0, 0, 0, 0, m_ids.back, m_ids.forward, m_ids.home,
                       m_app != nullptr ? &m_app->GameModuleImages(0) : nullptr);
    // Done after CreatePageControls, which is what makes the progress bar.
    m_area->SetProgress(ProgressBar());
    SetFocusChild(m_area, 0);
}

void GameView::SetBounds(XUIRect const& bounds)
{
    ChapterView::SetBounds(bounds);
    if (m_area != nullptr)
        m_area->SetBounds(ContentArea());
}

bool GameView::OnKey(XUIKeyEvent const& event)
{
    if (ChapterView::OnKey(event))
        return true;
    return m_area != nullptr && !m_area->HasFocus() && m_area->OnKey(event);
}

bool GameView::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == XUIM_NOTIFY && m_area != nullptr) {
        XUINotifyData const* data = XUIMessageData<XUINotifyData>(wParam, lParam);
        if (data != nullptr && data->controlId == m_ids.area) {
            // Only the cell is needed, and it is read before the message data is freed.
            int32_t const cell = data->row;
            XUIFreeMessageData(message, wParam, lParam);
            Answer(cell);
            return true;
        }
    }
    return ChapterView::OnCommand(message, wParam, lParam);
}

void GameView::SaveState(XURI& address, int32_t kind)
{
    ChapterView::SaveState(address, kind);
    m_round->SaveState(address, kind);
}

void GameView::RestoreState(XURI const& address)
{
    GameChapterView::RestoreState(address);
    // An application notice replaces the pending one. Any pending notice, whichever its source,
    // keeps the round from being restored below, while the score, the redraw and AfterLoad still
    // follow.
    if (m_app != nullptr && m_app->GameNotice() != nullptr)
        XUIPendingNotice() = m_app->GameNotice();
    if (XUIPendingNotice().Length() == 0)
        m_round->RestoreState(address);
    ShowScore();
    // Answer blocks in Sleep before it moves on, so taps made during the delay are still queued.
    // Dropping them here keeps them from answering the new question.
    FlushInputMessages();
    m_round->Update(ProgressBar());
    if (m_area != nullptr)
        m_area->Invalidate(XUICustomControl::kGeometryChanged | XUICustomControl::kDrawNow);
    AfterLoad(address, m_ids.page);
}

void GameView::ShowScore()
{
    // A non-empty score text hides the bar's default text. It is read from m_score, so Answer
    // calls this after RecordAnswer.
    if (ContextBar() != nullptr)
        ContextBar()->SetContextText(GameRound::ScoreText(m_score));
}

// The first valid cell on an open question is recorded, shown for the delay and followed by the
// next question. Once answered, the cell value no longer matters: -1 is ignored on an open
// question but moves on from an answered one, unless Forward is possible.
void GameView::Answer(int32_t cell)
{
    if (m_app == nullptr)
        return;
    if (!m_round->Answered()) {
        if (cell < 0 || cell >= GameRound::kCandidates)
            return;
        m_round->RecordAnswer(cell);
        // The answer starts a new path from this page, so the addresses that followed it before
        // are dropped. Without this, Forward would still lead to them.
        m_app->Suite().DropForwardURIs();
        // The area and the score must be drawn at once, because Sleep blocks this thread and a
        // paint left in the queue would only appear after the delay.
        if (m_area != nullptr)
            m_area->Invalidate(XUICustomControl::kDrawNow);
        ShowScore();
        FlushInputMessages();
        Sleep(m_app->Viewer().m_questionDelay.m_value);
    } else if (m_app->CanGoForward()) {
        return;
    }
    // The next question is a new address for the same page, built from its chapter state.
    XURI next;
    SaveState(next, kChapterState);
    m_app->GoTo(next);
}

VMGuessFaceView::VMGuessFaceView(ViewerApp* app) : GameView(app, kFaceIds) {}

// The area gets a plain pointer to the round, which GameView keeps owning and takes back from the
// area in its destructor.
GameArea* VMGuessFaceView::MakeArea()
{
    return new FaceGameArea(this, kAreaId, &Round());
}

VMGuessNameView::VMGuessNameView(ViewerApp* app) : GameView(app, kNameIds) {}

GameArea* VMGuessNameView::MakeArea()
{
    return new NameGameArea(this, kAreaId, &Round());
}

ChapterView* MakeFacesView(ViewerApp* app)
{
    return new VMGuessFaceView(app);
}

ChapterView* MakeNamesView(ViewerApp* app)
{
    return new VMGuessNameView(app);
}

// --- Resources ---

bool AddGameViewResources()
{
    // 145 x 150 dialog units; the views place their controls themselves and
    // make the standard ones they need.
    bool added = true;
    // The first id is the statistics page's, equal to GameStatsView::kDialogId.
    for (WORD id : {WORD(145), WORD(VMGuessFaceView::kDialogId), WORD(VMGuessNameView::kDialogId)}) {
        WCEDialogTemplate dialog{id, WS_CHILD | WS_VISIBLE, u"", 0, 0, 145, 150, {}};
        // The call stands left of && so that it runs for every id. If the first template fails,
        // the other two are still tried and the result stays false.
        added = WCEAddDialogTemplate(dialog) != FALSE && added;
    }
    return added;
}

bool InstallGameViews()
{
    // The creators are set before the templates are added and stay set if that fails; the result
    // speaks for the templates only.
    SetViewCreator(kNamesView, MakeNamesView);
    SetViewCreator(kFacesView, MakeFacesView);
    SetViewCreator(kStatisticsView, MakeStatisticsView);
    return AddGameViewResources();
}
