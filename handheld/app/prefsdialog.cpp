// The Preferences dialog: its controls, their effect on the preference sets
// and its layout.

#include "prefsdialog.h"

#include <algorithm>

#include "suiteprefs.h"
#include "viewerprefs.h"
#include "wcecombobox.h"
#include "wcecontrols.h"
#include "wcedialog.h"
#include "wcekernel.h"
#include "wceupdown.h"
#include "xsystem.h"
#include "xuibutton.h"
#include "xuicombobox.h"
#include "xuiedit.h"
#include "xuilabel.h"
#include "xuimetrics.h"
#include "xuispin.h"

namespace {

// Entries of the two combo boxes; a schedule entry's index is its mode.
char const* const kNameFormats[] = {"First Last", "Last, First"};
char const* const kScheduleModes[] = {"By Term and Day", "By Date"};

}  // namespace

PrefsDialog::PrefsDialog(XUIWindow* owner, SuitePrefs& suite, ViewerPrefs& viewer)
    : DialogWindow(owner, kDialogId, kModal), m_suite(suite), m_viewer(viewer)
{
    SetMenuBarId(XSystem::IsSmartphone() ? kOKMenuBarId : kNoMenuBarId);
    SetHelpTopic("Preferences");
}

void PrefsDialog::OnCreate()
{
    m_nameFormatLabel = new XUILabel(this, kNameFormatLabelId);
    m_nameFormatLabel->SetText("Name Format:");
    m_nameFormat = new XUIComboBox(this, kNameFormatId);
    m_nameFormat->AddStrings(kNameFormats, 2);
    m_nameFormat->SelectText(m_suite.m_nameFormatName.Get());

    m_scheduleLabel = new XUILabel(this, kScheduleLabelId);
    m_scheduleLabel->SetText("Show schedules:");
    m_schedule = new XUIComboBox(this, kScheduleId);
    m_schedule->AddStrings(kScheduleModes, 2);
    m_schedule->SetSelection(m_viewer.m_schedulePreferredMode.m_value);

    m_lockLabel = new XUILabel(this, kLockLabelId);
    m_timeout = new XUIEdit(this, kTimeoutId);
    ShowTimeout();
    m_timeoutSpin = new XUISpin(m_timeout, kTimeoutSpinId, kMinTimeoutSeconds, kMaxTimeoutSeconds);
    m_secondsLabel = new XUILabel(this, kSecondsLabelId);
    m_ok = new XUIButton(this, kOKId, XUIButton::HiddenOnSmartphone);
}

bool PrefsDialog::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && m_ok != nullptr) {
        WORD const code = HIWORD(wParam);
        switch (LOWORD(wParam)) {
        case kNameFormatId:
            if (code == CBN_SELENDOK) {
                int32_t const chosen = m_nameFormat->GetSelection();
                if (chosen >= 0)
                    m_suite.SetNameFormat(m_nameFormat->GetText(chosen).Get());
                return true;
            }
            break;
        case kScheduleId:
            if (code == CBN_SELENDOK) {
                int32_t const chosen = m_schedule->GetSelection();
                if (chosen >= 0)
                    m_viewer.m_schedulePreferredMode.m_value = chosen;
                return true;
            }
            break;
        case kTimeoutId:
            if (code == EN_CHANGE) {
                TimeoutEdited();
                return true;
            }
            break;
        case kOKId:
            if (code == BN_CLICKED && !XSystem::IsSmartphone()) {
                EndDialog(1);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return DialogWindow::OnCommand(message, wParam, lParam);
}

// A number in range is taken at once; one out of range is left in the field
// (the user may be typing its first digits); anything else shows the
// current value again. The empty field counts as a number being typed.
void PrefsDialog::TimeoutEdited()
{
    XString text;
    m_timeout->GetText(text);
    if (!text.IsInteger()) {
        ShowTimeout();
        return;
    }
    int32_t const seconds = text.ToInteger();
    if (text.Length() > 0 && seconds >= kMinTimeoutSeconds && seconds <= kMaxTimeoutSeconds)
        m_suite.m_timeoutSeconds.m_value = seconds;
}

void PrefsDialog::ShowTimeout()
{
    m_timeout->SetText(XString(int(m_suite.m_timeoutSeconds.m_value)));
}

void PrefsDialog::SetBounds(XUIRect const& bounds)
{
    DialogWindow::SetBounds(bounds);
    if (m_ok == nullptr)
        return;
    XUIRect const area = DialogArea(*this);
    int32_t const border = GetSystemMetrics(SM_CXBORDER);
    int32_t const spacing = XUIControlSpacing;
    int32_t const strip = XUIStripHeight;

    m_ok->SetBounds(XUIRect(area.Center().x, area.bottom - XUIControlHeight, area.right, area.bottom));

    // Rows 1 and 2: a right-aligned label as wide as the wider of the two,
    // its combo box to the right edge.
    XUILabel* const labels[] = {m_nameFormatLabel, m_scheduleLabel};
    XUIComboBox* const combos[] = {m_nameFormat, m_schedule};
    int32_t const labelWidth = XUILabel::MaxTextWidth(labels, 2);
    int32_t top = area.top;
    for (int i = 0; i < 2; ++i) {
        int32_t const labelRight = area.left + labelWidth;
        labels[i]->SetBounds(XUIRect(area.left, top, labelRight, top + strip));
        combos[i]->SetBounds(XUIRect(labelRight + border, top, area.right, top + strip));
        top += strip + spacing;
    }

    // Row 3: "Lock after" [edit][up-down] "seconds (10-120)". Where the
    // edit would have no room for a value (a Smartphone's narrow screen),
    // the seconds label moves under the edit and the up-down to the right
    // edge.
    int32_t const lockRight = area.left + XUILabel::MaxTextWidth(&m_lockLabel, 1);
    int32_t const editLeft = lockRight + spacing;
    int32_t const secondsWidth = XUILabel::MaxTextWidth(&m_secondsLabel, 1);
    int32_t const needed = m_timeout->TextWidth("120", -1) + 4 * border;
    XUIRect seconds(area.right - secondsWidth, top, area.right, top + strip);
    int32_t spinRight = seconds.left - spacing;
    if (spinRight - XUIControlHeight - spacing - editLeft < needed) {
        int32_t const below = top + strip + spacing;
        seconds = XUIRect(editLeft, below, std::min(editLeft + secondsWidth, area.right), below + strip);
        spinRight = area.right;
    }
    int32_t const spinLeft = spinRight - XUIControlHeight;
    m_lockLabel->SetBounds(XUIRect(area.left, top, lockRight, top + strip));
    m_secondsLabel->SetBounds(seconds);
    m_timeoutSpin->SetBounds(XUIRect(spinLeft, top, spinRight, top + strip));
    m_timeout->SetBounds(XUIRect(editLeft, top, spinLeft - spacing, top + strip));
}

// --- Resources ---

bool AddPrefsDialogResources()
{
    constexpr DWORD kShown = WS_VISIBLE;
    // Rectangles in dialog units; the dialog lays its controls out itself.
    WCEDialogTemplate dialog{WORD(PrefsDialog::kDialogId), 0, u"Preferences", 0, 0, 160, 180, {}};
    dialog.items = {
        {u"STATIC", PrefsDialog::kNameFormatLabelId, kShown | SS_RIGHT, u"", 4, 4, 60, 12},
        {u"COMBOBOX", PrefsDialog::kNameFormatId, kShown | WS_TABSTOP | CBS_DROPDOWNLIST, u"", 66, 4, 90, 60},
        {u"STATIC", PrefsDialog::kScheduleLabelId, kShown | SS_RIGHT, u"", 4, 20, 60, 12},
        {u"COMBOBOX", PrefsDialog::kScheduleId, kShown | WS_TABSTOP | CBS_DROPDOWNLIST, u"", 66, 20, 90, 60},
        {u"STATIC", PrefsDialog::kLockLabelId, kShown | SS_LEFT, u"Lock after", 4, 36, 36, 12},
        {u"EDIT", PrefsDialog::kTimeoutId, kShown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, u"", 42, 36, 30, 12},
        {u"msctls_updown32", PrefsDialog::kTimeoutSpinId, kShown | UDS_SETBUDDYINT, u"", 74, 36, 10, 12},
        {u"STATIC", PrefsDialog::kSecondsLabelId, kShown | SS_LEFT, u"seconds (10-120)", 86, 36, 70, 12},
        {u"BUTTON", PrefsDialog::kOKId, kShown | WS_TABSTOP | BS_PUSHBUTTON, u"OK", 80, 160, 76, 14},
    };
    return AddDialogResources({dialog});
}
