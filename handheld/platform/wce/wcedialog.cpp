// The dialog manager: dialogs made from templates, modal runs, modeless
// dialogs and the class "Dialog".

#include "wcedialog.h"

#include "wcecontrol.h"

namespace {

// Builds dialogs from stored templates and runs them, modal or modeless. MakeDialog checks the
// template, creates the window and its controls and sends WM_INITDIALOG; CreateDialogParam then
// returns the handle, while DialogBoxParam disables the owner and dispatches messages until the
// run is over. This state, attached to the dialog window, links the parts: EndDialog only records
// the result and sets ended, and the modal loop reads both and lets EndRun destroy the window and
// restore the owner and focus. DialogClassProc passes messages to the dialog procedure first and
// supplies the defaults.
struct DialogState : wce::WindowExtra {
    WORD templateId = 0;
    // Decides what EndDialog does with the window: a modal one is left to its loop, a modeless one
    // is hidden.
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
};

// Null for a dead window as well as for one that is no dialog. The state belongs to the window, so
// look it up again after any call that can run a window procedure instead of keeping the pointer.
DialogState* DialogOf(HWND window)
{
    wce::Window* w = wce::FindWindowOf(window);
    return w ? dynamic_cast<DialogState*>(w->extra.get()) : nullptr;
}

bool ClassExists(wce::UserState const& user, std::u16string const& name)
{
    for (auto& c : user.classes)
        if (wce::EqualsNoCase(c->name, name))
            return true;
    return false;
}

// The template of a name made by MAKEINTRESOURCE, or null with
// ERROR_RESOURCE_NAME_NOT_FOUND set (named templates are never kept).
wce::DialogResource const* FindTemplate(wce::UserState const& user, WCHAR const* name)
{
    uintptr_t const id = reinterpret_cast<uintptr_t>(name);
    // MAKEINTRESOURCE puts a 16-bit id into the pointer itself, so values from 1 to 0xFFFF are
    // ids. Anything larger is a real string and is not read.
    if (id != 0 && id <= 0xFFFF) {
        auto found = user.dialogs.find(WORD(id));
        if (found != user.dialogs.end())
            return &found->second;
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

// Whether every item's class exists and no id but -1 repeats; sets the error
// when not.
bool Buildable(wce::UserState const& user, wce::DialogResource const& dialog)
{
    // Runs before any window is made, so a bad template fails without side effects. The id -1 may
    // repeat because it marks items that nobody looks up by id.
    std::vector<int> ids;
    for (auto const& item : dialog.items) {
        if (!ClassExists(user, item.className)) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return false;
        }
        if (item.id == -1)
            continue;
        if (std::find(ids.begin(), ids.end(), item.id) != ids.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        ids.push_back(item.id);
    }
    return true;
}

// In a template's rectangle right and bottom hold the width and height, not edges. Units {10, 20,
// 100, 50} give a left edge of X(10) and a right edge of X(10) + X(100); converting the size by
// itself keeps it independent of the position's rounding.
RECT PixelRect(RECT const& units)
{
    int const x = wce::DialogUnitsX(units.left);
    int const y = wce::DialogUnitsY(units.top);
    return RECT{x, y, x + wce::DialogUnitsX(units.right), y + wce::DialogUnitsY(units.bottom)};
}

// Makes the dialog, its items and sends WM_INITDIALOG. Null (error set) when
// it cannot be made; otherwise the handle, which may be dead already when
// the procedure destroyed the dialog.
HWND MakeDialog(WCHAR const* name, HWND owner, DLGPROC procedure, LPARAM parameter, bool modal)
{
    wce::UserState* user = wce::User();
    // A null owner is allowed; a handle that is given must belong to a living window.
    if (user == nullptr || (owner && !wce::FindWindowOf(owner)))
        return nullptr;
    wce::DialogResource const* found = FindTemplate(*user, name);
    if (found == nullptr)
        return nullptr;
    wce::DialogResource const dialog = *found;  // the procedure may replace the table's entry
    if (!Buildable(*user, dialog))
        return nullptr;

    RECT r = PixelRect(dialog.rect);
    // A template's position is relative to the owner's client area. A popup needs screen
    // coordinates and is moved by the owner's origin; a child dialog is placed relative to its
    // parent already.
    if (owner && !(dialog.style & WS_CHILD)) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        OffsetRect(&r, origin.x, origin.y);
    }
    // Created hidden whatever the template says, so that it appears only after its controls exist
    // and WM_INITDIALOG has been handled.
    HWND dlg = CreateWindowEx(dialog.exStyle, u"Dialog", dialog.title.c_str(), dialog.style & ~WS_VISIBLE, r.left,
                              r.top, r.right - r.left, r.bottom - r.top, owner, nullptr, nullptr, nullptr);
    if (dlg == nullptr)
        return nullptr;
    DialogState* state = wce::AttachState<DialogState>(dlg);
    state->templateId = dialog.id;
    state->modal = modal;
    // Set after the state is attached, so the procedure can call EndDialog from its first message
    // on. Messages sent during creation find no procedure and get the default handling.
    SetWindowLongPtr(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));

    HWND first = nullptr;
    for (auto const& item : dialog.items) {
        RECT const ir = PixelRect(item.rect);
        HWND control = CreateWindowEx(item.exStyle, item.className.c_str(), item.text.c_str(),
                                      item.style | WS_CHILD, ir.left, ir.top, ir.right - ir.left, ir.bottom - ir.top,
                                      dlg, reinterpret_cast<HMENU>(intptr_t(item.id)), nullptr, nullptr);
        if (control == nullptr) {
            // Destroying the half-made dialog can change the last error, so the reason for the
            // failure is saved and put back.
            DWORD const error = GetLastError();
            DestroyWindow(dlg);
            SetLastError(error);
            return nullptr;
        }
        // The first item in template order that is visible and enabled is offered as the initial
        // focus.
        if (first == nullptr && (item.style & WS_VISIBLE) && !(item.style & WS_DISABLED))
            first = control;
    }
    LRESULT const focusFirst = SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), parameter);
    // A nonzero answer asks for the default focus; zero means the procedure has placed the focus
    // itself. It may also have destroyed either window, hence the checks.
    if (focusFirst && first && IsWindow(first) && IsWindow(dlg))
        SetFocus(first);
    // A modal dialog is shown by DialogBoxParam instead, after the owner has been disabled.
    if (!modal && (dialog.style & WS_VISIBLE) && IsWindow(dlg))
        ShowWindow(dlg, SW_SHOW);
    return dlg;
}

// Ends a modal run: owner is null when the run never started (the dialog
// ended or died while it was made).
INT_PTR EndRun(HWND dlg, HWND owner, HWND previousFocus, INT_PTR result)
{
    // Enabled before the dialog is destroyed, so the owner can take back activation and focus
    // below. The handles are tested again at each step because every message sent here may destroy
    // a window.
    if (owner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dlg)) {
        if (owner)
            SendMessage(dlg, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(owner));
        DestroyWindow(dlg);
    }
    if (owner && IsWindow(owner)) {
        if (wce::UserState* user = wce::User())
            user->active = owner;
        SendMessage(owner, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    // Focus returns to where it was before the dialog was made, or to the owner if that window is
    // gone.
    HWND const focus = previousFocus && IsWindow(previousFocus) ? previousFocus : owner;
    if (focus && IsWindow(focus))
        SetFocus(focus);
    return result;
}

}  // namespace

namespace wce {

LRESULT CALLBACK DialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtr(window, DWLP_DLGPROC));
    if (procedure) {
        // Cleared for each message, so a handler that returns TRUE without setting a result
        // answers 0 and not a value left from an earlier message.
        SetWindowLongPtr(window, DWLP_MSGRESULT, 0);
        INT_PTR const handled = procedure(window, message, wParam, lParam);
        // For this message the procedure's return value is itself the answer: MakeDialog reads it
        // to decide on the focus.
        if (message == WM_INITDIALOG)
            return handled;
        if (handled)
            return IsWindow(window) ? GetWindowLongPtr(window, DWLP_MSGRESULT) : 0;
    } else if (message == WM_INITDIALOG) {
        return TRUE;
    }
    // The procedure may have destroyed the window and still returned FALSE; no default handling
    // must touch it then.
    if (!IsWindow(window))
        return 0;
    // Closing acts like pressing Cancel: the procedure gets IDCANCEL and decides whether to end
    // the dialog. The control handle is null when no child has that id.
    if (message == WM_CLOSE) {
        HWND cancel = nullptr;
        if (Window* w = FindWindowOf(window))
            for (HWND child : w->children)
                if (GetDlgCtrlID(child) == IDCANCEL)
                    cancel = child;
        SendMessage(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace wce

INT_PTR DialogBoxParam(HINSTANCE, WCHAR const* templateName, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    // Taken before the dialog is made, since WM_INITDIALOG handling can already move the focus.
    HWND const previousFocus = GetFocus();
    HWND dlg = MakeDialog(templateName, owner, procedure, parameter, true);
    // -1 means the dialog could not be made; one destroyed without EndDialog answers 0.
    if (dlg == nullptr)
        return -1;
    DialogState* state = DialogOf(dlg);
    if (state == nullptr)
        return EndRun(dlg, nullptr, previousFocus, 0);  // died in WM_INITDIALOG
    // Copied because the error text below needs it after EndRun has destroyed the state.
    WORD const templateId = state->templateId;
    // EndDialog was called in WM_INITDIALOG: the dialog is never shown and its owner never
    // disabled, so EndRun gets a null owner.
    if (state->ended)
        return EndRun(dlg, nullptr, previousFocus, state->result);
    // The window the run disables: the dialog's owner, or the parent of a
    // child dialog.
    owner = GetParent(dlg);

    if (owner) {
        EnableWindow(owner, FALSE);
        SendMessage(owner, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(dlg));
    }
    // The owner's handling of the deactivation may have destroyed the dialog; the loop's first
    // check then ends the run.
    if (IsWindow(dlg)) {
        wce::User()->active = dlg;
        ShowWindow(dlg, SW_SHOW);
        SendMessage(dlg, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(owner));
    }
    MSG m;
    for (;;) {
        // Looked up on every turn, as the last message may have destroyed the dialog. Checking
        // ended before taking another message leaves the rest of the queue to the caller's loop.
        state = DialogOf(dlg);
        if (state == nullptr)
            return EndRun(dlg, owner, previousFocus, 0);
        if (state->ended)
            return EndRun(dlg, owner, previousFocus, state->result);
        // Not limited to the dialog: messages for other windows are taken and dispatched here too,
        // so they keep working during the run.
        if (wce::PeekQueued(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(int(m.wParam));  // the caller's loop takes it
                return EndRun(dlg, owner, previousFocus, 0);
            }
            // TRUE means the message has been dispatched already; dispatching it again would
            // deliver it twice.
            if (!IsDialogMessage(dlg, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            continue;
        }
        bool ran;
        try {
            ran = wce::RunIdleMoment();
        } catch (...) {
            EndRun(dlg, owner, previousFocus, 0);  // a failing idle function ends the run
            throw;
        }
        // With an empty queue and no idle work nothing could end the dialog any more, so the run
        // is closed and reported instead of looping forever.
        if (!ran) {
            EndRun(dlg, owner, previousFocus, 0);
            throw WCEDeviceError("DialogBoxParam: the modal run of dialog " + std::to_string(templateId) +
                                 " is idle with nothing to run");
        }
    }
}

HWND CreateDialogParam(HINSTANCE, WCHAR const* templateName, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    HWND dlg = MakeDialog(templateName, owner, procedure, parameter, false);
    // WM_INITDIALOG may have destroyed the dialog, so a dead handle is turned into null with an
    // error; when MakeDialog returned null, the error is left as it stands.
    if (dlg == nullptr || !IsWindow(dlg)) {
        if (dlg)
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return dlg;
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogState* state = DialogOf(dialog);
    if (state == nullptr) {
        if (IsWindow(dialog))
            SetLastError(ERROR_INVALID_DIALOG_HANDLE);
        return FALSE;
    }
    // Only marks the dialog, so the procedure can go on using its controls after this call. A
    // modal loop notices on its next turn; a second call before that replaces the result.
    state->result = result;
    state->ended = true;
    // A modeless dialog has no loop to destroy it: it is hidden and exists until its creator
    // destroys it.
    if (!state->modal)
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

BOOL IsDialogMessage(HWND dialog, MSG* message)
{
    if (message == nullptr || message->hwnd == nullptr || !wce::FindWindowOf(dialog))
        return FALSE;
    // Climbs from the target window through its parents. If the dialog is met, the message is for
    // it or something inside it and is dispatched here; on FALSE the caller still has to dispatch
    // it.
    for (HWND h = message->hwnd; h;) {
        if (h == dialog) {
            TranslateMessage(message);
            DispatchMessage(message);
            return TRUE;
        }
        wce::Window* w = wce::FindWindowOf(h);
        h = w ? w->parent : nullptr;
    }
    return FALSE;
}
