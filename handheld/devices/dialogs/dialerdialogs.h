#pragma once
// The two dialling dialogs. DialerSetupDialog (template 634) edits the
// dialling rules of the suite preferences while it is open (no cancel) and
// shows a sample number as the rules rewrite it. DialerDialog (template 635)
// offers a number rewritten by the rules for editing before it is dialled;
// its "Setup..." button opens Dialer Setup and rewrites the number again.

#include <cstdint>

#include "dialogwindow.h"
#include "xstring.h"

class SuitePrefs;
class XUIButton;
class XUIEdit;
class XUILabel;

// The number rewritten by the dialling rules held in suite.
XString ApplyDialerRules(SuitePrefs const& suite, XString const& number);

class DialerSetupDialog : public DialogWindow {
public:
    enum : int32_t {
        kDialogId = 634,
        kOKId = 1037,
        kPrefixLabelId = 1038,
        kPrefixId = 1039,
        kAreaLabelId = 1040,
        kAreaId = 1041,
        kExtensionLabelId = 1042,
        kExtensionId = 1043,
        kSuffixLabelId = 1044,
        kSuffixId = 1045,
        kDialExtensionId = 1046,
        kNumberLabelId = 1047,
        kSampleId = 1048,
        kBecomesLabelId = 1054,
        kResultId = 1055
    };

    DialerSetupDialog(XUIWindow* owner, SuitePrefs& suite);

    // Runs the dialog on a sample number ("(123) 456-7890 x2222" when
    // empty); answers the dialog result.
    INT_PTR Run(XString const& number);

    void OnCreate() override;
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetBounds(XUIRect const& bounds) override;

private:
    void ShowResult();

    SuitePrefs& m_suite;
    XString m_sample;
    XUILabel* m_labels[6] = {};
    XUIEdit* m_edits[4] = {};
    XUIButton* m_dialExtension = nullptr;
    XUILabel* m_sampleText = nullptr;
    XUILabel* m_result = nullptr;
    XUIButton* m_ok = nullptr;
};

class DialerDialog : public DialogWindow {
public:
    enum : int32_t {
        kDialogId = 635,
        kOKId = 1049,
        kCancelId = 1050,
        kLabelId = 1051,
        kNumberId = 1052,
        kSetupId = 1053
    };

    DialerDialog(XUIWindow* owner, SuitePrefs& suite);

    // True on OK, number then holding the edited text; on Cancel false and
    // number unchanged.
    bool Run(XString& number, XString const& name);

    void OnCreate() override;
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool Validate() override;
    void SetBounds(XUIRect const& bounds) override;

private:
    SuitePrefs& m_suite;
    XString m_given;
    XString m_rewritten;
    XString m_name;
    XUILabel* m_label = nullptr;
    XUIEdit* m_number = nullptr;
    XUIButton* m_setup = nullptr;
    XUIButton* m_ok = nullptr;
    XUIButton* m_cancel = nullptr;
};

// Adds both templates and the soft-key bars to the program's resources.
bool AddDialerDialogResources();
