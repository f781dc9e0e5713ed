// Views: containers of controls and sub-views, and the top-level window's
// focus.

#include "xuiview.h"

// Keeps a tree of views and controls and passes show, enable, refresh, validation and focus
// requests down it. Windows join through AddChild and leave through RemoveChild; controls that may
// take the focus are also listed in the nearest top-level view, which records the focus child.
// Show and Enable store a view's own state in its flags and then recurse, so a parent's change
// does not erase what a child view was told directly.
XUIView::XUIView(XUIWindow* parent, int32_t id, uint32_t flags)
    : XUIWindow(parent, id, flags | kIsView), m_childViews(2), m_childControls(5), m_focusables(5), m_scrollBars(2)
{
    if ((flags & kTopLevel) && parent != nullptr)
        if (XUIView* above = parent->TopLevel())
            m_keyMask = above->m_keyMask & kInheritedKeys;
}

XUIView::~XUIView()
{
    // Deleted here in the body because each child's destructor calls RemoveChild on this view,
    // which still needs its vectors.
    XUIDeleteVectorItems(m_childViews);
    XUIDeleteVectorItems(m_childControls);
    m_focusChild = nullptr;
}

void XUIView::Refresh(int32_t)
{
}

bool XUIView::Validate()
{
    return true;
}

// --- Children ---

void XUIView::AddChild(XUIWindow* window)
{
    if (window->HasFlags(kIsView)) {
        // A top-level child enters no list, so this view neither shows, refreshes nor deletes it.
        if (!window->HasFlags(kTopLevel))
            m_childViews.Append(XUIVectorItem(window));
        return;
    }
    m_childControls.Append(XUIVectorItem(window));
    if (!window->HasFlags(kNoFocus))
        if (XUIView* top = TopLevel())
            top->m_focusables.Append(XUIVectorItem(window));
}

// A window deleted on its own (not by this view's destructor) leaves every
// list that points to it.
void XUIView::RemoveChild(XUIWindow* window)
{
    void* item = XUIVectorItem(window);
    m_childViews.Remove(item);
    m_childControls.Remove(item);
    if (m_activeChild == window)
        m_activeChild = nullptr;
    // The focus lists live in the top-level view, possibly several levels up, and would otherwise
    // keep a dangling pointer.
    if (XUIView* top = TopLevel()) {
        top->m_focusables.Remove(item);
        top->m_scrollBars.Remove(item);
        if (top->m_focusChild == window)
            top->m_focusChild = nullptr;
    }
}

// --- Show and enable ---

void XUIView::Show(bool on)
{
    SetFlags(kViewHidden, !on);
    ShowChildren(on);
}

// Child views pass the state on without marking themselves: only a view
// hidden through its own Show stays hidden when its parent is shown again.
void XUIView::ShowChildren(bool visible)
{
    for (uint32_t i = 0; i < m_childViews.Count(); ++i) {
        XUIView* view = static_cast<XUIView*>(XUIWindowAt(m_childViews, i));
        // With visible true, a child view carrying kViewHidden still passes false to everything
        // below it.
        view->ShowChildren(visible && !view->HasFlags(kViewHidden));
    }
    for (uint32_t i = 0; i < m_childControls.Count(); ++i) {
        XUIWindow* control = XUIWindowAt(m_childControls, i);
        // Show rewrites the control's kHidden on each pass, so the lasting wish to stay hidden is
        // read from kViewHidden.
        control->Show(visible && !control->HasFlags(kViewHidden));
    }
}

void XUIView::Enable(bool on)
{
    SetFlags(kViewDisabled, !on);
    EnableChildren(on);
}

void XUIView::EnableChildren(bool enabled)
{
    for (uint32_t i = 0; i < m_childViews.Count(); ++i) {
        XUIView* view = static_cast<XUIView*>(XUIWindowAt(m_childViews, i));
        view->EnableChildren(enabled && !view->HasFlags(kViewDisabled));
    }
    for (uint32_t i = 0; i < m_childControls.Count(); ++i) {
        XUIWindow* control = XUIWindowAt(m_childControls, i);
        // Disabling the control that has the focus also moves the focus to the top-level view.
        control->Enable(enabled && !control->HasFlags(kViewDisabled));
    }
}

void XUIView::SetActiveChild(XUIView* view)
{
    // With no active child recorded, several views may be showing, so all are hidden; later calls
    // need to hide just the previous one.
    if (m_activeChild == nullptr) {
        for (uint32_t i = 0; i < m_childViews.Count(); ++i)
            XUIWindowAt(m_childViews, i)->Show(false);
    } else if (m_activeChild != view) {
        m_activeChild->Show(false);
    }
    m_activeChild = view;
    if (view != nullptr)
        view->Show(true);
}

bool XUIView::FocusFirst()
{
    for (uint32_t i = 0; i < m_childViews.Count(); ++i)
        if (static_cast<XUIView*>(XUIWindowAt(m_childViews, i))->FocusFirst())
            return true;
    XUIView* top = TopLevel();
    if (top == nullptr)
        return false;
    for (uint32_t i = 0; i < m_childControls.Count(); ++i) {
        XUIWindow* control = XUIWindowAt(m_childControls, i);
        // A control that refuses the focus does not end the search; the next one is tried.
        if (!control->HasFlags(kNoFocus | kHidden | kDisabled) && top->SetFocusChild(control, 0))
            return true;
    }
    return false;
}

void XUIView::RefreshAll()
{
    Refresh(0);
    for (uint32_t i = 0; i < m_childViews.Count(); ++i)
        static_cast<XUIView*>(XUIWindowAt(m_childViews, i))->RefreshAll();
}

bool XUIView::ValidateAll()
{
    // A view is checked before its children, and the first failure ends the walk.
    if (!Validate())
        return false;
    for (uint32_t i = 0; i < m_childViews.Count(); ++i)
        if (!static_cast<XUIView*>(XUIWindowAt(m_childViews, i))->ValidateAll())
            return false;
    return true;
}

// --- Focus ---

bool XUIView::SetFocusChild(XUIWindow* control, int32_t command)
{
    XUIWindow* previous = m_focusChild;
    if (previous != nullptr && previous != this) {
        m_focusChild = nullptr;
        if (!previous->Focus(false, nullptr, command))
            return false;
    }
    if (control != nullptr && control != this) {
        m_focusChild = control;
        // A control that already had the focus is told null as the previous one, not itself.
        return control->Focus(true, previous != control ? previous : nullptr, command);
    }
    m_focusChild = this;
    if (IsLive() && GetFocus() != m_window)
        SetFocus(m_window);
    return true;
}

void XUIView::TrackFocusChild(XUIWindow* control, bool gained)
{
    // SetFocusChild records the new control before the old one gets its kill-focus message, so a
    // loss clears the record only if it still names the control that lost the focus.
    if (gained)
        m_focusChild = control;
    else if (m_focusChild == control)
        m_focusChild = nullptr;
}
