// The Send Email dialog.

#include "emaildialog.h"

#include "dialoglayout.h"
#include "emailaccountlist.h"
#include "suiteprefs.h"
#include "wcecombobox.h"
#include "wcecontrols.h"
#include "wcedialog.h"
#include "xsystem.h"
#include "xuibutton.h"
#include "xuicombobox.h"
#include "xuiedit.h"
#include "xuilabel.h"
#include "xuimetrics.h"
#include "xvector.h"

// Shows the three texts of a message and the device's mail accounts in a modal dialog, and hands
// back what the user made of them. Run copies the caller's texts into members, OnCreate fills the
// controls from those, Validate reads the controls back into the members, and Run passes them on
// only when the dialog ended with 1. The chosen account takes another way: Validate writes it
// straight to the suite preferences. A smartphone ends the dialog with its soft keys, other
// devices with the two buttons.
EmailDialog::EmailDialog(XUIWindow* owner, SuitePrefs& suite)
    : DialogWindow(owner, kDialogId, kModal), m_suite(suite)
{
    SetMenuBarId(XSystem::IsSmartphone() ? kOKCancelMenuBarId : kNoMenuBarId);
    SetHelpTopic("Email_Dialog");
}

bool EmailDialog::Run(XString& to, XString& subject, XString& body)
{
    m_to = to;
    m_subject = subject;
    m_body = body;
    // Any result but 1 counts as Cancel, and the caller's strings have not been touched by then.
    if (DoModal() != 1)
        return false;
    to = m_to;
    subject = m_subject;
    body = m_body;
    return true;
}

void EmailDialog::OnCreate()
{
    static char const* const kLabels[] = {"Account:", "To:", "Subject:"};
    static int32_t const kLabelIds[] = {kAccountLabelId, kToLabelId, kSubjectLabelId};
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new XUILabel(this, kLabelIds[i]);
        m_labels[i]->SetText(kLabels[i]);
    }
    m_account = new XUIComboBox(this, kAccountId);
    XVector const& names = EmailAccountList::Names();
    // Remembered because the placeholder added below is a selectable row too, and Validate must
    // not store it as an account.
    m_hasAccounts = names.Count() > 0;
    for (uint32_t i = 0; i < names.Count(); ++i)
        m_account->AddString(static_cast<XString const*>(names.Get(i))->Get());
    if (!m_hasAccounts)
        m_account->AddString("[No Accounts]");
    // The first row is the fallback, chosen before the stored account is looked up. With Home and
    // Work listed and Work stored, row 1 ends up selected.
    m_account->SetSelection(0);
    m_account->SelectText(m_suite.m_emailAccount.Get());
    m_toEdit = new XUIEdit(this, kToId);
    m_toEdit->SetText(m_to);
    m_subjectEdit = new XUIEdit(this, kSubjectId);
    m_subjectEdit->SetText(m_subject);
    m_bodyEdit = new XUIEdit(this, kBodyId);
    m_bodyEdit->SetText(m_body);
    // The other methods take a non-null m_ok as the sign that the combo box and edits exist, so
    // this button has to be created after them.
    m_ok = new XUIButton(this, kOKId, XUIButton::HiddenOnSmartphone);
    m_cancel = new XUIButton(this, kCancelId, XUIButton::HiddenOnSmartphone);
    FocusById(kSubjectId, kSubjectId);
}

bool EmailDialog::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Commands arriving before the controls exist go to the base class.
    if (message == WM_COMMAND && m_ok != nullptr && HIWORD(wParam) == BN_CLICKED &&
        (LOWORD(wParam) == kOKId || LOWORD(wParam) == kCancelId)) {
        EndDialog(LOWORD(wParam) == kOKId ? 1 : 0);
        return true;
    }
    return DialogWindow::OnCommand(message, wParam, lParam);
}

// Moves the controls' contents into the members that Run copies out, so it has to run before
// DoModal answers 1.
bool EmailDialog::Validate()
{
    if (m_ok == nullptr)
        return true;
    int32_t const chosen = m_account->GetSelection();
    // A negative selection means no row is chosen; the stored account then stays, as it does when
    // only the placeholder is listed.
    if (m_hasAccounts && chosen >= 0)
        m_suite.m_emailAccount.Set(m_account->GetText(chosen));
    m_toEdit->GetText(m_to);
    m_subjectEdit->GetText(m_subject);
    m_bodyEdit->GetText(m_body);
    return true;
}

void EmailDialog::SetBounds(XUIRect const& bounds)
{
    DialogWindow::SetBounds(bounds);
    // The bounds can be set before OnCreate has made the controls, when there is nothing to lay
    // out yet.
    if (m_ok == nullptr)
        return;
    XUIRect const area = DialogArea(*this);
    XUIWindow* const rows[] = {m_account, m_toEdit, m_subjectEdit};
    int32_t const top = LayOutRows(area, area.top, m_labels, rows, 3);
    // The body gets all height left below the subject row, down to the buttons or, when they are
    // hidden, to the bottom of the area.
    FillDown(m_bodyEdit, area, top, LayOutShownButtons(area, m_ok, m_cancel));
}

// The positions here only hold until SetBounds lays the controls out. The order of the items is
// also the tab order, and their ids must match those OnCreate uses. Labels are blank here because
// OnCreate sets their text.
bool AddEmailDialogResources()
{
    constexpr DWORD kShown = WS_VISIBLE;
    constexpr DWORD kEdit = kShown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    constexpr DWORD kButton = kShown | WS_TABSTOP | BS_PUSHBUTTON;
    WCEDialogTemplate dialog{WORD(EmailDialog::kDialogId), 0, u"Send Email", 0, 0, 160, 180, {}};
    dialog.items = {
        {u"STATIC", EmailDialog::kAccountLabelId, kShown | SS_RIGHT, u"", 4, 4, 40, 12},
        {u"COMBOBOX", EmailDialog::kAccountId, kShown | WS_TABSTOP | CBS_DROPDOWNLIST, u"", 46, 4, 110, 60},
        {u"STATIC", EmailDialog::kToLabelId, kShown | SS_RIGHT, u"", 4, 20, 40, 12},
        {u"EDIT", EmailDialog::kToId, kEdit, u"", 46, 20, 110, 12},
        {u"STATIC", EmailDialog::kSubjectLabelId, kShown | SS_RIGHT, u"", 4, 36, 40, 12},
        {u"EDIT", EmailDialog::kSubjectId, kEdit, u"", 46, 36, 110, 12},
        {u"EDIT", EmailDialog::kBodyId, kShown | WS_TABSTOP | WS_BORDER | ES_MULTILINE, u"", 4, 52, 152, 100},
        {u"BUTTON", EmailDialog::kOKId, kButton, u"OK", 4, 160, 74, 14},
        {u"BUTTON", EmailDialog::kCancelId, kButton, u"Cancel", 82, 160, 74, 14},
    };
    return AddDialogResources({dialog});
}
