#ifndef WCEDIALOG_H
#define WCEDIALOG_H

// The dialog manager: dialogs made from the templates of wceresource.h,
// modal runs and modeless dialogs, class "Dialog".
//
// Making a dialog: the template's classes are checked and its ids too
// (ERROR_CANNOT_FIND_WND_CLASS, ERROR_INVALID_PARAMETER for an id used
// twice), so a template that cannot be built fails the call leaving no
// window; an unknown template fails with ERROR_RESOURCE_NAME_NOT_FOUND. The
// dialog is made hidden, its items in template order, then the procedure gets
// WM_INITDIALOG with wParam the first shown, enabled item (which takes the
// focus when the procedure answers TRUE) and lParam the caller's parameter.
// A template with WS_VISIBLE is shown afterwards; a modal one always.
//
// The procedure answers TRUE for a message it handled: the message's result
// is then the dialog's DWLP_MSGRESULT word (set to 0 before each call),
// except for WM_INITDIALOG, whose answer is the procedure's own. FALSE leaves
// the message to the default handling: WM_CLOSE sends WM_COMMAND IDCANCEL.
//
// A modal run disables the owner and activates the dialog (WM_ACTIVATE
// WA_INACTIVE to the owner, WA_ACTIVE to the dialog; the reverse at the
// end). It ends after EndDialog (even in WM_INITDIALOG: the dialog is never
// shown), at WM_QUIT (answer 0; the quit stays queued) or when the dialog
// dies (answer 0). Then the dialog and its owned windows die, the owner is
// enabled and the focus goes back to where it was. A modal loop that finds
// nothing to do runs the idle moment (wcedriver.h, WhenIdle); when even that
// has nothing to run it throws WCEDeviceError naming the template.

#include "wceresource.h"
#include "wceuser.h"

typedef INT_PTR (*DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
// The dialog's words (pointer-sized).
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = int(sizeof(LONG_PTR));
constexpr int DWLP_USER = int(2 * sizeof(LONG_PTR));
constexpr DWORD ERROR_INVALID_DIALOG_HANDLE = 1420;  // not a dialog, or already ended

// Answers EndDialog's result, or -1 when the dialog cannot be made (or the
// owner is not a window).
INT_PTR DialogBoxParam(HINSTANCE instance, WCHAR const* templateName, HWND owner, DLGPROC procedure,
                       LPARAM parameter);
inline INT_PTR DialogBox(HINSTANCE instance, WCHAR const* templateName, HWND owner, DLGPROC procedure)
{
    return DialogBoxParam(instance, templateName, owner, procedure, 0);
}
// A modeless dialog; null when it cannot be made.
HWND CreateDialogParam(HINSTANCE instance, WCHAR const* templateName, HWND owner, DLGPROC procedure,
                       LPARAM parameter);
inline HWND CreateDialog(HINSTANCE instance, WCHAR const* templateName, HWND owner, DLGPROC procedure)
{
    return CreateDialogParam(instance, templateName, owner, procedure, 0);
}
// Ends a modal run with the result once the procedure returns; a modeless
// dialog is only hidden.
BOOL EndDialog(HWND dialog, INT_PTR result);
// A message addressed to the dialog or a window inside it is translated and
// dispatched (TRUE); any other is left alone (FALSE). It moves no focus and
// makes no IDOK or IDCANCEL from keys.
BOOL IsDialogMessage(HWND dialog, MSG* message);

#endif
