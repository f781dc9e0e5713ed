// Menu bar 102, the commands it posts to the application object, the help
// viewer, the hardware keys of the record bindings and the scans.

#include "viewercommands.h"

#include <string>

#include "alert.h"
#include "chapterview.h"
#include "loginstate.h"
#include "prefsdialog.h"
#include "qvdbschooldatabase.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "recordlist.h"
#include "acgscanner.h"
#include "grabbascanner.h"
#include "scanner.h"
#include "serialioscanner.h"
#include "systemsound.h"
#include "viewerapp.h"
#include "wcefiles.h"
#include "wceprocess.h"
#include "wceshell.h"
#include "xappinfo.h"
#include "xstring.h"
#include "xsystem.h"
#include "xuikeyevent.h"
#include "xuri.h"

namespace {

// The virtual key whose release every scan announces.
constexpr BYTE kScanKey = 252;

// The scanned-ID lookup: the sort it puts the person lists in, the title
// rows above a person list's first record, and the sounds of a hit and a
// miss.
char const kIDNumberSort[] = "ID Number";
constexpr int32_t kPersonListTitleRows = 1;
constexpr int kAsteriskSound = 0;
constexpr int kExclamationSound = 1;

// Sorts list by ID number, ascending, brings it up to date and finds the
// first person whose ID number is code; the row, or -1.
int32_t FindIDNumber(RecordList& list, QVDBMainPerson& key, XString const& code)
{
    key.PutString(QVDBMainPerson::kIDNumber, code.Get());
    list.Sorting().SetField(kIDNumberSort);
    list.Sorting().SetDescending(false);
    list.Update(nullptr);
    bool found = false;
    int32_t const row = list.FindFirst(key, found, QVDBMainPerson::CompareIDNumberOnly);
    return found ? row : -1;
}

// Installed by the program; plain pointers, so nothing runs before main.
DeviceCommand g_deviceCommands[kDeviceCommandSlotCount];

LinkCommand g_linkCommands[kLinkCommandSlotCount];

// The link kinds of the two slots: a phone number, an e-mail address.
constexpr int32_t kPhoneLinkKind = 1;
constexpr int32_t kEmailLinkKind = 2;

// The menu commands that run an installed device command.
struct DeviceCommandRow {
    UINT command;
    int32_t slot;
};
DeviceCommandRow const kDeviceCommandRows[] = {
    {kCommandButtonSetup, kButtonSetupSlot}, {kCommandDialerSetup, kDialerSetupSlot},
    {kCommandScannerSetup, kScannerSetupSlot}, {kCommandContactUs, kContactUsSlot},
    {kCommandAbout, kAboutSlot},
};

std::u16string Wide(XString const& text)
{
    // Code page 1252: one UTF-16 unit per byte.
    std::u16string wide(text.Length() + 1, u'\0');
    XStrToWChar(&wide[0], text.Get(), uint32_t(wide.size()));
    wide.resize(text.Length());
    return wide;
}

}  // namespace

void SetDeviceCommand(int32_t slot, DeviceCommand command)
{
    if (slot >= 0 && slot < kDeviceCommandSlotCount)
        g_deviceCommands[slot] = command;
}

void SetLinkCommand(int32_t slot, LinkCommand command)
{
    if (slot >= 0 && slot < kLinkCommandSlotCount)
        g_linkCommands[slot] = command;
}

bool RunLinkCommand(ViewerApp& app, int32_t linkKind, XString const& text, XString const& name)
{
    int32_t const slot =
        linkKind == kPhoneLinkKind ? kDialLinkSlot : linkKind == kEmailLinkKind ? kEmailLinkSlot : -1;
    if (slot < 0 || g_linkCommands[slot] == nullptr)
        return false;
    g_linkCommands[slot](app, text, name);
    return true;
}

void AddViewerMenuBar()
{
    WCEMenuItem const separator{0, nullptr};
    WCEAddMenuBar({UINT(ViewerApp::kMenuBarId),
                   {{0,
                     u"Edit",
                     0,
                     {{kCommandSearch, u"Search..."},
                      {kCommandNameGame, u"Name Game..."},
                      separator,
                      {kCommandOpen, u"Open..."},
                      separator,
                      {kCommandPreferences, u"Preferences..."},
                      {kCommandButtonSetup, u"Button Setup..."},
                      {kCommandDialerSetup, u"Dialer Setup..."},
                      {kCommandScannerSetup, u"Scanner Setup..."}}},
                    {0,
                     u"Help",
                     0,
                     {{kCommandHelp, u"Help..."},
                      {kCommandOverview, u"Overview..."},
                      separator,
                      {kCommandContactUs, u"Contact Us..."},
                      {kCommandAbout, u"About..."}}}}});
}

void ShowHelp(DialogWindow&, XString const& topic)
{
    XString file("\\Windows\\");
    file += XAppInfo::s_shortName;
    file += ".htm";
    std::u16string const path = Wide(file);
    if (GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        Alert(ViewerApp::Instance()).ShowText("Help is not installed on this device.", Alert::kInformation);
        return;
    }
    std::u16string commandLine = path;
    if (topic.Length() != 0)
        commandLine += u"#" + Wide(topic);
    PROCESS_INFORMATION process{};
    CreateProcess(XSystem::IsSmartphone() ? u"iexplore.exe" : u"peghelp.exe", commandLine.c_str(), nullptr, nullptr,
                  FALSE, 0, nullptr, nullptr, nullptr, &process);
}

// --- The application object's commands ---

DialogWindow& ViewerApp::CommandOwner()
{
    DialogWindow* view = CurrentView();
    return view != nullptr ? *view : *this;
}

bool ViewerApp::OnMenuCommand(UINT command)
{
    for (DeviceCommandRow const& row : kDeviceCommandRows) {
        if (row.command == command) {
            if (g_deviceCommands[row.slot] != nullptr)
                g_deviceCommands[row.slot](*this);
            return true;
        }
    }
    switch (command) {
    case kCommandSearch:
        OpenModuleStart(kViewerModule, "Search");
        return true;
    case kCommandNameGame:
        OpenModuleStart(kGameModule, "Statistics");
        return true;
    case kCommandOpen:
        Lock();
        return true;
    case kCommandPreferences:
        ShowPreferences();
        return true;
    case kCommandHelp: {
        DialogWindow& owner = CommandOwner();
        ShowHelp(owner, owner.HelpTopic().Length() != 0 ? owner.HelpTopic() : HelpTopic());
        return true;
    }
    case kCommandOverview:
        ShowHelp(CommandOwner(), XString("Overview"));
        return true;
    default:
        return false;
    }
}

void ViewerApp::ShowPreferences()
{
    PrefsDialog dialog(&CommandOwner(), m_suitePrefs, m_viewerPrefs);
    dialog.DoModal();
    SaveQuietly(m_viewerPrefs);
    SaveQuietly(m_suitePrefs);
    // The page is shown again with the new settings; logged out, the Open
    // screen stays as it is (the user's choice of card kept).
    if (m_cardDB != nullptr && m_suitePrefs.HasCurrentURI()) {
        XURI address;
        m_suitePrefs.ReadCurrentURI(address);
        Navigate(address);
    }
}

void ViewerApp::OpenModuleStart(int32_t module, char const* chapter)
{
    // Navigation makes the address's module the current one.
    XURI address;
    address.scheme = "xui1";
    address.host = Module(module).name;
    address.SetSegment(0, chapter);
    // Logged out, the login goes there; the Open screen stays as it is.
    if (m_cardDB == nullptr) {
        m_suitePrefs.PushURI(address);
        return;
    }
    GoTo(address);
}

void ViewerApp::ApplyRecordKeys()
{
    uint32_t const mask = XUIKeyEvent::AppKeyBit(m_viewerPrefs.m_recordKeys[ViewerPrefs::kPrevRecord].m_binding) |
                          XUIKeyEvent::AppKeyBit(m_viewerPrefs.m_recordKeys[ViewerPrefs::kNextRecord].m_binding);
    SetHardwareKeys(mask);
}

// --- Scans ---

void ViewerApp::FillScannerTable()
{
    SetScanner(Scanner::kACG, new ACGScanner());
    SetScanner(Scanner::kGrabba, new GrabbaScanner());
    SetScanner(Scanner::kSerialIO, new SerialIOScanner());
}

bool ViewerApp::OnScannerMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer)
{
    if (message == WM_COPYDATA) {
        auto* serialIO = dynamic_cast<SerialIOScanner*>(GetScanner(Scanner::kSerialIO));
        if (serialIO == nullptr || m_cardDB == nullptr || CurrentChapterView() == nullptr)
            return false;
        if (!serialIO->OnCopyData(reinterpret_cast<HWND>(wParam), reinterpret_cast<COPYDATASTRUCT const*>(lParam)))
            return false;
        answer = TRUE;
        return true;
    }
    if (message == WM_TIMER) {
        auto* acg = dynamic_cast<ACGScanner*>(GetScanner(Scanner::kACG));
        ScannerPrefs const& prefs = m_suitePrefs.m_scanners[SuitePrefs::kACG];
        answer = 0;
        return acg != nullptr &&
               acg->OnTimer(UINT_PTR(wParam), lParam, uint32_t(prefs.m_offset.m_value), uint32_t(prefs.m_length.m_value));
    }
    return false;
}

void ViewerApp::OnScan(ScanMessage const& scan)
{
    keybd_event(kScanKey, 0, KEYEVENTF_KEYUP, 0);
    if (scan.status == 0)
        LookupScannedID(XString(scan.text != nullptr ? scan.text : ""));
}

bool ViewerApp::LookupStaffID(XString const& code)
{
    auto* list = dynamic_cast<RecordList*>(SchoolData(kStaffList));
    if (list == nullptr || m_schoolDB == nullptr)
        return false;
    QVDBStaff key(m_schoolDB);
    SortSpec const remembered(list->Sorting());
    int32_t const row = FindIDNumber(*list, key, code);
    if (row < 0) {
        list->Sorting() = remembered;
        list->Update(nullptr);
        return false;
    }
    GoToPerson(*list, "Staff", row);
    return true;
}

bool ViewerApp::LookupScannedID(XString const& code)
{
    // The scanners stay connected across a lock: a code read while no
    // school is open (the Open screen is shown) is dropped, no list touched.
    if (m_cardDB == nullptr || m_schoolDB == nullptr || m_openScreenShown || code.Length() == 0)
        return false;
    ChapterView* const view = CurrentChapterView();
    bool staffFirst = false;
    if (view != nullptr) {
        char const* page = view->PageName();
        staffFirst = view->ChapterName().CompareCI("Staff") == 0 ||
                     (view->ChapterName().CompareCI("Search") == 0 && page != nullptr && XString(page) == "Staff");
    }
    if (staffFirst && LookupStaffID(code))
        return true;
    auto* students = dynamic_cast<RecordList*>(SchoolData(kStudentList));
    if (students != nullptr) {
        QVDBStudent key(m_schoolDB);
        int32_t const row = FindIDNumber(*students, key, code);
        if (row >= 0) {
            GoToPerson(*students, "Students", row);
            return true;
        }
    }
    if (!staffFirst && LookupStaffID(code))
        return true;
    if (view == nullptr)
        return false;
    // Nobody carries the code: the Search chapter says so.
    XURI address;
    view->SaveState(address, ChapterView::kFullState);
    address.host = Module(kViewerModule).name;
    SetViewPath(address, "Search", "Default", "Students");
    address.SetString("RecordSort", students != nullptr ? students->Sorting().Field() : XString(kIDNumberSort));
    address.SetBool("RecordSortDescending", false);
    XString notice;
    notice.PrintF(1024, "%s contains no students or staff with id %s.", XAppInfo::s_name.Get(), code.Get());
    address.SetString("NotifyMsg", notice);
    PlaySystemSound(kExclamationSound);
    GoTo(address);
    return false;
}

void ViewerApp::GoToPerson(RecordList& list, char const* chapter, int32_t row)
{
    XURI address;
    if (ChapterView* view = CurrentChapterView()) {
        view->SaveState(address, ChapterView::kBaseState);
    } else {
        BaseAddress(address);
        address.SetString("School", m_suitePrefs.m_school);
    }
    // The person chapters are the viewer's, also when a scan arrives during
    // the name game.
    address.host = Module(kViewerModule).name;
    address.ClearSegments();
    address.SetSegment(0, chapter);
    address.SetString("RecordSort", list.Sorting().Field());
    address.SetBool("RecordSortDescending", false);
    address.SetInt("RecordRow", row + kPersonListTitleRows);
    address.SetInt("RecordCol", 0);
    PlaySystemSound(kAsteriskSound);
    GoTo(address);
}
