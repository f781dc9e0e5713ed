// Combo boxes.

#include "xuicombobox.h"

#include <vector>

#include "wcecombobox.h"
#include "xuidatasource.h"
#include "xuimetrics.h"
#include "xuitext.h"
#include "xuiview.h"

// Wraps a native combo box, copying column 0 of a data source into its entries and steering its
// keys and the place of its list. SetDataSource refills the native box, then calls FitDropDown,
// which stores the opening direction in m_dropUpwards. Messages arrive in Proc, which offers keys
// to OnKey, then to the top-level window, and after the native procedure has run moves a newly
// opened list above the box if that flag is set. The native procedure lives in one static, shared
// by all combo boxes.
WNDPROC XUIComboBox::s_nativeProc = nullptr;

XUIComboBox::XUIComboBox(XUIWindow* parent, int32_t id) : XUIWindow(parent, id, 0)
{
    Subclass(s_nativeProc, Proc);
}

void XUIComboBox::SetBounds(XUIRect const& bounds)
{
    // Bounds() keeps the rectangle asked for, while the native window gets the height of the
    // top-level client area. FitDropDown reads the top from here, so it runs last.
    m_bounds = bounds;
    if (IsLive()) {
        RECT client{0, 0, 0, 0};
        if (HWND top = TopLevelHandle())
            GetClientRect(top, &client);
        MoveWindow(m_window, bounds.left, bounds.top, bounds.Width(), client.bottom - client.top, TRUE);
    }
    FitDropDown();
}

bool XUIComboBox::OnKey(XUIKeyEvent const& event)
{
    switch (event.firedCommand) {
    case XUIKeyEvent::kUp:
    case XUIKeyEvent::kDown:
        // True lets Proc hand the key to the native box, which moves the selection. With the list
        // closed, false sends the key to the top-level window instead.
        return IsDroppedDown();
    case XUIKeyEvent::kAction:
        ShowDropDown(!IsDroppedDown());
        return true;
    default:
        return false;
    }
}

void XUIComboBox::SetDataSource(XUIDataSource* source)
{
    XUIView* top = TopLevel();
    // Updated first, so a source reset since the last fill counts as
    // reloaded and refills.
    if (source != nullptr)
        source->Update(top != nullptr ? top->Progress() : nullptr);
    // A different source ends the test before Reloaded is called, so the load count is recorded by
    // the separate call after binding.
    if (source != nullptr && source == m_dataSource && !source->Reloaded(m_seenLoadCount))
        return;
    XUIWindow::SetDataSource(source);
    if (source != nullptr)
        source->Reloaded(m_seenLoadCount);
    // Read before Clear, because emptying the native box drops its selection.
    int32_t const selection = GetSelection();
    Clear();
    if (source != nullptr && IsLive())
        XUIForEachCellText(*source, 0, [this](char const* text) { AddString(text); });
    // Needs the new entries in place, since it measures the list by the native count.
    FitDropDown();
    // With row 2 selected and a reload that leaves two rows, 2 >= 2 selects row 0. A first fill
    // passes -1, which also becomes 0.
    SetSelection(selection);
}

void XUIComboBox::SetSelection(int32_t index)
{
    int32_t const count = Count();
    if (count <= 0 || !IsLive())
        return;
    if (index >= count || index < 0)
        index = 0;
    SendMessage(m_window, CB_SETCURSEL, WPARAM(index), 0);
    if (m_dataSource != nullptr)
        m_dataSource->SetSelectedRow(index);
}

int32_t XUIComboBox::GetSelection() const
{
    // -1 also stands for no selection, as CB_ERR is -1.
    return IsLive() ? int32_t(SendMessage(m_window, CB_GETCURSEL, 0, 0)) : -1;
}

int32_t XUIComboBox::Count() const
{
    return m_dataSource != nullptr ? m_dataSource->RowCount() : NativeCount();
}

int32_t XUIComboBox::NativeCount() const
{
    return IsLive() ? int32_t(SendMessage(m_window, CB_GETCOUNT, 0, 0)) : 0;
}

XString XUIComboBox::GetText(int32_t n) const
{
    XString out;
    if (!IsLive())
        return out;
    LRESULT const length = SendMessage(m_window, CB_GETLBTEXTLEN, WPARAM(n), 0);
    if (length == CB_ERR)
        return out;
    // The length excludes the terminator, hence the extra element. CB_ERR had to be caught first:
    // -1 plus 1 would give an empty buffer.
    std::vector<WCHAR> buffer(size_t(length) + 1, 0);
    SendMessage(m_window, CB_GETLBTEXT, WPARAM(n), reinterpret_cast<LPARAM>(buffer.data()));
    out.WCharToWin(buffer.data());
    return out;
}

void XUIComboBox::AddString(char const* text)
{
    if (IsLive())
        SendMessage(m_window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(XUIToWide(text)));
}

void XUIComboBox::AddStrings(char const* const* texts, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        AddString(texts[i]);
}

void XUIComboBox::Clear()
{
    if (IsLive())
        SendMessage(m_window, CB_RESETCONTENT, 0, 0);
}

void XUIComboBox::SelectText(char const* text)
{
    int32_t found = -1;
    if (m_dataSource != nullptr) {
        found = m_dataSource->FindRow(0, XUISafeStr(text));
    } else {
        XString const wanted(XUISafeStr(text));
        int32_t const n = NativeCount();
        // Stops at the first match, so duplicates select the lowest index.
        for (int32_t i = 0; i < n && found < 0; ++i)
            if (GetText(i) == wanted)
                found = i;
    }
    if (found >= 0)
        SetSelection(found);
}

void XUIComboBox::FitDropDown()
{
    if (!IsLive())
        return;
    RECT client{0, 0, 0, 0};
    if (HWND top = TopLevelHandle())
        GetClientRect(top, &client);
    int32_t const comboTop = Bounds().top;
    int32_t const needed = TextHeight() * NativeCount() + 2;
    int32_t const below = client.bottom - comboTop - XUIStripHeight;
    int32_t const above = comboTop - client.top;
    // Say the list needs 122 pixels: with 30 below and 250 above it opens upwards. If it needs 200
    // with 150 below and 120 above, neither side suffices and the larger one, below, wins.
    m_dropUpwards = below < needed && (above >= needed || above > below);
}

void XUIComboBox::ShowDropDown(bool show)
{
    if (IsLive())
        SendMessage(m_window, CB_SHOWDROPDOWN, show ? TRUE : FALSE, 0);
}

bool XUIComboBox::IsDroppedDown() const
{
    return IsLive() && SendMessage(m_window, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

void XUIComboBox::PlaceListAbove()
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    RECT box, list;
    if (!GetComboBoxInfo(m_window, &info) || info.hwndList == nullptr || !GetWindowRect(m_window, &box) ||
        !GetWindowRect(info.hwndList, &list))
        return;
    int const height = list.bottom - list.top;
    // The list is positioned in screen coordinates, like both rectangles. A box top of 250 and a
    // height of 122 put the list's top at 128, so it ends at 250.
    MoveWindow(info.hwndList, list.left, box.top - height, list.right - list.left, height, TRUE);
}

LRESULT CALLBACK XUIComboBox::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* combo = static_cast<XUIComboBox*>(FromHandle(window));
    if (combo == nullptr)
        return XUIWindow::SubclassProc(s_nativeProc, window, message, wParam, lParam);
    // Asked of the native procedure: a message to the window would come
    // back here.
    auto dropped = [window] {
        return CallWindowProc(s_nativeProc, window, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
    };
    // Taken before any handling, so that a list opened by this message can be told from one
    // already open.
    bool const wasDropped = dropped();
    LRESULT result = 0;
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) {
        combo->TrackMessage(message, wParam, lParam);
        XUIKeyEvent const event(message, wParam, lParam);
        if (!combo->OnKey(event)) {
            XUIView* top = combo->TopLevel();
            // An answer of 0 means the top-level window used the key, so the native box must not
            // act on it too.
            if (top != nullptr && top->SendData(XUIM_KEY, &event.Fields(), sizeof(XUIKeyFields)) == 0)
                return 0;
        }
        // OnKey has already opened the list, and the nested CB_SHOWDROPDOWN message has placed it
        // through this procedure. The native box must not see the same key. The handlers may also
        // have destroyed the window.
        if ((event.command == XUIKeyEvent::kAction && !wasDropped) || !IsWindow(window))
            return 0;
        result = CallWindowProc(s_nativeProc, window, message, wParam, lParam);
    } else {
        result = XUIWindow::SubclassProc(s_nativeProc, window, message, wParam, lParam);
    }
    // The list has just opened: place it.
    combo = static_cast<XUIComboBox*>(FromHandle(window));
    // The wrapper is looked up again because handling the message may have destroyed it.
    if (combo != nullptr && !wasDropped && combo->m_dropUpwards && dropped())
        combo->PlaceListAbove();
    return result;
}
