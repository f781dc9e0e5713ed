// Views: ownership, show and enable through the tree, the active child,
// focus through the top-level window.

#include "xuitestsupport.h"
#include "xuiview.h"

namespace {

// Exercises the view tree on native windows: show and enable passed down, the single active child,
// focus kept by the top-level view, refresh and validation walks, and key-mask inheritance. Tests
// that need controls create the native items first, because a wrapper looks its item up by control
// id while it is constructed. Child views and controls made with new belong to their parent and go
// when the fixture deletes top. RefusingView counts refreshes and fails validation, which makes
// both walks observable.
class RefusingView : public XUIView {
public:
    explicit RefusingView(XUIWindow* parent) : XUIView(parent) {}
    void Refresh(int32_t) override { ++refreshes; }
    bool Validate() override { return false; }
    int refreshes = 0;
};

using XUIViews = XUITest;

}  // namespace

TEST_F(XUIViews, HidingAndShowingKeepsWhatWasHiddenOnItsOwn)
{
    HWND a = Item(1001), b = Item(1002), c = Item(1003);
    XUIView* page = new XUIView(top);
    XUIView* inner = new XUIView(page);
    XUIView* hiddenInner = new XUIView(page);
    XUIWindow* control = new XUIWindow(page, 1001, 0);
    XUIWindow* nested = new XUIWindow(inner, 1002, 0);
    XUIWindow* kept = new XUIWindow(hiddenInner, 1003, 0);
    EXPECT_EQ(page->Flags(), uint32_t(XUIWindow::kIsView | XUIWindow::kNoFocus));
    EXPECT_TRUE(page->ChildViews().Contains(XUIVectorItem(inner)));
    EXPECT_TRUE(top->ChildViews().Contains(XUIVectorItem(page)));

    hiddenInner->Show(false);
    EXPECT_FALSE(IsWindowVisible(c));
    page->Show(false);
    EXPECT_FALSE(IsWindowVisible(a));
    EXPECT_FALSE(IsWindowVisible(b));
    page->Show(true);
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_TRUE(IsWindowVisible(b));  // the inner view was only hidden with its parent
    EXPECT_FALSE(IsWindowVisible(c));
    EXPECT_TRUE(hiddenInner->HasFlags(XUIWindow::kViewHidden));

    // A control kept hidden by its view stays hidden.
    control->SetFlags(XUIWindow::kViewHidden, true);
    // Setting kViewHidden alone does not touch the native window; this hide and show pass applies
    // it.
    page->Show(false);
    page->Show(true);
    EXPECT_FALSE(IsWindowVisible(a));
    // The view's pass called the control's Show(false), which set kHidden beside kViewHidden.
    EXPECT_TRUE(control->HasFlags(XUIWindow::kHidden));

    page->Enable(false);
    EXPECT_FALSE(IsWindowEnabled(b));
    // The control sits two levels below page, so the state has passed through the inner view.
    EXPECT_TRUE(nested->HasFlags(XUIWindow::kDisabled));
    page->Enable(true);
    EXPECT_TRUE(IsWindowEnabled(b));
    EXPECT_TRUE(kept != nullptr);
}

TEST_F(XUIViews, ActiveChildShowsOnlyOneView)
{
    HWND a = Item(1001), b = Item(1002);
    XUIView* first = new XUIView(top);
    XUIView* second = new XUIView(top);
    new XUIWindow(first, 1001, 0);
    new XUIWindow(second, 1002, 0);
    // No child is active yet, so both views are hidden before the second is shown.
    top->SetActiveChild(second);
    EXPECT_FALSE(IsWindowVisible(a));
    EXPECT_TRUE(IsWindowVisible(b));
    top->SetActiveChild(first);
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_FALSE(IsWindowVisible(b));
    EXPECT_EQ(top->ActiveChild(), first);
    delete first;  // leaves the parent, which forgets it as the active one
    EXPECT_EQ(top->ActiveChild(), nullptr);
    EXPECT_FALSE(top->ChildViews().Contains(XUIVectorItem(first)));
}

TEST_F(XUIViews, FocusGoesThroughTheTopLevelWindow)
{
    Item(1001);
    Item(1002);
    Item(1003);
    XUIView* page = new XUIView(top);
    XUIWindow* label = new XUIWindow(page, 1001, XUIWindow::kNoFocus);
    XUIWindow* disabled = new XUIWindow(page, 1002, 0);
    XUIWindow* edit = new XUIWindow(page, 1003, 0);
    disabled->Enable(false);
    // The first control has kNoFocus and the second is disabled, so the search ends at the third.
    EXPECT_TRUE(top->FocusFirst());
    EXPECT_EQ(top->FocusChild(), edit);
    EXPECT_EQ(GetFocus(), edit->Handle());
    EXPECT_TRUE(edit->HasFocus());
    EXPECT_FALSE(label->HasFocus());

    // Disabling the focused control gives the focus to the top-level window.
    edit->Enable(false);
    EXPECT_EQ(top->FocusChild(), top);
    EXPECT_EQ(GetFocus(), dialog);
    // Nothing is left to choose: one control has kNoFocus and the other two are disabled.
    EXPECT_FALSE(page->FocusFirst());

    // A focus child that refuses to give the focus up keeps it.
    disabled->Enable(true);
    EXPECT_TRUE(top->SetFocusChild(disabled, 0));
    // Sets just the flag and leaves the native window visible; Focus tests the flag and so refuses
    // the release.
    disabled->SetFlags(XUIWindow::kHidden, true);
    EXPECT_FALSE(top->SetFocusChild(edit, 0));
    EXPECT_TRUE(top->SetFocusChild(nullptr, 0));
    EXPECT_EQ(top->FocusChild(), top);

    delete edit;
    EXPECT_FALSE(top->Focusables().Contains(XUIVectorItem(edit)));
}

TEST_F(XUIViews, RefreshAndValidateWalkTheTree)
{
    XUIView* page = new XUIView(top);
    RefusingView* refusing = new RefusingView(page);
    top->RefreshAll();
    // The count shows that the walk went through page to a view two levels below top.
    EXPECT_EQ(refusing->refreshes, 1);
    // top and page use the default Validate, which answers true, so the failure comes from the
    // nested view.
    EXPECT_FALSE(top->ValidateAll());
    EXPECT_TRUE(page->Validate());

    XUIView* dialogView = new XUIView(top, 0, XUIWindow::kTopLevel);  // a top-level child is not a child view
    EXPECT_FALSE(top->ChildViews().Contains(XUIVectorItem(dialogView)));
    EXPECT_EQ(dialogView->TopLevel(), dialogView);
    EXPECT_EQ(dialogView->ParentTopLevel(), top);
    // Deleted by hand because top does not list it and so would not delete it.
    delete dialogView;
}

TEST_F(XUIViews, TopLevelWindowsInheritKeysButNotTheBackKey)
{
    top->SetKeyMask(0x1 | 0x2 | 0x100);
    // Can live on the stack for the same reason: the parent does not own a top-level child.
    XUIView dialogView(top, 0, XUIWindow::kTopLevel);
    // 0x103 & 0x7EFF leaves 0x3; bit 0x100 is missing from the inherited mask.
    EXPECT_EQ(dialogView.KeyMask(), 0x3u);
}
