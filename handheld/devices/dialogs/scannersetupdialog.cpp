// The Scanner Setup dialog.

#include "scannersetupdialog.h"

#include <algorithm>

#include "acgscanner.h"
#include "dialoglayout.h"
#include "loginstate.h"
#include "scanner.h"
#include "serialioscanner.h"
#include "suiteprefs.h"
#include "viewerapp.h"
#include "wcecombobox.h"
#include "wcecontrols.h"
#include "wcedialog.h"
#include "wceupdown.h"
#include "xsystem.h"
#include "xuibutton.h"
#include "xuicombobox.h"
#include "xuiedit.h"
#include "xuilabel.h"
#include "xuimetrics.h"
#include "xuiscrollingdrawarea.h"
#include "xuispin.h"

namespace {

// The reader's panel: the two numbers and their preferences.
struct PanelRow {
    int32_t labelId;
    char const* label;
    int32_t editId;
    int32_t spinId;
    // A pointer to member lets one loop read and write either number in any ScannerPrefs.
    IntPref ScannerPrefs::*pref;
};
PanelRow const kPanelRows[2] = {
    {ScannerSetupDialog::kOffsetLabelId, "Read Offset:", ScannerSetupDialog::kOffsetId,
     ScannerSetupDialog::kOffsetSpinId, &ScannerPrefs::m_offset},
    {ScannerSetupDialog::kLengthLabelId, "Length:", ScannerSetupDialog::kLengthId, ScannerSetupDialog::kLengthSpinId,
     &ScannerPrefs::m_length},
};
constexpr int32_t kSpinLimit = 1000;
constexpr int32_t kStatusLines = 3;

}  // namespace

// The dialog works directly on the application's preferences and scanners: changes apply as they
// are made, and there is no Cancel to take them back. While it is open it owns the scanners, so
// their scans, timer ticks and data messages arrive in OnCommand here.
ScannerSetupDialog::ScannerSetupDialog(ViewerApp& app) : DialogWindow(&app, kDialogId, kModal), m_app(app)
{
    SetMenuBarId(XSystem::IsSmartphone() ? kOKMenuBarId : kNoMenuBarId);
}

ScannerSetupDialog::~ScannerSetupDialog() = default;

// Borrows the scanners for as long as the modal loop runs. OnCreate takes them over and sets
// m_owning; if it never ran, there is nothing to hand back.
INT_PTR ScannerSetupDialog::Run()
{
    INT_PTR const result = DoModal();
    // The dialog's window is gone: scans reach the application again.
    if (m_owning)
        PointScannersAt(&m_app);
    m_owning = false;
    return result;
}

// Slots without a scanner object are skipped, so this works whichever scanners the device has.
void ScannerSetupDialog::PointScannersAt(XUIWindow* owner)
{
    for (int32_t n = 0; n < kScannerCount; ++n)
        if (Scanner* scanner = m_app.GetScanner(n))
            scanner->SetOwner(owner, false);
}

void ScannerSetupDialog::OnCreate()
{
    // The scanners are pointed here once the dialog has its window, which
    // their timer and registration need.
    PointScannersAt(this);
    m_owning = true;

    m_scannerLabel = new XUILabel(this, kScannerLabelId);
    m_scannerLabel->SetText("Scanner:");
    m_scanner = new XUIComboBox(this, kScannerId);
    for (int32_t n = 0; n < kScannerCount; ++n)
        m_scanner->AddString(ScannerName(n));
    m_connected = new XUIButton(this, kConnectedId);
    m_connected->SetText("Connected");
    m_statusArea = new XUIScrollingDrawArea(this, kStatusId, kStatusBarId, 0);
    for (int i = 0; i < 2; ++i) {
        m_panelLabels[i] = new XUILabel(this, kPanelRows[i].labelId);
        m_panelLabels[i]->SetText(kPanelRows[i].label);
        m_panelEdits[i] = new XUIEdit(this, kPanelRows[i].editId);
        // Each spin is tied to its edit, so the arrows change the edit's text and reach
        // StoreNumber by the same EN_CHANGE as typing.
        m_spins[i] = new XUISpin(m_panelEdits[i], kPanelRows[i].spinId, 0, kSpinLimit);
    }
    m_logArea = new XUIScrollingDrawArea(this, kLogId, kLogBarId, 0);
    // Created last, because OnCommand and SetBounds treat a non-null m_ok as proof that all the
    // controls exist.
    m_ok = new XUIButton(this, kOKId, XUIButton::HiddenOnSmartphone);

    // The stored index is used to address arrays, so a value outside the known scanners falls back
    // to the first one.
    int32_t const last = m_app.Suite().m_lastScannerViewed.m_value;
    ShowScanner(last >= 0 && last < kScannerCount ? last : 0);
}

// Makes scanner n the current one and refreshes everything that depends on it: log, tick, number
// panel, status text and layout. It also serves as the refresh after a change to the current
// scanner, and for all but Grabba it calls ConnectScanner each time. n must be a valid scanner
// index.
void ScannerSetupDialog::ShowScanner(int32_t n)
{
    m_current = n;
    // Setting an edit's text raises EN_CHANGE. The flag makes StoreNumber ignore those, which
    // would otherwise write numbers back while they are still being shown.
    m_showing = true;
    SuitePrefs& suite = m_app.Suite();
    ScannerPrefs& prefs = suite.m_scanners[n];
    m_scanner->SetSelection(n);
    ShowLog();
    m_connected->SetChecked(prefs.m_connected.m_value);

    // Only this scanner has the offset and length panel; for the others the rows are hidden and
    // their edits left alone.
    bool const reader = n == Scanner::kACG;
    for (int i = 0; i < 2; ++i) {
        m_panelLabels[i]->Show(reader);
        m_panelEdits[i]->Show(reader);
        m_spins[i]->Show(reader);
        if (reader)
            m_panelEdits[i]->SetText(XString(int((prefs.*kPanelRows[i].pref).m_value)));
    }

    char const* status = nullptr;
    if (n == Scanner::kGrabba) {
        Scanner const* grabba = m_app.GetScanner(n);
        // Grabba is not connected from here. If the box is ticked but the scanner is missing or
        // not connected, the user is told to restart; otherwise its ordinary state is shown.
        bool const waiting = prefs.m_connected.m_value && (grabba == nullptr || !grabba->IsConnected());
        status = waiting ? "Please restart to connect to Grabba scanner." : ScannerStateText(n, false);
    } else {
        status = m_app.ConnectScanner(n, this);
        // A refused SerialMagic registration has no error text of its own.
        if (status == nullptr && n == Scanner::kSerialIO)
            status = ScannerStateText(n, false);
    }
    m_status = status != nullptr ? status : "";
    m_statusArea->SetMessageF(m_status.Get(), kStatusLimit);
    m_showing = false;
    // The number panel takes two rows for one scanner and none for the others, so the log area has
    // to be resized after a switch.
    if (m_ok != nullptr && IsLive())
        SetBounds(StoredBounds());
}

// An empty log shows a message in place of lines, so the first scan has to switch the area over to
// the log as its data source.
void ScannerSetupDialog::ShowLog()
{
    ScanLog& log = m_logs[m_current];
    if (log.Lines().empty())
        m_logArea->SetMessageF(EmptyScanLogText(m_current != Scanner::kGrabba), kStatusLimit);
    else
        m_logArea->SetDataSource(&log);
    m_logArea->Invalidate(0);
}

// Logs a scan meant for this dialog and answers true once its data has been freed. On false
// nothing has been freed and the message still belongs to someone else. Each scanner has its own
// log, so a result from one that is not on view is kept and appears when that scanner is chosen.
bool ScannerSetupDialog::TakeScan(WPARAM wParam, LPARAM lParam)
{
    ScanMessage const* scan = ScanMessageData(wParam, lParam);
    if (scan == nullptr || scan->kind < 0 || scan->kind >= kScannerCount)
        return false;
    Scanner const* scanner = m_app.GetScanner(scan->kind);
    if (scanner == nullptr || !scanner->IsOwner(this))
        return false;
    // Copied out because scan must not be read after the data is freed below, while the kind is
    // still needed then.
    int32_t const kind = scan->kind;
    ScanLog& log = m_logs[kind];
    // Status 0 is a successful read; other values are turned into the scanner's error text, or an
    // empty one if it has none.
    if (scan->status == 0) {
        log.AddScanned(XString(scan->text != nullptr ? scan->text : ""));
    } else {
        char const* error = ScannerErrorText(kind, scan->status);
        log.AddError(XString(error != nullptr ? error : ""));
    }
    ScanFreeMessageData(XUIM_SCAN, wParam, lParam);
    if (kind == m_current)
        ShowLog();
    return true;
}

// Stores the number typed in one of the two edits as soon as it changes. Typing 12 stores 1 and
// then 12.
void ScannerSetupDialog::StoreNumber(int32_t editId)
{
    if (m_showing)
        return;
    for (int i = 0; i < 2; ++i) {
        if (kPanelRows[i].editId != editId)
            continue;
        XString text;
        m_panelEdits[i]->GetText(text);
        // Text that is no integer is not stored; showing the scanner again puts the last stored
        // number back into the edit.
        if (text.IsInteger())
            (m_app.Suite().m_scanners[Scanner::kACG].*kPanelRows[i].pref).m_value = text.ToInteger();
        else
            ShowScanner(m_current);
    }
}

bool ScannerSetupDialog::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages can arrive while OnCreate is still making controls, and the cases below use them.
    if (m_ok == nullptr)
        return DialogWindow::OnCommand(message, wParam, lParam);
    switch (message) {
    case XUIM_SCAN:
        // Another window's scan is left to the default handling, which
        // frees it.
        return TakeScan(wParam, lParam);
    // Offset and length are read from the preferences on every tick, so an edited number counts
    // from the next tick without reconnecting.
    case WM_TIMER: {
        auto* acg = dynamic_cast<ACGScanner*>(m_app.GetScanner(Scanner::kACG));
        ScannerPrefs const& prefs = m_app.Suite().m_scanners[Scanner::kACG];
        return acg != nullptr && acg->OnTimer(UINT_PTR(wParam), lParam, uint32_t(prefs.m_offset.m_value),
                                               uint32_t(prefs.m_length.m_value));
    }
    case WM_COPYDATA: {
        auto* serialIO = dynamic_cast<SerialIOScanner*>(m_app.GetScanner(Scanner::kSerialIO));
        if (serialIO == nullptr ||
            !serialIO->OnCopyData(reinterpret_cast<HWND>(wParam), reinterpret_cast<COPYDATASTRUCT const*>(lParam)))
            return false;
        // The sender of WM_COPYDATA waits for an answer, which a dialog gives through its message
        // result, apart from the returned true that marks the message as handled.
        return SetMessageResult(TRUE);
    }
    case WM_COMMAND:
        break;
    default:
        return DialogWindow::OnCommand(message, wParam, lParam);
    }
    int32_t const id = LOWORD(wParam);
    WORD const code = HIWORD(wParam);
    if (id == kScannerId && code == CBN_SELENDOK) {
        // The choice is stored before it is shown, so the next opening starts with the same
        // scanner.
        int32_t const chosen = m_scanner->GetSelection();
        if (chosen >= 0 && chosen < kScannerCount) {
            m_app.Suite().m_lastScannerViewed.m_value = chosen;
            ShowScanner(chosen);
        }
        return true;
    }
    if (id == kConnectedId && code == BN_CLICKED) {
        // A BS_CHECKBOX button does not change its own tick. The preference is flipped here, and
        // ShowScanner then sets the tick from it and updates the connection or status.
        BoolPref& connected = m_app.Suite().m_scanners[m_current].m_connected;
        connected.m_value = !connected.m_value;
        ShowScanner(m_current);
        return true;
    }
    if ((id == kOffsetId || id == kLengthId) && code == EN_CHANGE) {
        StoreNumber(id);
        return true;
    }
    if (id == kOKId && code == BN_CLICKED) {
        EndDialog(1);
        return true;
    }
    return DialogWindow::OnCommand(message, wParam, lParam);
}

// Stacks the scanner row, the tick box, three strips of status and the optional number panel from
// the top; the log gets whatever is left above the OK button.
void ScannerSetupDialog::SetBounds(XUIRect const& bounds)
{
    DialogWindow::SetBounds(bounds);
    if (m_ok == nullptr)
        return;
    XUIRect const area = DialogArea(*this);
    int32_t const bottom = LayOutShownButtons(area, m_ok, nullptr);
    XUIWindow* const combo[] = {m_scanner};
    int32_t top = LayOutRows(area, area.top, &m_scannerLabel, combo, 1);
    // A null label lets the tick box use the full width.
    XUILabel* const none[] = {nullptr};
    XUIWindow* const check[] = {m_connected};
    top = LayOutRows(area, top, none, check, 1);
    int32_t const statusBottom = top + kStatusLines * XUIStripHeight;
    FillDown(m_statusArea, area, top, statusBottom);
    top = statusBottom + XUIControlSpacing;
    if (m_current == Scanner::kACG) {
        // Label, number and its arrows on each row.
        int32_t const labelWidth = XUILabel::MaxTextWidth(m_panelLabels, 2);
        int32_t const strip = XUIStripHeight;
        for (int i = 0; i < 2; ++i) {
            int32_t const editLeft = area.left + labelWidth + XUIControlSpacing;
            // The arrows take a square-ish column at the right edge. In a very narrow area the
            // maximum keeps them from starting left of the edit, and the edit shrinks to no width
            // instead of a negative one.
            int32_t const spinLeft = std::max(editLeft, area.right - XUIControlHeight);
            m_panelLabels[i]->SetBounds(XUIRect(area.left, top, area.left + labelWidth, top + strip));
            m_panelEdits[i]->SetBounds(XUIRect(editLeft, top, std::max(editLeft, spinLeft - XUIControlSpacing),
                                               top + strip));
            m_spins[i]->SetBounds(XUIRect(spinLeft, top, area.right, top + strip));
            top += strip + XUIControlSpacing;
        }
    }
    FillDown(m_logArea, area, top, bottom);
}

// The rectangles are starting values that SetBounds replaces. The ids tie each item to the control
// OnCreate makes for it, and each scrolling area needs its scroll bar beside it. UDS_SETBUDDYINT
// makes the arrows write their position into the edit as text.
bool AddScannerSetupDialogResources()
{
    constexpr DWORD kShown = WS_VISIBLE;
    constexpr DWORD kEdit = kShown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    WCEDialogTemplate dialog{WORD(ScannerSetupDialog::kDialogId), 0, u"Scanner Setup", 0, 0, 160, 180, {}};
    dialog.items = {
        {u"STATIC", ScannerSetupDialog::kScannerLabelId, kShown | SS_RIGHT, u"", 4, 4, 40, 12},
        {u"COMBOBOX", ScannerSetupDialog::kScannerId, kShown | WS_TABSTOP | CBS_DROPDOWNLIST, u"", 46, 4, 110, 60},
        {u"BUTTON", ScannerSetupDialog::kConnectedId, kShown | WS_TABSTOP | BS_CHECKBOX, u"", 4, 20, 152, 12},
        {u"XUISCROLLINGDRAWAREA_CLASS", ScannerSetupDialog::kStatusId, kShown, u"", 4, 36, 144, 36},
        {u"SCROLLBAR", ScannerSetupDialog::kStatusBarId, kShown | SBS_VERT, u"", 148, 36, 8, 36},
        {u"STATIC", ScannerSetupDialog::kOffsetLabelId, kShown | SS_RIGHT, u"", 4, 76, 50, 12},
        {u"EDIT", ScannerSetupDialog::kOffsetId, kEdit, u"", 56, 76, 80, 12},
        {u"msctls_updown32", ScannerSetupDialog::kOffsetSpinId, kShown | UDS_SETBUDDYINT, u"", 138, 76, 18, 12},
        {u"STATIC", ScannerSetupDialog::kLengthLabelId, kShown | SS_RIGHT, u"", 4, 92, 50, 12},
        {u"EDIT", ScannerSetupDialog::kLengthId, kEdit, u"", 56, 92, 80, 12},
        {u"msctls_updown32", ScannerSetupDialog::kLengthSpinId, kShown | UDS_SETBUDDYINT, u"", 138, 92, 18, 12},
        {u"XUISCROLLINGDRAWAREA_CLASS", ScannerSetupDialog::kLogId, kShown | WS_TABSTOP, u"", 4, 108, 144, 48},
        {u"SCROLLBAR", ScannerSetupDialog::kLogBarId, kShown | SBS_VERT, u"", 148, 108, 8, 48},
        {u"BUTTON", ScannerSetupDialog::kOKId, kShown | WS_TABSTOP | BS_PUSHBUTTON, u"OK", 80, 160, 76, 14},
    };
    return AddDialogResources({dialog});
}
