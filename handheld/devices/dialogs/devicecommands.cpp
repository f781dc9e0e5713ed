// The commands that open the device dialogs and act on their answers.

#include "devicecommands.h"

#include "dialer.h"
#include "dialerdialogs.h"
#include "emaildialog.h"
#include "mailer.h"
#include "suiteprefs.h"
#include "viewerapp.h"

void ShowDialerSetup(ViewerApp& app)
{
    DialerSetupDialog dialog(&app, app.Suite());
    dialog.Run("");
}

char const* DialContact(XUIWindow* owner, SuitePrefs& suite, XString const& number, XString const& name)
{
    XString dialled = number;
    DialerDialog dialog(owner, suite);
    if (!dialog.Run(dialled, name))
        return nullptr;
    return Dialer::MakeCall(dialled, name);
}

bool EmailContact(XUIWindow* owner, SuitePrefs& suite, XString const& to, XString& result)
{
    result = "";
    XString address = to;
    XString subject;
    XString body;
    EmailDialog dialog(owner, suite);
    if (!dialog.Run(address, subject, body))
        return false;
    return Mailer::Send(suite.m_emailAccount, address, "", subject, body, "", result);
}
