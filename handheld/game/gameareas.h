#pragma once
// The two game areas: the self-drawn controls of the face and name game
// pages. Each lays out its question (GameRound, not owned) with the
// arithmetic of gamelayout.h, draws it, and takes the user's choice by keys
// and taps (gameinput.h): a choice is posted to the area's top-level window
// as XUIM_NOTIFY with the cell (0-3, or -1 to go on after an answer) as its
// row. While the question is unanswered the selected cell follows the keys
// and the pen; once answered the right cell carries mark 202 and a wrong
// choice mark 201, the others stay blank. With a notice (no question, not
// enough photos) the notice is drawn and no cell is found.
//
// Their window classes are registered once at the program's start
// (RegisterGameAreaClasses).

#include <cstdint>

#include "gamelayout.h"
#include "wceuser.h"
#include "xstring.h"
#include "xuicolors.h"
#include "xuicustomcontrol.h"
#include "xuiimage.h"

class GameRound;
class IProgress;

class GameArea : public XUICustomControl {
public:
    // Binds to dialog item id of parent; round may change (SetRound).
    GameArea(XUIWindow* parent, int32_t id, GameRound* round);

    void SetRound(GameRound* round);
    // Where the face game reports the photos it loads (may be null).
    void SetProgress(IProgress* progress) { m_progress = progress; }

    bool Focus(bool on, XUIWindow* previous = nullptr, int32_t command = 0) override;
    bool OnKey(XUIKeyEvent const& event) override;
    bool OnMouse(XUIMouseEvent const& event) override;
    void Layout() override;
    void Draw() override;

    int32_t Selected() const { return m_selected; }
    // The cells laid out; false without a question or with a notice.
    bool HasCells() const { return m_hasCells; }
    XUIRect const& Cell(int32_t n) const { return m_cells[n & 3]; }

protected:
    // Lays the question out in the inner rectangle (the area inset by the
    // gap m); false when there is nothing to lay out.
    virtual bool LayoutQuestion(XUIRect const& inner, int32_t m) = 0;
    virtual void DrawQuestion() = 0;
    virtual void DrawCell(int32_t n) = 0;

    // Sets the colours of cell n from colors, keeping the previous ones in
    // saved: the selected cell's look when it is the selected one (focused
    // when the area has the focus).
    void SetCellColors(XUIColors& saved, int32_t n, XUIColors const& colors);
    // Fills cell n with its background (SetCellColors); answers whether the
    // cell shows its candidate (blank once answered unless right or chosen).
    bool FillCell(int32_t n, XUIColors const& colors);
    // Cell n's mark once answered: 202 right, 201 a wrong choice (null
    // without the application's images).
    XUIImage const* Mark(int32_t n) const;
    // The mark of an answered cell at (x, y).
    void DrawMark(int32_t n, int32_t x, int32_t y);
    // The system's border width b.
    static int32_t Border();

    GameRound* m_round;
    IProgress* m_progress = nullptr;
    uint32_t m_seenLoads = 0;
    int32_t m_selected = -1;
    bool m_hasCells = false;
    XUIRect m_cells[4];

private:
    void Select(int32_t cell);
    void Choose(int32_t cell);
    void RedrawCells(int32_t first, int32_t second);
};

// The face game's area: the name of the right candidate and four photos.
class FaceGameArea : public GameArea {
public:
    using GameArea::GameArea;

    GameFaceLayout const& LaidOut() const { return m_layout; }
    XString const& Name() const { return m_name; }

protected:
    bool LayoutQuestion(XUIRect const& inner, int32_t m) override;
    void DrawQuestion() override;
    void DrawCell(int32_t n) override;

private:
    // The margin of a photo inside its place: the photo is scaled to the
    // place less it on each side, and drawn there.
    static int32_t PhotoInset();

    XString m_name;
    XUIImage m_photos[4];
    GameFaceLayout m_layout;
};

// The name game's area: the right candidate's photo and four name cells.
class NameGameArea : public GameArea {
public:
    NameGameArea(XUIWindow* parent, int32_t id, GameRound* round);

    GameNameLayout const& LaidOut() const { return m_layout; }

protected:
    bool LayoutQuestion(XUIRect const& inner, int32_t m) override;
    void DrawQuestion() override;
    void DrawCell(int32_t n) override;

private:
    XUIImage m_photo;
    GameNameLayout m_layout;
    XUIColors m_buttonColors;
};

// "VMGUESSFACEGAMEAREA_CLASS" and "VMGUESSMIRRELAREA_CLASS".
extern WCHAR const* const kFaceGameAreaClass;
extern WCHAR const* const kNameGameAreaClass;
// Registers both classes (style 0x4000, the custom-control procedure, 4
// bytes of window data, a white background); a failure throws XException
// "Error registering VMGuessFaceView::GameArea class." (or the name game's)
// with the system's error code.
void RegisterGameAreaClasses(HINSTANCE instance);
