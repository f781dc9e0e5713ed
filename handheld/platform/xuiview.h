#pragma once
// XUIView: a container of child views and child controls, which it owns and
// deletes with itself. A top-level view (flag kTopLevel: a dialog, a page
// frame, the application frame) also keeps the focus: its focus child, the
// controls that can take the focus in creation order, its scroll bars, its
// hardware-key mask and the progress object that data-bound controls load
// with.

#include <cstdint>

#include "xuiwindow.h"
#include "xvector.h"

class IProgress;

class XUIView : public XUIWindow {
public:
    // Default flags: a view that cannot take the focus; given flags get the
    // view flag added. A top-level view with a parent starts with the
    // parent's key mask without the back-key bit.
    explicit XUIView(XUIWindow* parent, int32_t id = 0, uint32_t flags = kIsView | kNoFocus);
    ~XUIView() override;

    // --- Virtual operations after those of XUIWindow ---
    virtual void Refresh(int32_t how);
    virtual bool Validate();

    // Hiding sets flag 8 on this view, showing clears it; the children are
    // shown when this view is shown and they are not kept hidden (flag 8).
    // The view's own native window is left as it is.
    void Show(bool on) override;
    // The same with flag 0x10 and enabling.
    void Enable(bool on) override;

    // Hides the other child views and shows view (may be null).
    void SetActiveChild(XUIView* view);
    XUIView* ActiveChild() const { return m_activeChild; }
    // Gives the focus to the first control, depth first through the child
    // views, that can take it; answers whether one did.
    bool FocusFirst();
    void RefreshAll();
    bool ValidateAll();

    XVector const& ChildViews() const { return m_childViews; }
    XVector const& ChildControls() const { return m_childControls; }
    // Called by the constructor of every window with this view as parent,
    // and by its destructor.
    void AddChild(XUIWindow* window);
    void RemoveChild(XUIWindow* window);

    // --- The top-level window's focus ---
    XUIWindow* FocusChild() const { return m_focusChild; }
    // The current focus child gives the focus up (false when it refuses);
    // then control (null or this view: the view itself) takes it, told the
    // previous control and the command that moved the focus.
    bool SetFocusChild(XUIWindow* control, int32_t command);
    // The set-focus and kill-focus messages of a control.
    void TrackFocusChild(XUIWindow* control, bool gained);
    XVector const& Focusables() const { return m_focusables; }
    XVector& ScrollBars() { return m_scrollBars; }
    uint32_t KeyMask() const { return m_keyMask; }
    void SetKeyMask(uint32_t mask) { m_keyMask = mask; }
    IProgress* Progress() const { return m_progress; }
    void SetProgress(IProgress* progress) { m_progress = progress; }

    // The key-mask bits a new top-level window takes from the one above it
    // (not the back key's, 0x100).
    static constexpr uint32_t kInheritedKeys = 0x7EFF;

private:
    void ShowChildren(bool visible);
    void EnableChildren(bool enabled);

    XUIView* m_activeChild = nullptr;
    XVector m_childViews;
    XVector m_childControls;

    XUIWindow* m_focusChild = nullptr;
    XVector m_focusables;
    XVector m_scrollBars;
    uint32_t m_keyMask = 0;
    IProgress* m_progress = nullptr;
};
