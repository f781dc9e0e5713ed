// The face and name game areas.

#include "gameareas.h"

#include "gameinput.h"
#include "gameround.h"
#include "iprogress.h"
#include "viewerapp.h"
#include "wcegdi.h"
#include "wcekernel.h"
#include "xexception.h"
#include "xsystem.h"
#include "xuikeyevent.h"
#include "xuimetrics.h"
#include "xuinotices.h"

// Shows one question of the face or name game and reports the player's choice to the parent
// window. Layout asks the derived class to load photos and place four cells, and m_hasCells then
// tells drawing, keys and mouse whether those cells may be used. Input moves m_selected, repaints
// just the cells affected, and passes a choice on through NotifyParent; the areas themselves never
// record an answer. Once the round is answered, the cells show marks in place of choices.
WCHAR const* const kFaceGameAreaClass = u"VMGUESSFACEGAMEAREA_CLASS";
WCHAR const* const kNameGameAreaClass = u"VMGUESSMIRRELAREA_CLASS";

namespace {

// The least width of a name beside the photo (not doubled on large screens).
constexpr int32_t kLeastNameWidth = 80;
// Marks of an answered question: the right candidate, a wrong choice.
constexpr int32_t kRightMark = 1;
constexpr int32_t kWrongMark = 0;

// An empty image counts as 0 by 0, so the layout functions get a size for a missing photo too.
GameSize SizeOf(XUIImage const& image)
{
    XUIPoint const size = image.IsEmpty() ? XUIPoint{0, 0} : image.Size();
    return GameSize{size.x, size.y};
}

}  // namespace

// --- The shared area ---

GameArea::GameArea(XUIWindow* parent, int32_t id, GameRound* round) : XUICustomControl(parent, id, 0), m_round(round)
{
    SetDataSource(round);
}

// The dirty flag makes the next Layout drop the cells and photos of the former round.
void GameArea::SetRound(GameRound* round)
{
    m_round = round;
    SetDataSource(round);
    m_layoutDirty = 1;
}

int32_t GameArea::Border()
{
    return GetSystemMetrics(SM_CXBORDER);
}

bool GameArea::Focus(bool on, XUIWindow* previous, int32_t command)
{
    // The selected cell is coloured by focus as well (see SetCellColors), so it is repainted once
    // the base class has handled the change.
    bool const result = XUICustomControl::Focus(on, previous, command);
    if (m_selected >= 0)
        RedrawCells(m_selected, -1);
    return result;
}

bool GameArea::OnKey(XUIKeyEvent const& event)
{
    GameKeyResult const result = GameAreaKey(event.firedCommand, event.value, m_selected, m_hasCells);
    if (!result.taken)
        return false;
    // Selection comes before choice, so the chosen cell is highlighted by the time the parent is
    // told.
    if (result.selected != m_selected)
        Select(result.selected);
    if (result.chosen >= 0)
        Choose(result.chosen);
    return true;
}

bool GameArea::OnMouse(XUIMouseEvent const& event)
{
    // Releasing outside the area cancels the selection, so a player can slide off a cell to avoid
    // choosing it. An answered question is left as it is.
    if (!m_clientRect.Contains(event.x, event.y)) {
        if (event.up && m_round != nullptr && !m_round->Answered())
            Select(-1);
        return false;
    }
    // After an answer the whole area acts as one button: a release anywhere in it sends -1, which
    // names no cell.
    if (m_round != nullptr && m_round->Answered()) {
        if (event.up)
            Choose(-1);
        return true;
    }
    // Moving between cells only changes the highlight; the choice is made on release, and a
    // release between cells gives -1 and chooses nothing.
    int32_t const cell = m_hasCells ? GameCellAt(m_cells, event.x, event.y) : -1;
    if (cell != m_selected)
        Select(cell);
    if (event.up && cell >= 0)
        Choose(cell);
    return true;
}

void GameArea::Select(int32_t cell)
{
    int32_t const old = m_selected;
    // Set before the repaint, so that DrawCell paints the old cell as unselected and the new one
    // as selected.
    m_selected = cell;
    RedrawCells(old, cell);
}

void GameArea::Choose(int32_t cell)
{
    NotifyParent(cell, -1, nullptr);
}

void GameArea::RedrawCells(int32_t first, int32_t second)
{
    // Paints outside a normal Draw, so it needs its own drawing context. Cells that were never
    // laid out must not be painted.
    if (!m_hasCells || XUICardGone() || !BeginDrawDC())
        return;
    for (int32_t n : {first, second})
        if (n >= 0 && n < 4)
            DrawCell(n);
    EndDrawDC();
}

void GameArea::Layout()
{
    // A question reloaded into the same round needs a new layout even though neither the bounds
    // nor the round pointer changed.
    bool const reloaded = m_round != nullptr && m_round->Reloaded(m_seenLoads);
    if (!m_layoutDirty && !reloaded)
        return;
    m_layoutDirty = 0;
    m_clientRect = m_bounds.AtOrigin();
    // Cleared ahead of the early returns, so that input cannot hit cells of an earlier question
    // when there is a notice, no room or no correct candidate.
    m_hasCells = false;
    if (m_round == nullptr || m_clientRect.Width() <= 0 || m_clientRect.Height() <= 0 ||
        NoticeText().Length() != 0 || m_round->Correct() < 0)
        return;
    int32_t const m = XUIControlSpacing;
    XUIRect inner = m_clientRect;
    inner.Inflate(-m, -m);
    m_hasCells = LayoutQuestion(inner, m);
}

void GameArea::Draw()
{
    // A full repaint starts with no cell highlighted.
    m_selected = -1;
    XUIColors saved{};
    SetColors(saved, XUIColors::Default, false, false);
    FillRect(m_clientRect);
    XString const& notice = NoticeText();
    if (notice.Length() != 0) {
        XUIRect inset = m_clientRect;
        inset.Inflate(-1, -1);
        DrawWrappedText(notice.Get(), inset, kTextCentre);
    } else if (m_hasCells) {
        DrawQuestion();
    }
    RestoreColors(saved);
}

void GameArea::SetCellColors(XUIColors& saved, int32_t n, XUIColors const& colors)
{
    bool const selected = n == m_selected;
    SetColors(saved, colors, selected, selected && HasFocus());
}

// Paints the background of any cell, then tells the caller whether to draw its content. With
// candidate 2 correct and 0 chosen, cells 0 and 2 keep their content while 1 and 3 go blank;
// before an answer all four are drawn.
bool GameArea::FillCell(int32_t n, XUIColors const& colors)
{
    XUIColors saved{};
    SetCellColors(saved, n, colors);
    FillRect(m_cells[n]);
    RestoreColors(saved);
    bool const answered = m_round->Answered();
    return !answered || n == m_round->Correct() || n == m_round->Answer();
}

XUIImage const* GameArea::Mark(int32_t n) const
{
    ViewerApp const* app = ViewerApp::Instance();
    // The mark depends only on whether n is the correct candidate, so callers must first make sure
    // that the cell is one to be marked. Null without a running app.
    return app != nullptr ? &app->Images().game[n == m_round->Correct() ? kRightMark : kWrongMark] : nullptr;
}

void GameArea::DrawMark(int32_t n, int32_t x, int32_t y)
{
    XUIImage const* mark = Mark(n);
    if (mark == nullptr || !m_round->Answered())
        return;
    if (!mark->IsEmpty())
        mark->DrawTransparent(DC(), x, y);
}

// --- The face game ---

int32_t FaceGameArea::PhotoInset()
{
    // Grows with the square of the border: a border of 1 gives 2, a border of 2 gives 8.
    return 2 * Border() * Border();
}

bool FaceGameArea::LayoutQuestion(XUIRect const& inner, int32_t m)
{
    m_name = m_round->CandidateName(m_round->Correct());
    int32_t lineHeight = 0;
    // Text can be measured only between BeginMeasure and EndMeasure; if that fails, the name line
    // gets height 0.
    if (BeginMeasure()) {
        lineHeight = TextHeight();
        EndMeasure();
    }
    GameSize sizes[4];
    for (int32_t n = 0; n < 4; ++n) {
        if (m_progress != nullptr)
            m_progress->TextF("Loading photo %d", int(n + 1));
        // All four photos are loaded before the layout, which needs their sizes.
        m_round->LoadCandidatePhoto(n, m_photos[n]);
        sizes[n] = SizeOf(m_photos[n]);
    }
    m_layout = GameLayoutFaces(inner, m, lineHeight, sizes);
    int32_t const border = PhotoInset();
    for (int32_t n = 0; n < 4; ++n) {
        m_cells[n] = m_layout.cells[n];
        // The inset comes off both sides: with an inset of 2, a frame 60 wide leaves 56 for the
        // photo. Scaling here, once per layout, spares each repaint the work; a frame too small
        // for its inset leaves the photo unscaled.
        int32_t const width = m_layout.photos[n].Width() - 2 * border;
        int32_t const height = m_layout.photos[n].Height() - 2 * border;
        if (!m_photos[n].IsEmpty() && width > 0 && height > 0)
            m_photos[n].Scale(width, height);
    }
    return true;
}

void FaceGameArea::DrawQuestion()
{
    DrawTextIn(m_name.Get(), -1, m_layout.name, kTextCentre, -1);
    for (int32_t n = 0; n < 4; ++n)
        DrawCell(n);
}

void FaceGameArea::DrawCell(int32_t n)
{
    if (!FillCell(n, XUIColors::Default))
        return;
    int32_t const border = PhotoInset();
    XUIRect const& photo = m_layout.photos[n];
    if (!m_photos[n].IsEmpty())
        m_photos[n].Draw(DC(), photo.left + border, photo.top + border);
    DrawMark(n, m_cells[n].left, m_cells[n].top);
}

// --- The name game ---

NameGameArea::NameGameArea(XUIWindow* parent, int32_t id, GameRound* round) : GameArea(parent, id, round)
{
    // Unanswered name cells look like buttons.
    uint32_t const text = GetSysColor(COLOR_BTNTEXT);
    m_buttonColors = XUIColors{text, text, GetSysColor(COLOR_BTNFACE)};
}

bool NameGameArea::LayoutQuestion(XUIRect const& inner, int32_t m)
{
    int32_t const c = XSystem::IsSmartphone() ? XUIStripHeight : XUIControlHeight;
    // Only the correct candidate's photo is loaded, since the other three appear by name alone.
    m_round->LoadCandidatePhoto(m_round->Correct(), m_photo);
    m_layout = GameLayoutNames(inner, m, c, kLeastNameWidth, SizeOf(m_photo));
    for (int32_t n = 0; n < 4; ++n)
        m_cells[n] = m_layout.cells[n];
    return true;
}

void NameGameArea::DrawQuestion()
{
    if (!m_photo.IsEmpty())
        m_photo.Draw(DC(), m_layout.photo.left, m_layout.photo.top);
    for (int32_t n = 0; n < 4; ++n)
        DrawCell(n);
}

void NameGameArea::DrawCell(int32_t n)
{
    bool const answered = m_round->Answered();
    if (!FillCell(n, answered ? XUIColors::Default : m_buttonColors))
        return;
    int32_t const b = Border();
    XUIRect inside = m_cells[n];
    inside.Inflate(-b, -b);
    XString const text = GameNameCellText(n, m_round->CandidateName(n), answered);
    XUIColors saved{};
    // Set again for the text, because FillCell restored the former colours before it returned.
    SetCellColors(saved, n, answered ? XUIColors::Default : m_buttonColors);
    if (answered) {
        XUIImage const* mark = Mark(n);
        int32_t const markWidth = mark != nullptr ? mark->Size().x : 0;
        XUIRect rest = inside;
        rest.left += markWidth;
        int32_t const width = TextWidth(text.Get(), -1);
        // Centres the name in what the mark leaves free: 100 wide with a name of 40 starts 30 in.
        // A name wider than the space starts at its left edge.
        int32_t const textLeft = rest.left + (rest.Width() > width ? (rest.Width() - width) / 2 : 0);
        DrawMark(n, textLeft - 2 * b - markWidth, inside.top);
        DrawTextIn(text.Get(), -1, rest, kTextCentre, width);
    } else {
        DrawTextIn(text.Get(), -1, inside, kTextCentre, -1);
        // Drawn last and on the full cell, while the text keeps within the border.
        DrawRaisedEdge(m_cells[n]);
    }
    RestoreColors(saved);
}

// --- Window classes ---

void RegisterGameAreaClasses(HINSTANCE instance)
{
    struct Entry {
        WCHAR const* name;
        char const* error;
    } const entries[] = {
        {kFaceGameAreaClass, "Error registering VMGuessFaceView::GameArea class."},
        {kNameGameAreaClass, "Error registering VMGuessNameView::GameArea class."},
    };
    for (Entry const& entry : entries) {
        WNDCLASS info{};
        info.style = 0x4000;
        info.lpfnWndProc = XUIWindow::CustomProc;
        info.cbWndExtra = 4;
        info.hInstance = instance;
        info.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        info.lpszClassName = entry.name;
        // The first failure throws, so a later class in the list is then not registered.
        if (RegisterClass(&info) == 0)
            throw XException(entry.error, int(GetLastError()));
    }
}
