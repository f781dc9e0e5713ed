#pragma once
// The name game's pages. GameChapterView is the base of the game module's
// three views: restoring one makes it the page the program reopens (the
// viewer preference "View"). GameView is the base of the two guess pages,
// "Faces" (VMGuessFaceView) and "Names" (VMGuessNameView): it holds the
// question (GameRound, owned) over the current school's students and its
// game area (owned by the view tree), shows the score in its context bar,
// and after an answer waits "Question Delay" milliseconds and goes on to a
// new question as a new page address. Back shows an answered question,
// whose taps do nothing while Forward is possible.

#include <cstdint>
#include <memory>

#include "chapterview.h"
#include "gameround.h"

class GameArea;
class GameScore;
class ViewerApp;

class GameChapterView : public ChapterView {
public:
    GameChapterView(ViewerApp* app, int32_t dialogId, int32_t mainControl, char const* chapter, char const* parent);

    // The chapter becomes the viewer preference "View", then the common
    // restore.
    void RestoreState(XURI const& address) override;

protected:
    ViewerApp* m_app;
};

// The ids of a guess page's dialog and controls.
struct GameViewIds {
    int32_t dialog;
    int32_t area;
    int32_t progressBar;
    int32_t contextBar;
    int32_t back;
    int32_t forward;
    int32_t home;
    char const* page;
    char const* helpTopic;
    int32_t score;  // ViewerPrefs::kNames or kFaces
};

class GameView : public GameChapterView, public GameRoundOwner {
public:
    GameView(ViewerApp* app, GameViewIds const& ids);
    ~GameView() override;

    void OnCreate() override;
    void SetBounds(XUIRect const& bounds) override;
    // The record keys first; a key they leave goes to the game area when
    // the focus is elsewhere.
    bool OnKey(XUIKeyEvent const& event) override;
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SaveState(XURI& address, int32_t kind) override;
    void RestoreState(XURI const& address) override;
    char const* PageName() const override { return m_ids.page; }

    GameRound& Round() { return *m_round; }
    GameArea* Area() const { return m_area; }

protected:
    // The page's area over the dialog item.
    virtual GameArea* MakeArea() = 0;

    GameViewIds m_ids;

private:
    // The area's choice of cell c (-1: go on after an answer).
    void Answer(int32_t cell);
    void ShowScore();

    GameScore& m_score;
    std::unique_ptr<GameStudents> m_students;
    std::unique_ptr<GameRound> m_round;
    GameArea* m_area = nullptr;
};

// The face game: a name and four photos.
class VMGuessFaceView : public GameView {
public:
    enum : int32_t {
        kDialogId = 146,
        kAreaId = 1261,
        kProgressBarId = 1260,
        kContextBarId = 1262,
        kBackId = 1257,
        kForwardId = 1258,
        kHomeId = 1259
    };
    explicit VMGuessFaceView(ViewerApp* app);

protected:
    GameArea* MakeArea() override;
};

// The name game: a photo and four names.
class VMGuessNameView : public GameView {
public:
    enum : int32_t {
        kDialogId = 147,
        kAreaId = 1247,
        kProgressBarId = 1244,
        kContextBarId = 1245,
        kBackId = 1241,
        kForwardId = 1242,
        kHomeId = 1243
    };
    explicit VMGuessNameView(ViewerApp* app);

protected:
    GameArea* MakeArea() override;
};

// The view creators of the "Faces" and "Names" rows of the view table.
ChapterView* MakeFacesView(ViewerApp* app);
ChapterView* MakeNamesView(ViewerApp* app);

// Adds the three game pages' dialog templates (145 statistics, 146 faces,
// 147 names) to the program's resources.
bool AddGameViewResources();
// Installs the game module's three view creators ("Names", "Faces",
// "Statistics") and adds their templates; whether the templates were added.
// The game areas' window classes are registered apart
// (RegisterGameAreaClasses).
bool InstallGameViews();
