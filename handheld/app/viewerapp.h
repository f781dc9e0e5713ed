#pragma once
// ViewerApp: the viewer's one application object, which is also its main
// window. It owns the preferences, the encryption engine and, while the
// user is logged in, the open card database. It locks the program after
// "Timeout Seconds" without a message (the idle lock), shows the Open
// screen whenever no database is open, and reacts to the storage card
// coming and going. Reached program-wide through Instance().

#include <cstdint>

#include "appwindow.h"
#include "imagebutton.h"
#include "loginstate.h"
#include "navigation.h"
#include "suiteprefs.h"
#include "viewerprefs.h"
#include "xdbtable.h"
#include "xstring.h"

class ChapterView;
class OpenScreen;
class QVDBSchool;
class RecordList;
class QVDBSchoolDatabase;
class Scanner;
class SchoolList;
class XUIDataSource;
class XUIWindow;
class QVCDBDatabase;
class RegistryPrefs;
struct ScanMessage;
class XException;
class XRijndaelEngine;
class XURI;

// The pictures the record views draw, loaded once at construction.
struct ViewerImageLists {
    XUIImage medical[3];   // 225, 223, 224
    XUIImage markers[4];   // 215 .. 218
    XUIImage conduct[6];   // 226, 231, 227, 230, 228, 229 (in pairs)
    XUIImage note[3];      // 221, 222, 220
    XUIImage defaults[3];  // 219, 232, 227
    XUIImage game[2];      // 201, 202

    void Load();
};

class ViewerApp : public AppWindow {
public:
    enum : int32_t { kMenuBarId = 102, kIconId = 101 };
    // The idle deadline's value while the lock is disarmed.
    enum : uint32_t { kDisarmed = 0xFFFFFFFF };

    ViewerApp();
    ~ViewerApp() override;
    ViewerApp(ViewerApp const&) = delete;
    ViewerApp& operator=(ViewerApp const&) = delete;

    // Parses the command line and creates the main window; false ends the
    // program at once (another instance runs, or no window).
    bool Init(HINSTANCE instance, int showCommand, WCHAR const* commandLine);
    // -d "crash" throws; -x, -p, -c, -a and -u are kept (-u only without
    // -a, and only with -p: else an alert and the quit message).
    void ParseCommandLine(XString const& commandLine);

    // Locks when the idle deadline has passed (true); otherwise a message
    // (idle false) restarts an armed lock's period.
    bool OnIdle(bool idle) override;
    void ArmIdleLock(bool on);
    bool IdleLockArmed() const { return m_idleArmed; }
    uint32_t IdleDeadline() const { return m_idleArmed ? m_idleDeadline : uint32_t(kDisarmed); }

    // Closes the databases and shows the Open screen (nothing while it is
    // shown); with -x, then quits.
    void Lock();
    // After a good password: keeps the database and the password, makes no
    // view current and arms the idle lock.
    void OnLoggedIn(QVCDBDatabase* database, XString const& password);
    void CloseDatabases();

    // --- The open school ---
    // A new school list over the card's schools, then the current address.
    void LoadSchools();
    // The school named (without regard to case when it is open already;
    // else exactly, the first school when none matches) becomes current
    // with its data; answers its row (-1 for a card without schools).
    int32_t SelectSchool(XString const& name);
    // The lookups, the lists of the list maker and, with enough photos for
    // the name game, STUD and STUD_PHOT held open; else the game notice.
    void OpenSchoolData(QVDBSchool const& school);
    void FreeSchoolData();
    // The record of the current school, null without one; the caller
    // deletes it.
    QVDBSchool* GetCurrentSchool() const;
    // Connects or disconnects scanner index by its preference; the text to
    // show. An empty slot shows the preference's text only.
    char const* ConnectScanner(int32_t index, XUIWindow* owner);
    // The application owns the scanners set here.
    void SetScanner(int32_t index, Scanner* scanner);
    Scanner* GetScanner(int32_t index) const;
    SchoolList* Schools() const { return m_schoolList; }
    QVDBSchoolDatabase* SchoolDB() const { return m_schoolDB; }
    // "Terms", "Days", "Periods", "Bell Schedules", "Tumbles", "Time
    // Frames", "Bins", "Attendance Codes", "Attendance Reasons", "Accounts"
    // (LookupKind).
    enum : int32_t { kLookupCount = kLookupKindCount };
    XUIDataSource* Lookup(int32_t n) const { return n >= 0 && n < kLookupCount ? m_lookups[n] : nullptr; }
    XUIDataSource* SchoolData(int32_t kind) const;
    bool SchoolTablesHeld() const { return m_schoolTablesHeld; }
    // The calendar context's current calendar; null without a context or
    // calendar.
    QVDBCalendar const* CurrentCalendar() const;
    // The current calendar has a date and time schedule and a range of 1 to
    // 499 days; false without a context or calendar.
    bool HasUsableCalendar() const;
    // 32795 (a volume arrived) and 32796 (one was removed).
    void OnCardEvent(UINT kind);
    // No view current; the viewer preferences saved while a database is
    // open, then the suite preferences.
    void SaveAndClose();

    // A new chapter view is restored from the history's current entry and
    // its load recorded.
    void SetPage(DialogWindow* view, bool deleteOld) override;

    // --- Navigation ---
    // Scheme "xui1", no user or password, the current module as host; the
    // path and the query stay.
    void BaseAddress(XURI& address) const;
    // Saves the page left into the current entry, pushes address, shows it.
    void GoTo(XURI const& address);
    // Shows address: another chapter gets a new view, the same chapter
    // restores itself; with no database open, the Open screen.
    void Navigate(XURI const& address);
    // Re-show the previous or next entry (the current one at either end)
    // with the focus "Prev" or "Next"; the page left is not saved.
    void GoBack();
    void GoForward();
    bool CanGoBack() const { return m_suitePrefs.CanGoBack(); }
    bool CanGoForward() const { return m_suitePrefs.CanGoForward(); }
    ChapterView* CreateView(char const* chapter);
    ChapterView* CurrentChapterView() const;
    ModuleInfo const& CurrentModule() const;
    PageLoadStats const& PageLoads() const { return m_pageStats; }
    bool OnClose() override;
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Menu bar 102's commands (false: not one of them), the Preferences
    // dialog, the hardware keys of the record bindings, and the scans
    // (viewercommands.cpp).
    bool OnMenuCommand(UINT command);
    void ShowPreferences();
    // "Search..." and "Name Game...": the module's start chapter, with that
    // module current.
    void OpenModuleStart(int32_t module, char const* chapter);
    void ApplyRecordKeys();
    // Announces the scan by a release of key 252, then looks a read code up.
    void OnScan(ScanMessage const& scan);
    // The code as an ID number: the staff member (first when the Staff
    // chapter or the Search chapter's Staff page is shown) or student who
    // carries it is shown in that chapter; otherwise the Search chapter
    // says nobody does. True when someone was found.
    bool LookupScannedID(XString const& code);
    bool LookupStaffID(XString const& code);
    // The three front ends, ACG, Grabba and SerialIO, into their slots.
    void FillScannerTable();
    // WM_TIMER to the ACG front end; WM_COPYDATA, while a school's page is
    // shown, to the SerialIO one. True when one used the message (answer
    // then holds the window procedure's result).
    bool OnScannerMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer);

    static ViewerApp* Instance();

    bool OpenScreenShown() const { return m_openScreenShown; }
    bool ReloadAll() const { return m_reloadAll; }
    void SetReloadAll(bool on) { m_reloadAll = on; }
    XRijndaelEngine* Engine() const { return m_engine; }
    int32_t CurrentSchoolRow() const { return m_currentSchoolRow; }
    XString const& Password() const { return m_password; }
    bool QuitOnLock() const { return m_quitOnLock; }
    XString const& CardChoice() const { return m_cardChoice; }
    XString const& StartModule() const { return m_startModule; }
    XString const& StartAddress() const { return m_startAddress; }
    bool HasAutoPassword() const { return m_autoPassword.Length() != 0; }
    char const* GameNotice() const { return m_gameNotice; }
    SuitePrefs& Suite() { return m_suitePrefs; }
    ViewerPrefs& Viewer() { return m_viewerPrefs; }
    QVCDBDatabase* CardDB() const { return m_cardDB; }
    // The image-button sets: reset, back, forward, Home view home, viewer
    // module, the two name-game modules.
    ButtonImages const& ResetImages() const { return m_resetImages; }
    ButtonImages const& BackImages() const { return m_backImages; }
    ButtonImages const& ForwardImages() const { return m_forwardImages; }
    ButtonImages const& HomeImages() const { return m_homeImages; }
    ButtonImages const& ViewerModuleImages() const { return m_viewerModuleImages; }
    ButtonImages const& GameModuleImages(int32_t n) const { return m_gameModuleImages[n != 0 ? 1 : 0]; }
    ViewerImageLists const& Images() const { return m_images; }
    // The current view when it is the Open screen, else null.
    OpenScreen* CurrentOpenScreen() const;

protected:
    // The history's current entry, or the module's base address pushed
    // when the history is empty, navigated to.
    void ShowCurrentAddress();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Revisit(bool moved, char const* focus);
    void ShowOpenScreen();
    void RestoreNewView(ChapterView& view);

    void ReleaseSchoolTables();
    // Goes to the person at row of list in chapter, the list's sort in the
    // address.
    void GoToPerson(RecordList& list, char const* chapter, int32_t row);
    // The owner of the dialogs the commands open: the current view, else
    // the application object.
    DialogWindow& CommandOwner();

    bool m_openScreenShown = false;
    SchoolList* m_schoolList = nullptr;
    QVDBSchoolDatabase* m_schoolDB = nullptr;
    XUIDataSource* m_lookups[kLookupCount] = {};
    XUIDataSource* m_schoolData[kSchoolListKindCount] = {};
    Scanner* m_scannerSlots[SuitePrefs::kScannerCount] = {};
    bool m_schoolTablesHeld = false;
    XDBTableSafeOpenInfo m_studentsOpen{};
    XDBTableSafeOpenInfo m_photosOpen{};
    int32_t m_moduleNth = kViewerModule;
    uint32_t m_loadStart = 0;
    PageLoadStats m_pageStats;
    bool m_reloadAll = true;
    XRijndaelEngine* m_engine = nullptr;
    int32_t m_currentSchoolRow = -1;
    XString m_password;
    bool m_quitOnLock = false;
    XString m_autoPassword;  // serves the first Open only; never stored
    XString m_cardChoice;
    XString m_startModule;   // -a
    XString m_startAddress;  // -u
    bool m_cardWarningShown = false;
    bool m_idleArmed = false;
    uint32_t m_idleDeadline = kDisarmed;
    char const* m_gameNotice = nullptr;
    SuitePrefs m_suitePrefs;
    ViewerPrefs m_viewerPrefs;
    QVCDBDatabase* m_cardDB = nullptr;
    ButtonImages m_resetImages;
    ButtonImages m_backImages;
    ButtonImages m_forwardImages;
    ButtonImages m_homeImages;
    ButtonImages m_viewerModuleImages;
    ButtonImages m_gameModuleImages[2];
    ViewerImageLists m_images;
};

// Writes the exception into DeviceInfo.xml in the folder "Palm" of the card
// volume last chosen, when that volume is present. Never throws.
void RecordErrorOnCard(XException const& error);
// Saves a preference set; a failing registry is no reason to end anything.
void SaveQuietly(RegistryPrefs& prefs) noexcept;
