// The game areas over a question of four in-memory students: what they
// draw before and after an answer, the choices their keys and taps post,
// the notice without a question, and their window classes.

#include "gameareas.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gameround.h"
#include "gametestsupport.h"
#include "viewerprefs.h"
#include "xexception.h"
#include "xpersonnameparser.h"
#include "xuikeyevent.h"
#include "xuimessages.h"
#include "xuitestsupport.h"

namespace {

class GameAreaTest : public XUITest {
protected:
    void SetUp() override
    {
        XUITest::SetUp();
        RegisterGameAreaClasses(kInstance);
        students.groups.start[kGameFemale] = 0;
        students.groups.count[kGameFemale] = 4;
    }

    // A drawn question (or none when the group is too small) in an area of
    // the class, 240 x 280.
    template <class Area>
    Area* Make(WCHAR const* className, int32_t id)
    {
        round.Generate();
        round.Update(nullptr);
        EXPECT_NE(Item(id, className, 0, 0, 240, 280), nullptr);
        auto* area = new Area(top, id, &round);
        area->SetBounds(XUIRect(0, 0, 240, 280));
        area->Invalidate(XUICustomControl::kDrawNow);
        return area;
    }
    // The cells chosen so far, in order (each an XUIM_NOTIFY row).
    static std::vector<int32_t> Chosen()
    {
        WCEDriver::RunUntilIdle();
        std::vector<int32_t> rows;
        for (XUIReceived const& r : Received()) {
            if (r.message != XUIM_NOTIFY || r.payload.size() < sizeof(XUINotifyData))
                continue;
            XUINotifyData data;
            std::memcpy(&data, r.payload.data(), sizeof data);
            EXPECT_EQ(data.column, -1);
            rows.push_back(data.row);
        }
        Received().clear();
        return rows;
    }
    static bool Key(GameArea* area, int32_t command, uint32_t value = 0)
    {
        return area->OnKey(XUIKeyEvent(command, XUIKeyEvent::kAnyKind, value, 0));
    }
    static bool Tap(GameArea* area, XUIPoint const& at)
    {
        bool const down = area->OnMouse(XUIMouseEvent{at.x, at.y, false, true});
        return area->OnMouse(XUIMouseEvent{at.x, at.y, true, false}) && down;
    }
    static std::vector<std::string> Texts(size_t skip)
    {
        std::vector<std::string> texts;
        for (Drawn const& d : DrawnText(skip))
            texts.push_back(d.text);
        return texts;
    }
    static bool Shows(std::vector<std::string> const& texts, std::string const& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    ViewerPrefs prefs;
    MemoryStudents students{4};
    XPersonNameParser formatter{"L, F"};
    GameRound round{prefs.m_games[ViewerPrefs::kNames], students, formatter, nullptr};
};

TEST_F(GameAreaTest, NameCellsAreNumberedButtonsThenOnlyTheRightAndChosenStay)
{
    size_t const before = JournalSize();
    NameGameArea* area = Make<NameGameArea>(kNameGameAreaClass, 1247);
    ASSERT_TRUE(area->HasCells());
    std::vector<std::string> texts = Texts(before);
    for (int32_t n = 0; n < 4; ++n) {
        std::string const name = round.CandidateName(n).Get();
        EXPECT_TRUE(Shows(texts, std::to_string(n + 1) + ". " + name)) << n;
    }
    // Four cells in one column under the photo on this tall area.
    EXPECT_TRUE(area->LaidOut().below);
    EXPECT_EQ(area->LaidOut().columns, 1);

    // Keys: left from no selection is the fourth cell, action chooses it; a
    // digit chooses its cell at once; up on the first cell is not taken.
    EXPECT_TRUE(Key(area, XUIKeyEvent::kLeft));
    EXPECT_EQ(area->Selected(), 3);
    EXPECT_TRUE(Key(area, XUIKeyEvent::kAction));
    EXPECT_TRUE(Key(area, XUIKeyEvent::kCharacter, '2'));
    EXPECT_EQ(area->Selected(), 1);
    EXPECT_FALSE(Key(area, XUIKeyEvent::kCharacter, '7'));
    EXPECT_TRUE(Key(area, XUIKeyEvent::kCharacter, '1'));
    EXPECT_FALSE(Key(area, XUIKeyEvent::kUp));
    EXPECT_EQ(Chosen(), (std::vector<int32_t>{3, 1, 0}));
    // A tap on a cell chooses it; one outside the cells clears the selection.
    EXPECT_TRUE(Tap(area, area->Cell(2).Center()));
    EXPECT_EQ(Chosen(), std::vector<int32_t>{2});
    EXPECT_TRUE(Tap(area, XUIPoint{1, 1}));
    EXPECT_EQ(area->Selected(), -1);
    EXPECT_TRUE(Chosen().empty());

    // Answered wrongly: the right and the chosen names without numbers, the
    // other cells blank; any tap goes on (-1).
    int32_t const wrong = (round.Correct() + 1) % 4;
    round.RecordAnswer(wrong);
    size_t const answered = JournalSize();
    area->Invalidate(XUICustomControl::kDrawNow);
    texts = Texts(answered);
    for (int32_t n = 0; n < 4; ++n) {
        std::string const name = round.CandidateName(n).Get();
        EXPECT_EQ(Shows(texts, name), n == wrong || n == round.Correct()) << n;
        EXPECT_FALSE(Shows(texts, std::to_string(n + 1) + ". " + name)) << n;
    }
    EXPECT_TRUE(Tap(area, XUIPoint{1, 1}));
    EXPECT_EQ(Chosen(), std::vector<int32_t>{-1});
}

TEST_F(GameAreaTest, TheFaceAreaNamesTheRightCandidateOverFourCells)
{
    size_t const before = JournalSize();
    FaceGameArea* area = Make<FaceGameArea>(kFaceGameAreaClass, 1261);
    ASSERT_TRUE(area->HasCells());
    EXPECT_STREQ(area->Name().Get(), round.CandidateName(round.Correct()).Get());
    EXPECT_TRUE(Shows(Texts(before), area->Name().Get()));
    // No photos decode here: square cells of the two-by-two layout.
    EXPECT_EQ(area->LaidOut().kind, GameFaceLayout::kTwoByTwo);
    EXPECT_TRUE(Tap(area, area->Cell(3).Center()));
    EXPECT_FALSE(Key(area, XUIKeyEvent::kDown));  // from the last cell
    EXPECT_EQ(area->Selected(), 3);
    EXPECT_EQ(Chosen(), std::vector<int32_t>{3});
}

TEST_F(GameAreaTest, WithoutAQuestionTheNoticeIsDrawnAndNothingIsChosen)
{
    students.groups.count[kGameFemale] = 3;
    size_t const before = JournalSize();
    NameGameArea* area = Make<NameGameArea>(kNameGameAreaClass, 1247);
    EXPECT_FALSE(area->HasCells());
    std::string drawn;
    for (std::string const& text : Texts(before))
        drawn += text + " ";
    EXPECT_NE(drawn.find("Game has not yet been generated."), std::string::npos) << drawn;
    EXPECT_FALSE(Key(area, XUIKeyEvent::kLeft));
    EXPECT_FALSE(Key(area, XUIKeyEvent::kCharacter, '1'));
    Tap(area, XUIPoint{120, 140});
    EXPECT_TRUE(Chosen().empty());
    // The page notice comes first.
    XUIPendingNotice() = "Not enough photos in database to play this game.";
    EXPECT_STREQ(area->NoticeText().Get(), "Not enough photos in database to play this game.");
    XUIPendingNotice() = "";
}

TEST_F(GameAreaTest, AFailedRegistrationNamesItsClass)
{
    // Registered once already by the set-up: a second registration fails.
    try {
        RegisterGameAreaClasses(kInstance);
        FAIL() << "no exception";
    } catch (XException const& error) {
        EXPECT_STREQ(error.what(), "Error registering VMGuessFaceView::GameArea class.");
    }
}

}  // namespace
