#pragma once
// PrefsDialog: the modal Preferences dialog on template 139. It shows how
// person names are shown (suite set), how schedules are shown (viewer set)
// and after how many seconds without input the viewer locks (suite set),
// and writes each choice into the sets at once while it is open; saving the
// sets is the caller's. OK is the button 1012 on touch screens, the menu bar
// 40001's OK on a Smartphone (where the button is hidden).

#include <cstdint>

#include "dialogwindow.h"

class SuitePrefs;
class ViewerPrefs;
class XUIButton;
class XUIComboBox;
class XUIEdit;
class XUILabel;
class XUISpin;

class PrefsDialog : public DialogWindow {
public:
    enum : int32_t {
        kDialogId = 139,
        kNameFormatLabelId = 1102,
        kNameFormatId = 1011,
        kScheduleLabelId = 1103,
        kScheduleId = 1013,
        kLockLabelId = 1027,
        kTimeoutId = 1028,
        kTimeoutSpinId = 1234,
        kSecondsLabelId = 1233,
        kOKId = 1012
    };
    // The lock times the dialog takes, in seconds.
    enum : int32_t { kMinTimeoutSeconds = 10, kMaxTimeoutSeconds = 120 };

    PrefsDialog(XUIWindow* owner, SuitePrefs& suite, ViewerPrefs& viewer);

    void OnCreate() override;
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Stores the bounds, then lays the controls out in the client area.
    void SetBounds(XUIRect const& bounds) override;

private:
    void TimeoutEdited();
    void ShowTimeout();

    SuitePrefs& m_suite;
    ViewerPrefs& m_viewer;
    XUILabel* m_nameFormatLabel = nullptr;
    XUIComboBox* m_nameFormat = nullptr;
    XUILabel* m_scheduleLabel = nullptr;
    XUIComboBox* m_schedule = nullptr;
    XUILabel* m_lockLabel = nullptr;
    XUIEdit* m_timeout = nullptr;
    XUISpin* m_timeoutSpin = nullptr;
    XUILabel* m_secondsLabel = nullptr;
    XUIButton* m_ok = nullptr;
};

// Adds the dialog's template and the soft-key bars to the program's
// resources (once the device runs, before the dialog is first opened).
bool AddPrefsDialogResources();
