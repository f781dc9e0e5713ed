// The commands that open the device dialogs and act on their answers.

#include "devicecommands.h"

#include "aboutdialog.h"
#include "alert.h"
#include "buttonsetupdialog.h"
#include "dialer.h"
#include "dialerdialogs.h"
#include "emaildialog.h"
#include "mailer.h"
#include "openscreen.h"
#include "packedreader.h"
#include "navigation.h"
#include "qvdbschool.h"
#include "qvvendor.h"
#include "scannersetupdialog.h"
#include "suiteprefs.h"
#include "viewerapp.h"
#include "viewerappinfo.h"
#include "viewercommands.h"
#include "xappinfo.h"
#include "xexception.h"

namespace {

// Runs the dialog of mode over the chosen card's database folder; logged
// out, with the packed reader started on the selected card meanwhile.
void RunAboutDialog(ViewerApp& app, int32_t mode, XString const& vendorId, PageLoadSummary const& stats)
{
    // Stays null when a database is open, so a logged-in viewer's card and reader are left alone.
    OpenScreen* const open = app.CardDB() == nullptr ? app.CurrentOpenScreen() : nullptr;
    // Remembers whether the reader was started here, because only then may it be stopped at the
    // end.
    bool const reading = open != nullptr && open->PrepareSelectedVolume(true);
    XFileSpec const folder = XAppInfo::s_appDataFolder;
    std::unique_ptr<QVVendor> vendor;
    XString cardBuilt;
    // Both loads read from the card, so they belong between preparing the volume and stopping the
    // reader. The value that the mode does not need stays null or empty.
    if (mode == AboutDialog::kContactMode)
        vendor = LoadCardVendor(folder, vendorId);
    else
        cardBuilt = CardBuiltTime(folder);
    AboutDialog dialog(&app, mode, std::move(vendor), cardBuilt, stats);
    dialog.Run();
    if (reading)
        PackedReader::Stop();
}

// Gives the command the single-argument form that a device-command slot takes, and counts the
// loads at the moment of the call.
void ShowAboutWithLoads(ViewerApp& app)
{
    ShowAbout(app, SummarizePageLoads(app));
}

// The window the linked cells' dialogs belong to: the page shown.
XUIWindow* LinkOwner(ViewerApp& app)
{
    DialogWindow* view = DialogWindow::CurrentView();
    // The cast gives both branches a common type; a DialogWindow pointer and a ViewerApp pointer
    // do not convert to each other.
    return view != nullptr ? static_cast<XUIWindow*>(view) : &app;
}

void DialLink(ViewerApp& app, XString const& number, XString const& name)
{
    XUIWindow* owner = LinkOwner(app);
    // Null covers both a call that was made and a cancelled dialog, so neither raises an alert.
    if (char const* failure = DialContact(owner, app.Suite(), number, name))
        Alert(owner).ShowText(failure, Alert::kError);
}

void EmailLink(ViewerApp& app, XString const& address, XString const&)
{
    XUIWindow* owner = LinkOwner(app);
    XString result;
    // False alone does not tell a failure from a cancel. A cancelled dialog leaves result empty,
    // and then nothing is shown.
    if (!EmailContact(owner, app.Suite(), address, result) && result.Length() != 0)
        Alert(owner).ShowText(result.Get(), Alert::kError);
}

void ShowContactUsOfSchool(ViewerApp& app)
{
    XString vendorId;
    // The unique_ptr takes ownership of the school. Logged out there is none, and the vendor id
    // stays empty.
    std::unique_ptr<QVDBSchool> school(app.CardDB() != nullptr ? app.GetCurrentSchool() : nullptr);
    if (school != nullptr)
        vendorId = school->GetVendorID();
    ShowContactUs(app, vendorId);
}

}  // namespace

void ShowButtonSetup(ViewerApp& app)
{
    // The dialog's list keeps pointers to these strings without owning them, so they must live as
    // long as the dialog.
    static char const* const kNames[] = {"Previous Record", "Next Record"};
    static char const* const kDescriptions[] = {
        "When on a record detail screen, pressing this button will move to the previous record in the list.",
        "When on a record detail screen, pressing this button will move to the next record in the list."};
    ViewerPrefs& viewer = app.Viewer();
    // Same order as kNames: row 0 is the previous record and row 1 the next.
    XUIKeyEvent* const bindings[] = {&viewer.m_recordKeys[ViewerPrefs::kPrevRecord].m_binding,
                                     &viewer.m_recordKeys[ViewerPrefs::kNextRecord].m_binding};
    ButtonSetupDialog dialog(&app, kNames, kDescriptions, 2, bindings);
    dialog.Run();
    // Run's answer is not needed, as the dialog has already changed the bindings in place.
    // Applying them before saving makes the keys work even when LoadSave throws.
    app.ApplyRecordKeys();
    try {
        viewer.LoadSave(true);
    } catch (XException const&) {
        // The bindings stay in memory for this run.
    }
}

void ShowDialerSetup(ViewerApp& app)
{
    DialerSetupDialog dialog(&app, app.Suite());
    dialog.Run("");
}

void ShowScannerSetup(ViewerApp& app)
{
    // The result of preparing the card is ignored, so the dialog opens whether or not a card is
    // ready.
    if (app.CardDB() == nullptr)
        if (OpenScreen* open = app.CurrentOpenScreen())
            open->PrepareSelectedVolume(false);
    ScannerSetupDialog dialog(app);
    dialog.Run();
}

char const* DialContact(XUIWindow* owner, SuitePrefs& suite, XString const& number, XString const& name)
{
    // Run writes the edited number back into its argument, so it gets a copy of the constant
    // input.
    XString dialled = number;
    DialerDialog dialog(owner, suite);
    if (!dialog.Run(dialled, name))
        return nullptr;
    return Dialer::MakeCall(dialled, name);
}

bool EmailContact(XUIWindow* owner, SuitePrefs& suite, XString const& to, XString& result)
{
    // Cleared before the dialog runs, so a cancel cannot return text left from an earlier send.
    result = "";
    XString address = to;
    XString subject;
    XString body;
    EmailDialog dialog(owner, suite);
    if (!dialog.Run(address, subject, body))
        return false;
    return Mailer::Send(suite.m_emailAccount, address, "", subject, body, "", result);
}

void ShowAbout(ViewerApp& app, PageLoadSummary const& stats)
{
    RunAboutDialog(app, AboutDialog::kAboutMode, "", stats);
}

void ShowContactUs(ViewerApp& app, XString const& vendorId)
{
    RunAboutDialog(app, AboutDialog::kContactMode, vendorId, PageLoadSummary());
}

PageLoadSummary SummarizePageLoads(ViewerApp const& app)
{
    PageLoadStats const& stats = app.PageLoads();
    PageLoadSummary summary;
    summary.loads = int32_t(stats.LoadCount());
    summary.totalMilliseconds = stats.TotalMilliseconds();
    // The ring holds a limited number of entries while the count covers all loads. With 3 loads in
    // a larger ring, 3 entries are read; once the count exceeds kRingSize, kRingSize entries are.
    uint32_t const kept = stats.LoadCount() < uint32_t(PageLoadStats::kRingSize) ? stats.LoadCount()
                                                                                 : uint32_t(PageLoadStats::kRingSize);
    for (uint32_t n = 0; n < kept; ++n) {
        PageLoadStats::Entry const& entry = stats.RingIndex(int32_t(n));
        PageLoadSummary::Load load;
        load.chapter = entry.chapter;
        load.page = entry.hasPage ? entry.page : XString();
        // A negative duration becomes 0; cast directly to unsigned, -5 would turn into 4294967291.
        load.milliseconds = uint32_t(entry.milliseconds < 0 ? 0 : entry.milliseconds);
        summary.newestFirst.push_back(load);
    }
    return summary;
}

bool InstallDeviceCommands()
{
    // The chain stops at the first failure, and the templates after it are not added. The commands
    // are put into their slots regardless, so the caller learns of the failure from the return
    // value alone.
    bool const added = AddButtonSetupDialogResources() && AddDialerDialogResources() && AddEmailDialogResources() &&
                       AddAboutDialogResources() && AddScannerSetupDialogResources();
    SetDeviceCommand(kButtonSetupSlot, ShowButtonSetup);
    SetDeviceCommand(kDialerSetupSlot, ShowDialerSetup);
    SetDeviceCommand(kScannerSetupSlot, ShowScannerSetup);
    SetDeviceCommand(kContactUsSlot, ShowContactUsOfSchool);
    SetDeviceCommand(kAboutSlot, ShowAboutWithLoads);
    SetLinkCommand(kDialLinkSlot, DialLink);
    SetLinkCommand(kEmailLinkSlot, EmailLink);
    return added;
}
