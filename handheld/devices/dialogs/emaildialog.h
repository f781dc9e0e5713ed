#pragma once
// EmailDialog: the modal Send Email dialog (template 1056). The user picks
// one of the device's mail accounts and edits the address, subject and body
// of a message; OK stores the chosen account into "Email Account" (unless
// the device has none) and gives the edited texts back. Sending is the
// caller's.

#include <cstdint>

#include "dialogwindow.h"
#include "xstring.h"

class SuitePrefs;
class XUIButton;
class XUIComboBox;
class XUIEdit;
class XUILabel;

class EmailDialog : public DialogWindow {
public:
    enum : int32_t {
        kDialogId = 1056,
        kOKId = 1057,
        kCancelId = 1056,
        kToLabelId = 1058,
        kBodyId = 1059,
        kSubjectId = 1060,
        kToId = 1061,
        kAccountLabelId = 1062,
        kSubjectLabelId = 1065,
        kAccountId = 1080
    };

    EmailDialog(XUIWindow* owner, SuitePrefs& suite);

    // True on OK, the three texts then replaced by the edited ones; on
    // Cancel false and the texts unchanged.
    bool Run(XString& to, XString& subject, XString& body);

    void OnCreate() override;
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool Validate() override;
    void SetBounds(XUIRect const& bounds) override;

private:
    SuitePrefs& m_suite;
    XString m_to;
    XString m_subject;
    XString m_body;
    bool m_hasAccounts = false;
    XUILabel* m_labels[3] = {};
    XUIComboBox* m_account = nullptr;
    XUIEdit* m_toEdit = nullptr;
    XUIEdit* m_subjectEdit = nullptr;
    XUIEdit* m_bodyEdit = nullptr;
    XUIButton* m_ok = nullptr;
    XUIButton* m_cancel = nullptr;
};

// Adds the template and the soft-key bars to the program's resources.
bool AddEmailDialogResources();
