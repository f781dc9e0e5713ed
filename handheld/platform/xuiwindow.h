#pragma once
// XUIWindow: the base of every toolkit wrapper around a native window.
//
// A wrapper finds its native window as the dialog item with its control id
// in its parent's top-level window, stores itself in the window's user-data
// word (FromHandle finds it there) and registers with its parent view, which
// owns it. It then receives the window's messages through one of the two
// toolkit procedures: CustomProc (the registered self-drawn classes, see
// xuicustomcontrol.h) or SubclassProc (native controls, installed in front
// of the native procedure by Subclass).
//
// A destroyed or closed window unbinds its wrapper; every operation on the
// native window first checks that it is still a live window and otherwise
// does nothing (answering 0 or false). A wrapper never owns its data source,
// popup list or font style. A wrapper deleted on its own leaves its parent
// view's lists; a top-level window is deleted before the window above it.
//
// Drawing (xuiwindowdraw.cpp) goes through the window's DC field, set
// between BeginDrawDC/EndDrawDC, BeginPaintDC/EndPaintDC or
// BeginMeasure/EndMeasure. UI thread only.

#include <cstdint>

#include "wcegdi.h"
#include "wceuser.h"
#include "xstring.h"
#include "xuicolors.h"
#include "xuifont.h"
#include "xuikeyevent.h"
#include "xuimessages.h"
#include "xuiobject.h"
#include "xuirect.h"
#include "xvector.h"

class XUIDataSource;
class XUIView;

class XUIWindow : public XUIObject {
public:
    // Window flags; the bit values are part of the interface.
    enum : uint32_t {
        kNoFocus = 0x1,         // cannot take the focus
        kHidden = 0x2,          // kept in step with show messages
        kDisabled = 0x4,        // kept in step with enable messages
        kViewHidden = 0x8,      // stays hidden when its view is shown again
        kViewDisabled = 0x10,   // stays disabled when its view is enabled again
        kIsView = 0x20,
        kTopLevel = 0x40,
        kOption1 = 0x100,       // class-specific (custom control: no second bind)
        kOption2 = 0x200        // class-specific
    };
    // Flags of DrawTextAt and DrawTextIn.
    enum : uint32_t {
        kTextRight = 0x1000000,
        kTextCentre = 0x8000000,
        kTextFit = 0x40000000,
        kTextEllipsis = 0x80000000
    };

    // Binds to item id of the parent's top-level window (a top-level window
    // is bound later with Attach) and joins the parent view.
    XUIWindow(XUIWindow* parent, int32_t id, uint32_t flags);
    ~XUIWindow() override;
    XUIWindow(XUIWindow const&) = delete;
    XUIWindow& operator=(XUIWindow const&) = delete;

    // --- Virtual operations ---
    // true: refused (false) with flag 1, 2 or 4; otherwise the focus
    // rectangle becomes the bounds and the native window gets the keyboard
    // focus. false: only the refusal test. previous is the control that had
    // the focus, command the key command that moved it (0 for none).
    virtual bool Focus(bool on, XUIWindow* previous = nullptr, int32_t command = 0);
    virtual void Show(bool on);
    // Moves the native window (top-level client coordinates) and keeps the
    // rectangle as the bounds.
    virtual void SetBounds(XUIRect const& bounds);
    // Pixel width of the first n characters (n < 0: all) in the window's
    // font.
    virtual int32_t TextWidth(char const* text, int32_t n);
    // Disabling the window that has the focus gives the focus to the
    // top-level window.
    virtual void Enable(bool on);
    // Sets the window text and updates the window at once.
    virtual void SetText(char const* text);
    // Sets the window text through WM_SETTEXT.
    virtual void SetText(XString const& text);
    virtual bool OnChoice(XUIChoiceData const& choice);
    virtual bool OnKey(XUIKeyEvent const& event);

    // --- Binding ---
    // The wrapper bound to a live window, or null.
    static XUIWindow* FromHandle(HWND window);
    // Moves the binding to window (null unbinds).
    void Attach(HWND window);
    // Installs procedure in front of the window's own; the first call for a
    // class stores the native procedure in that class's slot.
    void Subclass(WNDPROC& nativeSlot, WNDPROC procedure);
    HWND Handle() const;
    bool IsLive() const;

    // --- The two toolkit procedures ---
    static LRESULT CALLBACK CustomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT SubclassProc(WNDPROC underlying, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Keeps flags 2 and 4 in step with show and enable messages and tells
    // the top-level window of focus changes.
    void TrackMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // --- Tree ---
    XUIWindow* Parent() const { return m_parent; }
    // The first window up the parents with the top-level flag (itself for a
    // top-level window).
    XUIView* TopLevel() const;
    // The top-level window above this one's top-level window.
    XUIView* ParentTopLevel() const;
    HWND TopLevelHandle() const;

    int32_t ControlId() const { return m_controlId; }
    uint32_t Flags() const { return m_flags; }
    bool HasFlags(uint32_t flags) const { return (m_flags & flags) != 0; }
    void SetFlags(uint32_t flags, bool on);
    bool HasFocus() const;

    // --- Geometry ---
    XUIRect const& StoredBounds() const { return m_bounds; }
    // The native window's rectangle in the top-level client area.
    XUIRect Bounds() const;
    XUIRect const& FocusRect() const { return m_focusRect; }
    // rect is relative to the bounds.
    void SetFocusRect(XUIRect const& rect);
    XUIPoint const& TapPoint() const { return m_tapPoint; }
    void SetTapPoint(int32_t x, int32_t y);

    // --- Text ---
    // The window text, at most XUIWideBufferUnits - 1 units.
    XString& GetText(XString& out) const;
    // The first notice that is not empty: the pending page notice, the
    // secondary notice; "" when neither holds one. (The attached data
    // source's message comes third once data sources carry one.)
    XString const& NoticeText() const;

    // --- Data and popups ---
    // Attaches source (not owned; null detaches); a new source resets the
    // load count last seen. (Joining the source's list of windows comes
    // with the data sources.)
    void SetDataSource(XUIDataSource* source);
    XUIDataSource* DataSource() const { return m_dataSource; }
    // The popup list (an XUIListBox) this window opens for choices.
    void SetPopupList(XUIWindow* list) { m_popupList = list; }
    XUIWindow* PopupList() const { return m_popupList; }
    void SetFontStyle(XUIFont* font) { m_fontStyle = font; }
    XUIColors& Colors() { return m_colors; }

    // --- Messages ---
    // Posts message to this window with a heap copy of buffer (wParam the
    // size); false, with the copy released, when the window is gone.
    bool PostData(UINT message, void const* buffer, uint32_t size);
    bool PostToTopLevel(UINT message, void const* buffer, uint32_t size);
    // The same through a synchronous send; answers the receiver's result, 0
    // when the window is gone.
    LRESULT SendData(UINT message, void const* buffer, uint32_t size);
    // Posts XUIM_NOTIFY {control id, row, column, data} to the top-level window.
    bool NotifyParent(int32_t row, int32_t column, void* data);
    // Keeps (x, y), in this window's client coordinates, as the tap point in
    // top-level client coordinates and posts WM_COMMAND with the control id
    // to the top-level window.
    bool PostCommand(int32_t x, int32_t y);

    // --- Drawing (xuiwindowdraw.cpp) ---
    // Each Begin answers whether it took a DC; only then is its End called.
    bool BeginDrawDC();
    void EndDrawDC();
    bool BeginPaintDC(PAINTSTRUCT& paint);
    void EndPaintDC(PAINTSTRUCT& paint);
    bool BeginMeasure();
    void EndMeasure();
    HDC DC() const { return m_dc; }

    // Sets the DC's colours from triple (the selected triple when selected
    // and focused, the inverse one when selected only) and keeps the
    // previous ones in saved.
    void SetColors(XUIColors& saved, XUIColors const& triple, bool selected, bool focused);
    void RestoreColors(XUIColors const& saved);
    void FillRect(XUIRect const& rect);
    void DrawRaisedEdge(XUIRect const& rect);
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The field chooser's downward triangle, centred in rect.
    void DrawTriangle(XUIRect const& rect);
    void SetClipRect(XUIRect const& rect);
    void ClearClip();
    int32_t TextHeight();
    // Draws the first n characters (n < 0: all) at (x, y) within width, as
    // the kText... flags say; knownWidth (not -1) saves measuring the text.
    // Answers x + width.
    int32_t DrawTextAt(char const* text, int32_t n, int32_t x, int32_t y, int32_t width, uint32_t flags,
                       int32_t knownWidth);
    // DrawTextAt at the rectangle's top-left, within its width.
    int32_t DrawTextIn(char const* text, int32_t n, XUIRect const& rect, uint32_t flags, int32_t knownWidth);
    // Converts into the shared wide buffer as many leading characters of the
    // first n (n < 0: all) as fit in width, followed by "..." when ellipsis
    // is set and not all fit; answers the units to draw.
    int32_t FitText(char const* text, int32_t width, bool ellipsis, int32_t n = -1);
    // Draws text in lines within rect, breaking after the last space or "-"
    // that fits (the break character begins the next line) or, within a
    // word wider than the rectangle, where it stops fitting; CR, LF and
    // CR LF end lines.
    void DrawWrappedText(char const* text, XUIRect const& rect, uint32_t flags);

protected:
    // Forgets the native window (its user-data word is cleared).
    void Unbind();
    // Takes the measuring DC when no DC is current; answers whether it did.
    bool MeasureDC();

    XUIWindow* m_parent;
    int32_t m_controlId;
    uint32_t m_flags;
    XUIRect m_focusRect;
    XUIPoint m_tapPoint;
    XUIWindow* m_popupList = nullptr;
    XUIDataSource* m_dataSource = nullptr;
    uint32_t m_seenLoadCount = 0;
    HDC m_dc = nullptr;
    XUIColors m_colors;
    HWND m_window = nullptr;
    HRGN m_clipRegion = nullptr;
    XUIRect m_bounds;
    XUIFont* m_fontStyle = nullptr;

private:
    void SelectFont();
    void DeselectFont();
};

// Vectors of toolkit objects hold them as XUIObject pointers.
inline void* XUIVectorItem(XUIObject* object)
{
    return object;
}
inline XUIWindow* XUIWindowAt(XVector const& windows, uint32_t index)
{
    return static_cast<XUIWindow*>(static_cast<XUIObject*>(windows.Get(index)));
}
// The window with control id in a vector of windows, or null.
XUIWindow* XUIFindById(XVector const& windows, int32_t id);
// Deletes every element through its virtual destructor, then empties the
// vector and frees its array.
void XUIDeleteVectorItems(XVector& objects);
