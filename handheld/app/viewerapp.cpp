// The application object: construction, command line, the idle lock,
// locking and login, card events and the main window's messages.

#include "viewerapp.h"

#include <initializer_list>

#include "alert.h"
#include "chapterview.h"
#include "openscreen.h"
#include "packedreader.h"
#include "qvcdbdatabase.h"
#include "qvdeviceinfo.h"
#include "scanner.h"
#include "schoollist.h"
#include "viewerappinfo.h"
#include "wcedatepicker.h"
#include "wcekernel.h"
#include "xappinfo.h"
#include "xcommandline.h"
#include "xexception.h"
#include "xrijndaelengine.h"
#include "xuimetrics.h"
#include "xuinotices.h"
#include "xuri.h"

namespace {

// Carries the viewer from start to exit: construction loads the preferences and the engine, Init
// reads the command line and opens the main window, and the session then alternates between locked
// and logged in. The idle deadline, a maximized window and a paint without a database all lead to
// Lock, which drops the view, closes the databases and shows the Open screen. OnLoggedIn reverses
// this by taking over the database, loading the schools and arming the idle lock. Card events and
// scans arrive as messages through OnCommand and WindowProc.
constexpr WPARAM kSizeMinimized = 1;
constexpr WPARAM kSizeMaximized = 2;

ViewerApp* g_app = nullptr;

}  // namespace

void SaveQuietly(RegistryPrefs& prefs) noexcept
{
    // The catch-all also keeps the noexcept promise; an exception leaving this function would
    // terminate the program.
    try {
        prefs.LoadSave(true);
    } catch (...) {
    }
}

void ViewerImageLists::Load()
{
    // The ids of a list fill consecutive images from the start of its array, so medical[0] is 225
    // and medical[1] is 223. A list must not hold more ids than its array has images, because the
    // loop checks no bound.
    struct List {
        XUIImage* images;
        std::initializer_list<int32_t> ids;
    } const lists[] = {
        {medical, {225, 223, 224}},
        {markers, {215, 216, 217, 218}},
        {conduct, {226, 231, 227, 230, 228, 229}},
        {note, {221, 222, 220}},
        {defaults, {219, 232, 227}},
        {game, {201, 202}},
    };
    for (List const& list : lists) {
        XUIImage* image = list.images;
        for (int32_t id : list.ids)
            (image++)->Load(id, 0, 0);
    }
}

// The image-button sets are sized by the layout metrics, which the
// AppWindow base has set up by then.
ViewerApp::ViewerApp()
    : AppWindow(kMenuBarId),
      m_resetImages(563, 565, 564, 0, XUIImageButtonWidth, XUIImageButtonHeight),
      m_backImages(191, 193, 192, 190, XUIImageButtonWidth, XUIImageButtonHeight),
      m_forwardImages(195, 197, 196, 194, XUIImageButtonWidth, XUIImageButtonHeight),
      m_homeImages(209, 210, 211, 212, XUIImageButtonWidth, XUIImageButtonHeight),
      m_viewerModuleImages(233, 234, 235, 0, XUIImageButtonWidth, XUIImageButtonHeight),
      m_gameModuleImages{{203, 205, 204, 0, XUIImageButtonWidth, XUIImageButtonHeight},
                         {203, 205, 204, 0, XUIImageButtonWidth, XUIImageButtonHeight}}
{
    // Set first, so that Instance() already answers during the rest of the construction.
    g_app = this;
    ViewerAppInfo::Initialize();
    m_suitePrefs.LoadSave(false);
    m_engine = new XRijndaelEngine();
    m_images.Load();
    m_viewerPrefs.LoadSave(false);
    ApplyRecordKeys();
    FillScannerTable();
}

ViewerApp::~ViewerApp()
{
    // The current and the retired views go before the databases, and the engine is deleted only
    // after the databases are closed.
    SetPage(nullptr, true);
    DeleteRetiredViews();
    SaveQuietly(m_suitePrefs);
    SaveQuietly(m_viewerPrefs);
    CloseDatabases();
    // The application owns its scanners; putting null into a slot gives up the one held there.
    for (int32_t index = 0; index < SuitePrefs::kScannerCount; ++index)
        SetScanner(index, nullptr);
    delete m_engine;
    m_engine = nullptr;
    PackedReader::Stop();
    if (g_app == this)
        g_app = nullptr;
}

ViewerApp* ViewerApp::Instance()
{
    return g_app;
}

// --- Start ---

bool ViewerApp::Init(HINSTANCE instance, int showCommand, WCHAR const* commandLine)
{
    XString text;
    text.WCharToWin(commandLine);
    ParseCommandLine(text);
    // Registers the date and time picker classes, which must exist before a window of such a class
    // can be created.
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
    InitCommonControlsEx(&controls);
    return CreateMainWindow(instance, showCommand, MainWindowProc, kIconId);
}

void ViewerApp::ParseCommandLine(XString const& commandLine)
{
    XCommandLine const line(commandLine);
    // Thrown with code 0, the exception leaves Init for the handlers in QuorvelWinMain, which turn
    // code 0 into exit code -1.
    if (line.HasParam("d") && line.ParamValue("d", "").CompareCI(XString("crash")) == 0)
        throw XException("Simulated crash.", 0);
    m_quitOnLock = line.HasParam("x");
    m_autoPassword = line.ParamValue("p", "");
    m_cardChoice = line.ParamValue("c", "");
    m_startModule = line.ParamValue("a", "");
    if (m_startModule.Length() != 0) {
        if (ModuleInfo const* module = FindModule(m_startModule.Get())) {
            m_moduleNth = ModuleNth(module);
            // The page shown moves to the module's start, keeping its school.
            if (m_suitePrefs.HasCurrentURI()) {
                XURI address;
                m_suitePrefs.ReadCurrentURI(address);
                // An entry already in this module stays as it is. Otherwise a new entry is pushed
                // with the module as host, no path segments and the old query.
                if (!(address.host == module->name)) {
                    BaseAddress(address);
                    address.ClearSegments();
                    m_suitePrefs.PushURI(address);
                }
            }
        }
    } else {
        m_startAddress = line.ParamValue("u", "");
        if (m_startAddress.Length() != 0)
            m_suitePrefs.PushURI(XURI(m_startAddress.Get()));
        if (m_startAddress.Length() != 0 && m_autoPassword.Length() == 0) {
            Alert(this).ShowText("Password must be set with -p when using command line URI.", Alert::kError);
            QuitApplication();
        }
    }
}

// --- The idle lock ---

bool ViewerApp::OnIdle(bool idle)
{
    // Ticks wrap every 49.7 days: they are compared by their difference,
    // and a disarmed lock is a flag of its own, not a far deadline.
    uint32_t const now = GetTickCount();
    // With a deadline of 0x10 just past the wrap and now at 0xFFFFFFF0, the signed difference is
    // -32, so the lock waits; at 0x11 it is 1 and the program locks. This holds for timeouts below
    // 2^31 milliseconds, about 24.8 days.
    if (m_idleArmed && int32_t(now - m_idleDeadline) > 0) {
        Lock();
        return true;
    }
    if (!idle && m_idleArmed)
        ArmIdleLock(true);
    return false;
}

void ViewerApp::ArmIdleLock(bool on)
{
    m_idleArmed = on;
    m_idleDeadline = on ? GetTickCount() + uint32_t(m_suitePrefs.TimeoutMilliseconds()) : uint32_t(kDisarmed);
}

// --- Logged in and out ---

void ViewerApp::Lock()
{
    // Tested before the databases are closed, because m_cardDB is null afterwards.
    if (m_cardDB != nullptr && !ViewerAppInfo::CardVolume().Exists())
        XUISetCardGone(true);
    // Paints without a database call Lock again and again; this return keeps them from rebuilding
    // an Open screen that is already up.
    if (m_openScreenShown)
        return;
    ArmIdleLock(false);
    SetPage(nullptr, true);
    CloseDatabases();
    ConnectScanner(Scanner::kGrabba, this);
    // With no database open, navigation shows the Open screen.
    ShowCurrentAddress();
    if (m_quitOnLock)
        QuitApplication();
}

void ViewerApp::OnLoggedIn(QVCDBDatabase* database, XString const& password)
{
    m_password = password;
    // From here on the application owns the database, and CloseDatabases deletes it.
    m_cardDB = database;
    m_currentSchoolRow = -1;
    // This also clears m_openScreenShown, without which a later Lock would return early.
    SetPage(nullptr, true);
    LoadSchools();
    ConnectScanner(Scanner::kACG, this);
    ConnectScanner(Scanner::kSerialIO, this);
    ArmIdleLock(true);
}

void ViewerApp::CloseDatabases()
{
    // Goes from the school's data through the school list to the card database that the list
    // reads. The pointers are set to null so that a Lock followed by the destructor deletes
    // nothing twice.
    FreeSchoolData();
    delete m_schoolList;
    m_schoolList = nullptr;
    m_currentSchoolRow = -1;
    delete m_cardDB;
    m_cardDB = nullptr;
    PackedReader::Stop();
}

void ViewerApp::SaveAndClose()
{
    SetPage(nullptr, true);
    if (m_cardDB != nullptr)
        SaveQuietly(m_viewerPrefs);
    SaveQuietly(m_suitePrefs);
}

OpenScreen* ViewerApp::CurrentOpenScreen() const
{
    return dynamic_cast<OpenScreen*>(CurrentView());
}

void ViewerApp::ShowOpenScreen()
{
    // The password of -p serves the Open screen's first appearance only.
    auto* screen = new OpenScreen(this);
    SetPage(screen, true);
    if (m_autoPassword.Length() != 0) {
        // The member is emptied before Open runs, so even an Open that throws leaves no password
        // for the next Open screen.
        XString const password = m_autoPassword;
        m_autoPassword = "";
        screen->Open(password);
    }
}

void ViewerApp::SetPage(DialogWindow* view, bool deleteOld)
{
    // The base class switches views first, so a chapter is already the current view when it is
    // restored.
    AppWindow::SetPage(view, deleteOld);
    m_openScreenShown = dynamic_cast<OpenScreen*>(view) != nullptr;
    if (auto* chapter = dynamic_cast<ChapterView*>(view))
        RestoreNewView(*chapter);
}

bool ViewerApp::OnClose()
{
    SetPage(nullptr, true);
    return true;
}

// --- Cards ---

void ViewerApp::OnCardEvent(UINT kind)
{
    if (kind == kVolumeArrived && m_openScreenShown)
        if (OpenScreen* screen = CurrentOpenScreen())
            screen->RefreshDatabases();
    // The kind of event is not tested: any volume event that finds the database open and its card
    // missing ends the program. The flag stops a second warning when another card event arrives
    // while the alert is up.
    if (m_cardDB != nullptr && !ViewerAppInfo::CardVolume().Exists() && !m_cardWarningShown) {
        m_cardWarningShown = true;
        XString text(XAppInfo::s_name);
        text += " can only operate with the card inserted.  ";
        text += XAppInfo::s_name;
        text += " will now quit.";
        Alert(this).Show(text, Alert::kError);
        m_cardWarningShown = false;
        XUISetCardGone(true);
        QuitApplication();
        return;
    }
    // Without an open database there is nothing to warn about, so removing a volume at the Open
    // screen quits silently.
    if (kind == kVolumeRemoved && m_cardDB == nullptr && m_openScreenShown)
        QuitApplication();
}

bool ViewerApp::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kVolumeArrived || message == kVolumeRemoved) {
        OnCardEvent(message);
        return true;
    }
    if (message == XUIM_SCAN) {
        if (ScanMessage const* scan = ScanMessageData(wParam, lParam))
            OnScan(*scan);
        // Runs even when the message held no scan, and after OnScan, which therefore must not keep
        // a reference to the data.
        ScanFreeMessageData(message, wParam, lParam);
        return true;
    }
    if (message == WM_COMMAND && OnMenuCommand(LOWORD(wParam)))
        return true;
    return AppWindow::OnCommand(message, wParam, lParam);
}

// --- The main window ---

LRESULT ViewerApp::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT scanAnswer = 0;
    // The scanners see a message before anything else does; one they use goes no further.
    if (OnScannerMessage(message, wParam, lParam, scanAnswer))
        return scanAnswer;
    switch (message) {
    case WM_SIZE:
        // Minimizing saves and quits, and the base class does not see the message.
        if (wParam == kSizeMinimized) {
            SaveAndClose();
            QuitApplication();
            return 0;
        }
        if (wParam == kSizeMaximized)
            Lock();
        break;
    case WM_PAINT:
        // Marks the window as painted; otherwise Windows would keep sending WM_PAINT.
        ValidateRect(Handle(), nullptr);
        // After the start no database is open, so the first paint is what brings up the Open
        // screen.
        if (m_cardDB == nullptr)
            Lock();
        break;
    default:
        break;
    }
    return AppWindow::WindowProc(message, wParam, lParam);
}

void RecordErrorOnCard(XException const& error)
{
    // QuorvelWinMain calls this inside a catch handler, where an escaping exception would skip the
    // alert and the deletion of the application object.
    try {
        XVolume const& volume = ViewerAppInfo::CardVolume();
        if (!volume.Exists())
            return;
        XFileSpec file = volume.Spec();
        file.AppendFolder("Palm");
        file.FileName("DeviceInfo.xml");
        QVDeviceInfo::RecordError(file, error);
    } catch (...) {
        // A read-only or full card keeps its file as it was.
    }
}
