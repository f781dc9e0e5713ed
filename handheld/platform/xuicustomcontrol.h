#pragma once
// XUICustomControl: the base of the toolkit's self-drawn controls, windows
// of the classes registered by xuiwindowclasses.h. Their procedure is
// XUIWindow::CustomProc: it paints through Layout and Draw, captures the pen
// and turns pen messages into OnMouse calls, and hands everything else to
// XUIWindow::SubclassProc over DefWindowProc.
//
// Drawing is immediate: Invalidate(kDrawNow) lays out and draws into the
// window's DC before it returns; other invalidations lay out and leave the
// drawing to the next paint. Nothing is laid out or drawn once the card is
// gone (XUICardGone), though a paint still validates the window.

#include <cstdint>

#include "wceuser.h"
#include "xuiwindow.h"

// A pen event in the control's client-rectangle coordinates; a move while
// captured has both flags clear.
struct XUIMouseEvent {
    int32_t x = 0;
    int32_t y = 0;
    bool up = false;
    bool down = false;
};

class XUICustomControl : public XUIWindow {
public:
    // Invalidation flags; other bits are the control's own, for its Draw.
    enum : uint32_t { kDrawNow = 0x1, kGeometryChanged = 0x10 };
    // The control's flags for a paint of only part of it (the grid's 2 and
    // 4). While a paint is due they add up; any invalidation without them
    // makes the due paint whole.
    enum : uint32_t { kPartialFlags = 0x2 | 0x4 };

    // Binds to the dialog item again (through Attach) unless flag 0x100.
    XUICustomControl(XUIWindow* parent, int32_t id, uint32_t flags);
    ~XUICustomControl() override;

    bool Focus(bool on, XUIWindow* previous = nullptr, int32_t command = 0) override;
    // A rectangle other than the bounds marks the layout dirty.
    void SetBounds(XUIRect const& bounds) override;

    // --- Virtual operations after those of XUIWindow ---
    // Every Layout first returns when the layout is not dirty and ends by
    // clearing the flag. This one (for controls whose drawing area is their
    // whole window) sets the client rectangle to the bounds at (0, 0).
    virtual void Layout() = 0;
    virtual void Draw() = 0;
    virtual void OnPaint();
    // The default: a release inside the client rectangle clears a shown page
    // notice and posts the command message. Answers whether the event was
    // used.
    virtual bool OnMouse(XUIMouseEvent const& event);

    void Invalidate(uint32_t flags);
    // Empties the pending page notice when it holds one and lays out again.
    void ClearNotice();

    uint32_t PendingFlags() const { return m_pendingFlags; }
    bool LayoutDirty() const { return m_layoutDirty != 0; }
    XUIRect const& ClientRect() const { return m_clientRect; }

protected:
    PAINTSTRUCT m_paint{};
    uint32_t m_pendingFlags = 0;
    uint8_t m_layoutDirty = 1;
    XUIRect m_clientRect;
};
