// The dialling rules dialog and the dial-a-number dialog.

#include "dialerdialogs.h"

#include "dialer.h"
#include "dialoglayout.h"
#include "suiteprefs.h"
#include "wcecontrols.h"
#include "wcedialog.h"
#include "xsystem.h"
#include "xuibutton.h"
#include "xuiedit.h"
#include "xuilabel.h"
#include "xuimetrics.h"

namespace {

// Shows two modal dialogs over one suite set: one edits the dialling rules with a live preview,
// the other offers a rewritten number for editing and can open the first on top of itself. Both
// rewrite through ApplyDialerRules, so the preview and the offered number agree. Rule edits go
// into the suite set at once, with no separate commit and no undo. In both dialogs the OK button
// is created after the controls the handlers use, and a non-null m_ok tells OnCommand and
// SetBounds that those controls exist.
char const kSampleNumber[] = "(123) 456-7890 x2222";

// Ties a label and an edit field to the preference they change. The pointer to member lets one
// loop fill and store all the text rules.
struct RuleRow {
    int32_t labelId;
    char const* label;
    int32_t editId;
    StringPref SuitePrefs::*pref;
};
// The row index is also the index into m_labels and m_edits, and the loops count to 4, so a new
// row needs changes there too.
RuleRow const kRuleRows[] = {
    {DialerSetupDialog::kPrefixLabelId, "Prefix:", DialerSetupDialog::kPrefixId, &SuitePrefs::m_dialerPrefix},
    {DialerSetupDialog::kAreaLabelId, "Area Code:", DialerSetupDialog::kAreaId, &SuitePrefs::m_dialerAreaCode},
    {DialerSetupDialog::kExtensionLabelId, "Extension:", DialerSetupDialog::kExtensionId,
     &SuitePrefs::m_dialerExtension},
    {DialerSetupDialog::kSuffixLabelId, "Suffix:", DialerSetupDialog::kSuffixId, &SuitePrefs::m_dialerSuffix},
};

}  // namespace

XString ApplyDialerRules(SuitePrefs const& suite, XString const& number)
{
    return Dialer::ApplyRules(number, suite.m_dialerPrefix, suite.m_dialerAreaCode, suite.m_dialerExtension,
                              suite.m_dialerDialExtension.m_value, suite.m_dialerSuffix);
}

// --- Dialer Setup ---

DialerSetupDialog::DialerSetupDialog(XUIWindow* owner, SuitePrefs& suite)
    : DialogWindow(owner, kDialogId, kModal), m_suite(suite)
{
    // On a smartphone the OK button is hidden, so the menu bar has to offer OK; elsewhere the
    // button does.
    SetMenuBarId(XSystem::IsSmartphone() ? kOKMenuBarId : kNoMenuBarId);
    SetHelpTopic("Dialer_Setup");
}

INT_PTR DialerSetupDialog::Run(XString const& number)
{
    // An empty number gets the built-in sample, which has an area code and an extension for the
    // rules to work on.
    m_sample = number.Length() > 0 ? number : XString(kSampleNumber);
    return DoModal();
}

void DialerSetupDialog::OnCreate()
{
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = new XUILabel(this, kRuleRows[i].labelId);
        m_labels[i]->SetText(kRuleRows[i].label);
        m_edits[i] = new XUIEdit(this, kRuleRows[i].editId);
        m_edits[i]->SetText(m_suite.*kRuleRows[i].pref);
    }
    m_dialExtension = new XUIButton(this, kDialExtensionId);
    m_dialExtension->SetText("Dial extension");
    m_dialExtension->SetChecked(m_suite.m_dialerDialExtension.m_value);
    m_labels[4] = new XUILabel(this, kNumberLabelId);
    m_labels[4]->SetText("Number:");
    m_sampleText = new XUILabel(this, kSampleId);
    m_sampleText->SetText(m_sample);
    m_labels[5] = new XUILabel(this, kBecomesLabelId);
    m_labels[5]->SetText("Becomes:");
    m_result = new XUILabel(this, kResultId);
    // Created after the fields are filled. An EN_CHANGE raised by the SetText calls above is
    // therefore passed over by OnCommand, which would otherwise call ShowResult before m_result
    // exists.
    m_ok = new XUIButton(this, kOKId, XUIButton::HiddenOnSmartphone);
    ShowResult();
}

void DialerSetupDialog::ShowResult()
{
    m_result->SetText(ApplyDialerRules(m_suite, m_sample));
}

bool DialerSetupDialog::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && m_ok != nullptr) {
        int32_t const id = LOWORD(wParam);
        WORD const code = HIWORD(wParam);
        for (int i = 0; i < 4; ++i) {
            // The new text is stored with every change, so the preview follows the typing.
            if (id == kRuleRows[i].editId && code == EN_CHANGE) {
                XString text;
                m_edits[i]->GetText(text);
                (m_suite.*kRuleRows[i].pref).Set(text);
                ShowResult();
                return true;
            }
        }
        if (id == kDialExtensionId && code == BN_CLICKED) {
            // The template uses BS_CHECKBOX, which does not toggle by itself. The preference is
            // flipped first and the check mark then set from it, so the two cannot differ.
            m_suite.m_dialerDialExtension.m_value = !m_suite.m_dialerDialExtension.m_value;
            m_dialExtension->SetChecked(m_suite.m_dialerDialExtension.m_value);
            ShowResult();
            return true;
        }
        if (id == kOKId && code == BN_CLICKED) {
            // Nothing is left to store here, since the suite set already holds the edits.
            EndDialog(1);
            return true;
        }
    }
    return DialogWindow::OnCommand(message, wParam, lParam);
}

void DialerSetupDialog::SetBounds(XUIRect const& bounds)
{
    DialogWindow::SetBounds(bounds);
    // Bounds can arrive before OnCreate has made the controls; there is nothing to lay out yet.
    if (m_ok == nullptr)
        return;
    XUIRect const area = DialogArea(*this);
    XUIWindow* const edits[] = {m_edits[0], m_edits[1], m_edits[2], m_edits[3]};
    // LayOutRows returns the top for the next group, so the groups stack without fixed positions.
    int32_t top = LayOutRows(area, area.top, m_labels, edits, 4);
    XUILabel* const none[] = {nullptr};
    XUIWindow* const check[] = {m_dialExtension};
    top = LayOutRows(area, top, none, check, 1);
    XUIWindow* const shown[] = {m_sampleText, m_result};
    // Entries 4 and 5 of m_labels are "Number:" and "Becomes:", which pair with the sample and its
    // result.
    LayOutRows(area, top, m_labels + 4, shown, 2);
    LayOutButtons(area, m_ok, nullptr);
}

// --- Dial Number ---

DialerDialog::DialerDialog(XUIWindow* owner, SuitePrefs& suite)
    : DialogWindow(owner, kDialogId, kModal), m_suite(suite)
{
    SetMenuBarId(kOKCancelMenuBarId);
    SetHelpTopic("Dialer_Dialog");
}

bool DialerDialog::Run(XString& number, XString const& name)
{
    // The number as given is kept beside the rewritten one, so that changed rules can be applied
    // to the original and not on top of an earlier rewrite.
    m_given = number;
    m_rewritten = ApplyDialerRules(m_suite, m_given);
    m_name = name;
    // On a cancel the caller's number stays untouched.
    if (DoModal() != 1)
        return false;
    // By now m_rewritten holds the field's text as read by Validate, including edits made by hand.
    number = m_rewritten;
    return true;
}

void DialerDialog::OnCreate()
{
    m_label = new XUILabel(this, kLabelId);
    m_label->SetText(XString("Dial") + " " + m_name);
    m_number = new XUIEdit(this, kNumberId);
    m_number->SetText(m_rewritten);
    m_setup = new XUIButton(this, kSetupId);
    m_ok = new XUIButton(this, kOKId, XUIButton::HiddenOnSmartphone);
    m_cancel = new XUIButton(this, kCancelId, XUIButton::HiddenOnSmartphone);
    FocusById(kNumberId, kNumberId);
}

bool DialerDialog::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && m_ok != nullptr && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kSetupId: {
            // Runs as a nested modal dialog with this one as owner, previewing the rules on the
            // number being dialled.
            DialerSetupDialog setup(this, m_suite);
            setup.Run(m_given);
            // The new rules start again from m_given: if the prefix changes from 9 to 8, the
            // result begins with 8 and not with 89. Text typed into the field before is replaced.
            m_number->SetText(ApplyDialerRules(m_suite, m_given));
            return true;
        }
        case kOKId:
            EndDialog(1);
            return true;
        case kCancelId:
            EndDialog(0);
            return true;
        default:
            break;
        }
    }
    return DialogWindow::OnCommand(message, wParam, lParam);
}

// Copies the field into m_rewritten, from which Run takes its answer. It accepts any text, even an
// empty one, and leaves m_rewritten alone if the field has not been created.
bool DialerDialog::Validate()
{
    if (m_number != nullptr)
        m_number->GetText(m_rewritten);
    return true;
}

void DialerDialog::SetBounds(XUIRect const& bounds)
{
    DialogWindow::SetBounds(bounds);
    if (m_ok == nullptr)
        return;
    XUIRect const area = DialogArea(*this);
    XUILabel* const labels[] = {nullptr, nullptr};
    XUIWindow* const rows[] = {m_label, m_number};
    int32_t const top = LayOutRows(area, area.top, labels, rows, 2);
    // The Setup button takes the right third of the row below the number: in an area 240 wide it
    // gets the last 80.
    int32_t const third = area.Width() / 3;
    m_setup->SetBounds(XUIRect(area.right - third, top, area.right, top + XUIControlHeight));
    LayOutButtons(area, m_ok, m_cancel);
}

// --- Resources ---

bool AddDialerDialogResources()
{
    constexpr DWORD kShown = WS_VISIBLE;
    constexpr DWORD kEdit = kShown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    constexpr DWORD kButton = kShown | WS_TABSTOP | BS_PUSHBUTTON;
    // The ids must match those OnCreate gives its controls. Labels and the check box have empty
    // text here because OnCreate sets it, while the push buttons take their captions from the
    // template.
    WCEDialogTemplate setup{WORD(DialerSetupDialog::kDialogId), 0, u"Dialer Setup", 0, 0, 160, 180, {}};
    setup.items = {
        {u"STATIC", DialerSetupDialog::kPrefixLabelId, kShown | SS_RIGHT, u"", 4, 4, 50, 12},
        {u"EDIT", DialerSetupDialog::kPrefixId, kEdit, u"", 56, 4, 100, 12},
        {u"STATIC", DialerSetupDialog::kAreaLabelId, kShown | SS_RIGHT, u"", 4, 20, 50, 12},
        {u"EDIT", DialerSetupDialog::kAreaId, kEdit, u"", 56, 20, 100, 12},
        {u"STATIC", DialerSetupDialog::kExtensionLabelId, kShown | SS_RIGHT, u"", 4, 36, 50, 12},
        {u"EDIT", DialerSetupDialog::kExtensionId, kEdit, u"", 56, 36, 100, 12},
        {u"STATIC", DialerSetupDialog::kSuffixLabelId, kShown | SS_RIGHT, u"", 4, 52, 50, 12},
        {u"EDIT", DialerSetupDialog::kSuffixId, kEdit, u"", 56, 52, 100, 12},
        {u"BUTTON", DialerSetupDialog::kDialExtensionId, kShown | WS_TABSTOP | BS_CHECKBOX, u"", 4, 68, 152, 12},
        {u"STATIC", DialerSetupDialog::kNumberLabelId, kShown | SS_RIGHT, u"", 4, 84, 50, 12},
        {u"STATIC", DialerSetupDialog::kSampleId, kShown | SS_LEFT, u"", 56, 84, 100, 12},
        {u"STATIC", DialerSetupDialog::kBecomesLabelId, kShown | SS_RIGHT, u"", 4, 100, 50, 12},
        {u"STATIC", DialerSetupDialog::kResultId, kShown | SS_LEFT, u"", 56, 100, 100, 12},
        {u"BUTTON", DialerSetupDialog::kOKId, kButton, u"OK", 80, 160, 76, 14},
    };
    WCEDialogTemplate dial{WORD(DialerDialog::kDialogId), 0, u"Dial Number", 0, 0, 160, 180, {}};
    dial.items = {
        {u"STATIC", DialerDialog::kLabelId, kShown | SS_LEFT, u"", 4, 4, 152, 12},
        {u"EDIT", DialerDialog::kNumberId, kEdit, u"", 4, 20, 152, 12},
        {u"BUTTON", DialerDialog::kSetupId, kButton, u"Setup...", 100, 36, 56, 14},
        {u"BUTTON", DialerDialog::kOKId, kButton, u"OK", 4, 160, 74, 14},
        {u"BUTTON", DialerDialog::kCancelId, kButton, u"Cancel", 82, 160, 74, 14},
    };
    // Both templates go in with one call, so the caller gets a single result for the pair.
    return AddDialogResources({setup, dial});
}
