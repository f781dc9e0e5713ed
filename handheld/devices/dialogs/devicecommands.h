#pragma once
// The viewer's commands over the device dialogs, as plain functions for the
// menu code and the record views' linked cells to call: the Edit menu's
// "Dialer Setup...", and dialling or mailing a contact (a phone cell opens
// Dial Number, an e-mail cell Send Email).

#include "xstring.h"

struct PageLoadSummary;
class SuitePrefs;
class ViewerApp;
class XUIWindow;

// "Button Setup...": binds application keys to "Previous Record" and "Next
// Record"; afterwards the main window grabs the keys bound and the viewer
// set is saved.
void ShowButtonSetup(ViewerApp& app);

// "Dialer Setup...": the dialling rules of the application's suite set.
void ShowDialerSetup(ViewerApp& app);

// "Scanner Setup...": with no database open, the Open screen's selected
// card is prepared first (without the packed reader); with no card listed
// the dialog runs all the same, since the scanners need nothing of it.
void ShowScannerSetup(ViewerApp& app);

// Offers number (rewritten by the dialling rules) for editing and dials the
// result. Answers the phone's failure text, or null when the call was made
// or the user cancelled.
char const* DialContact(XUIWindow* owner, SuitePrefs& suite, XString const& number, XString const& name);

// Offers a message to the address to for editing and sends it from the
// "Email Account" account. False when the user cancelled or the sending
// failed; result holds the mailer's text (empty when cancelled).
bool EmailContact(XUIWindow* owner, SuitePrefs& suite, XString const& to, XString& result);

// "About..." and "Contact Us...": the About and Contact dialog over the card
// database folder of the chosen card. Logged out, the packed reader runs on
// the Open screen's selected card while the dialog is open. stats: the page
// loads so far; vendorId: the current school's vendor.
void ShowAbout(ViewerApp& app, PageLoadSummary const& stats);
void ShowContactUs(ViewerApp& app, XString const& vendorId);

// The page loads the application recorded, newest first.
PageLoadSummary SummarizePageLoads(ViewerApp const& app);

// Adds the device dialogs' templates and soft-key bars to the program's
// resources and puts their commands into the menu's device-command slots
// (About with the application's page loads, Contact Us with the current
// school's vendor) and the linked cells' slots (DialContact, EmailContact
// over the current view, a failure shown in an alert). The program calls it
// before the viewer starts.
bool InstallDeviceCommands();
