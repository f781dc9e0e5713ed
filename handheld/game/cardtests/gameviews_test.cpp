// The game pages over the sample card in the running viewer: the
// statistics page starting and resuming games, a question answered and the
// next one drawn, Back to an answered question, sorting and resetting.

#include "gameviews.h"

#include <string>

#include "gameareas.h"
#include "gamestats.h"
#include "gamestatsview.h"
#include "hhcontextbar.h"
#include "navigation.h"
#include "tarselcardtest.h"
#include "viewertestsupport.h"
#include "xuigrid.h"
#include "xuikeyevent.h"
#include "xuri.h"

namespace {

// The game pages installed as the program installs them.
class GamePagesTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        ASSERT_TRUE(InstallGameViews());
        RegisterGameAreaClasses(kInstance);
    }
    void TearDown() override
    {
        // The creators are set through a free function and are not held by the fixture, so they
        // are cleared by hand, after the base teardown.
        ViewerTest::TearDown();
        for (int32_t row : {kNamesView, kFacesView, kStatisticsView})
            SetViewCreator(row, nullptr);
    }

    template <class View>
    View* Shown() const
    {
        // Null when the current view is of another type, so tests use this both to fetch a page
        // and to check which page is showing.
        return dynamic_cast<View*>(app->CurrentChapterView());
    }
    // A grid row of the statistics page tapped (0 the header).
    void TapStats(int32_t row, int32_t column)
    {
        GameStatsView* stats = Shown<GameStatsView>();
        ASSERT_NE(stats, nullptr);
        XUIColumn* object = stats->Source().Column(column);
        // Calls the grid's notification directly instead of sending mouse input. Data rows start
        // at 1 here, one more than the row in Source().
        stats->Grid()->NotifyParent(row, column, object);
        WCEDriver::RunUntilIdle();
    }
    // The game area's choice of cell.
    void Choose(int32_t cell)
    {
        GameView* view = Shown<GameView>();
        ASSERT_NE(view, nullptr);
        // Takes the same route as GameArea::Choose. A cell of -1 is what the area reports for a
        // tap on an answered question.
        view->Area()->NotifyParent(cell, -1, nullptr);
        WCEDriver::RunUntilIdle();
    }
    std::string Context() const
    {
        GameView* view = Shown<GameView>();
        return view != nullptr && view->ContextBar() != nullptr ? view->ContextBar()->ShownText().Get() : "<none>";
    }
    std::string Cell(int32_t row, int32_t column) const
    {
        // Storage lent to GetCellText; the characters are copied into the returned string before
        // it goes away.
        XString text;
        return Shown<GameStatsView>()->Source().GetCellText(row, column, text).Get();
    }
    // The grid row (after the header) of a game.
    int32_t RowOf(char const* game) const
    {
        // Sorting can move the games, so the row is looked up by name. The result is a grid row
        // for TapStats, one above the source row, or -1 when the game is not listed.
        for (int32_t row = 0; row < 2; ++row)
            if (Cell(row, GameStatsSource::kGame) == game)
                return row + 1;
        return -1;
    }
    GameScore& Names() { return app->Viewer().m_games[ViewerPrefs::kNames]; }
};

// Logged in to the sample card, on the statistics page.
class GameViewTest : public GamePagesTest {
protected:
    void SetUp() override
    {
        GamePagesTest::SetUp();
        LogInTo(SampleCard(), u"-aVismora");
        app->GoTo(XURI("xui1://Vismora/Statistics"));
        WCEDriver::RunUntilIdle();
    }
};

TEST_F(GameViewTest, TheStatisticsPageStartsAGameAndAnAnswerDrawsTheNext)
{
    GameStatsView* stats = Shown<GameStatsView>();
    ASSERT_NE(stats, nullptr);
    EXPECT_STREQ(app->Viewer().m_view.Get(), "Statistics");
    ASSERT_EQ(stats->Source().RowCount(), 2);
    // Back to a source row, as Cell counts without the header; a game that was not found gives -2
    // and fails the next check.
    int32_t const row = RowOf("Names") - 1;
    ASSERT_GE(row, 0);
    // Joins three cells, "0", "0" and "0.00", so one comparison covers the whole unplayed row.
    EXPECT_EQ(Cell(row, GameStatsSource::kCorrect) + Cell(row, GameStatsSource::kGuesses) +
                  Cell(row, GameStatsSource::kPercent),
              "000.00");
    // The other game's grid row: source row 0 for Names puts Faces at grid row 2, and source row 1
    // puts it at grid row 1.
    EXPECT_EQ(RowOf("Faces"), 2 - row);

    TapStats(row + 1, 0);
    GameView* names = Shown<VMGuessNameView>();
    ASSERT_NE(names, nullptr);
    EXPECT_STREQ(app->Viewer().m_view.Get(), "Names");
    EXPECT_EQ(Context(), "Score: 0 / 0, 0.00%");
    int32_t const correct = names->Round().Correct();
    ASSERT_GE(correct, 0);
    ASSERT_TRUE(names->Area()->HasCells());
    // The game's saved address is this very question.
    XURI saved(Names().m_address);
    EXPECT_EQ(saved.GetIntClamped("CorrectNth", -1, -1, 4), correct);
    EXPECT_STREQ(saved.Segment(0).Get(), "Names");

    // Kept to tell later whether the answer moved on to a new history entry or stayed on this one.
    int32_t const entry = Cur();
    DWORD const before = GetTickCount();
    Choose(correct);
    // Choose returns only when the driver is idle, so the pause that follows an answer has already
    // passed on the tick counter.
    EXPECT_GE(GetTickCount() - before, 2000u);  // "Question Delay"
    EXPECT_EQ(Names().m_guessCount, 1u);
    EXPECT_EQ(Names().m_correctCount, 1u);
    // A new question on a new entry; the one left keeps its answer.
    EXPECT_EQ(Cur(), entry + 1);
    // The answer is kept in the address of the entry that was left, which is where the Back step
    // below finds the question again.
    XURI answered(Entry(entry).c_str());
    EXPECT_EQ(answered.GetIntClamped("AnswerNth", -1, -1, 4), correct);
    XURI next(Entry(Cur()).c_str());
    EXPECT_STREQ(next.Segment(0).Get(), "Names");
    EXPECT_STREQ(next.host.Get(), "Vismora");
    EXPECT_EQ(Context(), "Score: 1 / 1, 100.00%");
    // The game's saved address is now the new, unanswered question.
    EXPECT_EQ(XURI(Names().m_address).GetIntClamped("CorrectNth", -1, -1, 4), Shown<GameView>()->Round().Correct());
    // Here -1 means that no answer is recorded.
    EXPECT_EQ(XURI(Names().m_address).GetIntClamped("AnswerNth", -1, -1, 4), -1);

    // Back: the answered question, whose taps do nothing while Forward is
    // possible.
    app->GoBack();
    WCEDriver::RunUntilIdle();
    ASSERT_NE(Shown<GameView>(), nullptr);
    EXPECT_TRUE(Shown<GameView>()->Round().Answered());
    // Sends what the area sends for a tap on an answered question; neither the entry nor the score
    // may change.
    Choose(-1);
    EXPECT_EQ(Cur(), entry);
    EXPECT_EQ(Names().m_guessCount, 1u);
}

TEST_F(GameViewTest, AnUnansweredQuestionIsResumedFromTheStatistics)
{
    TapStats(RowOf("Faces"), 0);
    GameView* faces = Shown<VMGuessFaceView>();
    ASSERT_NE(faces, nullptr);
    // The address numbers persons from 1 and the round from 0, so PersonIdx1 is compared with
    // Person(0) at the end.
    std::string const persons = XURI(app->Viewer().m_games[ViewerPrefs::kFaces].m_address)
                                    .GetString("PersonIdx1", XString())
                                    .Get();
    ASSERT_FALSE(persons.empty());
    faces->GoHome();
    WCEDriver::RunUntilIdle();
    ASSERT_NE(Shown<GameStatsView>(), nullptr);
    TapStats(RowOf("Faces"), 0);
    ASSERT_NE(Shown<VMGuessFaceView>(), nullptr);
    // The same first person shows that the saved question came back instead of a fresh draw.
    EXPECT_EQ(std::to_string(Shown<GameView>()->Round().Person(0)), persons);
}

TEST_F(GameViewTest, TheHeaderSortsAndResetZeroesTheScores)
{
    GameScore& faces = app->Viewer().m_games[ViewerPrefs::kFaces];
    // The scores give Names 1 of 2, or 50%, and Faces 3 of 4, or 75%. The first tap on the percent
    // header sorts upwards and puts Names on top; the second reverses the order.
    Names().m_correctCount = 1;
    Names().m_guessCount = 2;
    faces.m_correctCount = 3;
    faces.m_guessCount = 4;
    TapStats(0, GameStatsSource::kPercent);
    EXPECT_EQ(Cell(0, GameStatsSource::kGame), "Names");
    TapStats(0, GameStatsSource::kPercent);
    EXPECT_EQ(Cell(0, GameStatsSource::kGame), "Faces");
    EXPECT_TRUE(app->Viewer().m_stats.m_sort.Descending());
    GameStatsView* stats = Shown<GameStatsView>();
    // Imitates a click on the reset button. SendMessage returns after the view has handled it, so
    // the checks can follow without running the driver.
    SendMessage(stats->Handle(), WM_COMMAND, MAKEWPARAM(GameStatsView::kResetId, BN_CLICKED), 0);
    EXPECT_EQ(Names().m_guessCount + faces.m_guessCount + faces.m_correctCount, 0u);
    EXPECT_EQ(Cell(0, GameStatsSource::kGuesses) + Cell(1, GameStatsSource::kGuesses), "00");
}

// Built on GamePagesTest, not GameViewTest, because it logs in to its own card, written without
// photos.
TEST_F(GamePagesTest, WithoutPhotosTheGamePagesShowTheNoticeAndTakeNoChoice)
{
    std::string const root = HostFolder("photoless");
    ASSERT_TRUE(WriteTarselCard(SAMPLE_SCHOOL_DIR, root, root + ".log", "--no-photos")) << root << ".log";
    LogInTo(root);
    ASSERT_STREQ(app->GameNotice(), "Not enough photos in database to play this game.");
    for (char const* page : {"xui1://Vismora/Names", "xui1://Vismora/Faces"}) {
        app->GoTo(XURI(page));
        WCEDriver::RunUntilIdle();
        GameView* view = Shown<GameView>();
        ASSERT_NE(view, nullptr) << page;
        // A round without a question has -1 as its correct candidate, and GameArea::Layout then
        // leaves the area without cells.
        EXPECT_EQ(view->Round().Correct(), -1) << page;
        EXPECT_FALSE(view->Area()->HasCells()) << page;
        EXPECT_STREQ(view->Area()->NoticeText().Get(), "Not enough photos in database to play this game.") << page;
        int32_t const entry = Cur();
        // With no cells to choose from, OnKey must report the key as not taken, and neither the
        // history entry nor the score may move.
        EXPECT_FALSE(view->Area()->OnKey(XUIKeyEvent(XUIKeyEvent::kCharacter, XUIKeyEvent::kAnyKind, '1', 0)));
        WCEDriver::RunUntilIdle();
        EXPECT_EQ(Cur(), entry) << page;
        EXPECT_EQ(Names().m_guessCount, 0u);
    }
}

}  // namespace
