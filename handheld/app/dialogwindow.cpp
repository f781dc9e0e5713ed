// Dialog windows: the dialog procedure, hardware keys and modal runs.

#include "dialogwindow.h"

#include "wcedevice.h"
#include "wcedialog.h"
#include "wceresource.h"
#include "xsystem.h"
#include "xuimessages.h"
#include "xuimetrics.h"
#include "xuiwindowclasses.h"

namespace {

// Connects toolkit views with system dialogs and carries the messages between them. A window waits
// in a program-wide slot until WM_INITDIALOG takes it out and attaches the handle; later messages
// find the object by that handle. DialogProc passes each of them to HandleMessage, which answers
// the ones it knows and offers the others to OnCommand, and then decides whether a result is
// written to the dialog. The program-wide state also names the main window and the current view,
// which share part of the key mask and the menu bar that gives up the back key.
constexpr uint32_t kAppKeyCount = 6;
constexpr UINT kFirstAppKey = 193;
constexpr UINT kHomeKey = 91;         // the Smartphone home key, with MOD_WIN
constexpr int kHomeKeyHotKeyId = 91;
constexpr WPARAM kSizeRestored = 0;
constexpr WPARAM kSizeMaximized = 2;
// The answer to WM_GETDLGCODE that asks for every key.
constexpr LRESULT kWantAllKeys = 4;
// The low word names the bits to change and the high word their new values: taking the key sets
// SHMBOF_NODEFAULT and clears SHMBOF_NOTIFY, giving it back clears both.
constexpr LPARAM kBackKeyTaken = MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT);
constexpr LPARAM kBackKeyGiven = MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, 0);

// What lives for one program run, which is one simulated device here.
struct ProgramState {
    uint32_t device = 0;
    DialogWindow* newWindow = nullptr;
    DialogWindow* mainWindow = nullptr;
    DialogWindow* currentView = nullptr;
    DialogHelpFunction help = nullptr;
    UINT appKeyIds[kAppKeyCount] = {};
};
ProgramState g_program;

ProgramState& Program()
{
    // A new device start means a new program run. The whole state is cleared then, so no pointer
    // to a window of an earlier run is followed.
    if (g_program.device != WCEDevice::StartCount()) {
        g_program = ProgramState();
        // Without this the counts would still differ and the next call would clear the state
        // again.
        g_program.device = WCEDevice::StartCount();
    }
    return g_program;
}

// The six hot-key ids of the application keys, registered once per program.
UINT const* AppKeyIds()
{
    ProgramState& program = Program();
    // Zero marks the ids as not registered yet. RegisterWindowMessage also answers 0 on failure,
    // so a failed first name is tried again on the next call.
    if (program.appKeyIds[0] == 0) {
        WCHAR name[] = u"QuorvelApp1Key";
        for (uint32_t i = 0; i < kAppKeyCount; ++i) {
            // Position 10 is the digit, which gives the names QuorvelApp1Key to QuorvelApp6Key.
            name[10] = WCHAR(u'1' + i);
            program.appKeyIds[i] = RegisterWindowMessage(name);
        }
    }
    return program.appKeyIds;
}

// The control with id anywhere below view.
XUIWindow* FindControl(XUIView const& view, int32_t id)
{
    // Controls directly in the view come before those in its child views, which are searched depth
    // first in order. If an id occurs twice, the first one found wins.
    if (XUIWindow* control = XUIFindById(view.ChildControls(), id))
        return control;
    for (uint32_t i = 0; i < view.ChildViews().Count(); ++i)
        if (XUIWindow* control = FindControl(*static_cast<XUIView*>(XUIWindowAt(view.ChildViews(), i)), id))
            return control;
    return nullptr;
}

}  // namespace

DialogWindow::DialogWindow(XUIWindow* parent, int32_t dialogId, uint32_t flags)
    : XUIView(parent, 0, flags | kBaseFlags), m_dialogId(dialogId)
{
    m_activateInfo.cbSize = sizeof m_activateInfo;
    Program().newWindow = this;
}

DialogWindow::~DialogWindow()
{
    // The order matters: giving the back key back may need the main window's menu bar, so
    // mainWindow is cleared only after that. Each program-wide pointer is cleared only if it still
    // names this window.
    ProgramState& program = Program();
    if (program.newWindow == this)
        program.newWindow = nullptr;
    if (IsLive())
        ShowWindow(Handle(), SW_HIDE);
    SetFlags(kHidden, true);
    if (m_backKeyTaken)
        OverrideBackKey(false);
    // A hot key belongs to its window handle, so it can be released only while the window exists.
    if (m_homeKeyRegistered && IsLive())
        UnregisterHotKey(Handle(), kHomeKeyHotKeyId);
    if (program.currentView == this)
        program.currentView = nullptr;
    if (program.mainWindow == this)
        program.mainWindow = nullptr;
}

// --- Virtual operations ---

void DialogWindow::SetBounds(XUIRect const& bounds)
{
    // WM_SIZE arrives here for modal dialogs too; storing the size without moving anything leaves
    // the window where the shell put it.
    if (IsModal())
        m_bounds = bounds;
    else
        XUIView::SetBounds(bounds);
}

bool DialogWindow::OnKey(XUIKeyEvent const& event)
{
    // Tab and Escape also fire on the character message that follows their
    // key-down: only the key message acts.
    if (event.message == WM_CHAR && (event.command == XUIKeyEvent::kTab || event.command == XUIKeyEvent::kBack))
        return false;
    switch (event.firedCommand) {
    case XUIKeyEvent::kUp:
    case XUIKeyEvent::kDown:
    case XUIKeyEvent::kLeft:
    case XUIKeyEvent::kRight:
        return MoveFocus(event.firedCommand);
    case XUIKeyEvent::kBack:
        // The result 0 ends the run without asking Validate.
        if (IsModal())
            EndDialog(0);
        else
            PostQuitMessage(0);
        return true;
    case XUIKeyEvent::kTab: {
        Cycle(FocusedIndex(), !XUIKeyEvent::ShiftDown(), event.firedCommand);
        return false;
    }
    default:
        return false;
    }
}

bool DialogWindow::OnCommand(UINT message, WPARAM wParam, LPARAM)
{
    // WM_INITDIALOG and the messages HandleMessage leaves over also come through here, and the
    // base class declines them.
    if (message != WM_COMMAND || !IsModal())
        return false;
    switch (LOWORD(wParam)) {
    case IDOK:
        // The command counts as handled even if Validate refuses; the dialog then stays open.
        EndDialog(1);
        return true;
    case IDCANCEL:
        EndDialog(0);
        return true;
    default:
        return false;
    }
}

void DialogWindow::OnCreate()
{
}

// --- Runs ---

INT_PTR DialogWindow::DoModal()
{
    // Set again here, because a window constructed after this one has taken the slot.
    Program().newWindow = this;
    HWND const owner = m_parent != nullptr ? m_parent->TopLevelHandle() : nullptr;
    INT_PTR const result = DialogBoxParam(XUIInstance(), MAKEINTRESOURCE(m_dialogId), owner, DialogProc, 0);
    // Drops taps and keys still queued when the dialog closes, which could otherwise act on the
    // window beneath it.
    FlushInputMessages();
    return result;
}

void DialogWindow::ShowModeless()
{
    Program().newWindow = this;
    HWND const owner = m_parent != nullptr ? m_parent->TopLevelHandle() : nullptr;
    HWND const window = CreateDialogParam(XUIInstance(), MAKEINTRESOURCE(m_dialogId), owner, DialogProc, 0);
    // Goes on only if WM_INITDIALOG bound the new dialog to this object.
    if (window == nullptr || FromHandle(window) != this)
        return;
    XUIRect client;
    XUIView* above = m_parent != nullptr ? m_parent->TopLevel() : nullptr;
    // A DialogWindow above answers through its own GetClientRect, which applies the Smartphone
    // limit; any other live view gives its plain client rectangle. With no parent the rectangle
    // keeps its default value.
    if (auto* dialog = dynamic_cast<DialogWindow*>(above)) {
        dialog->GetClientRect(client);
    } else if (above != nullptr && above->IsLive()) {
        RECT r;
        ::GetClientRect(above->Handle(), &r);
        client = XUIRect(r);
    }
    // Sized before it is shown, so the window first appears at its final size.
    SetBounds(client);
    ShowWindow(window, SW_SHOW);
    SetFlags(kHidden, false);
    FlushInputMessages();
}

bool DialogWindow::EndDialog(INT_PTR result)
{
    // Only the result 1 is validated. Without a live window there is nothing to end, and the
    // answer is still true.
    if (result == 1 && !Validate())
        return false;
    if (IsLive())
        ::EndDialog(Handle(), result);
    return true;
}

// --- Geometry and keys ---

void DialogWindow::GetClientRect(XUIRect& rect) const
{
    rect = XUIRect();
    RECT r;
    if (!IsLive() || !::GetClientRect(Handle(), &r))
        return;
    rect = XUIRect(r);
    if (!IsModal() || !XSystem::IsSmartphone())
        return;
    // Width and height are cut separately, with the top left corner kept. A client area of 200 by
    // 300 under a window of 176 by 220 becomes 176 by 220.
    XUIView const* above = ParentTopLevel();
    RECT limit;
    if (above != nullptr && above->IsLive() && GetWindowRect(above->Handle(), &limit)) {
        if (rect.Width() > limit.right - limit.left)
            rect.right = rect.left + (limit.right - limit.left);
        if (rect.Height() > limit.bottom - limit.top)
            rect.bottom = rect.top + (limit.bottom - limit.top);
    }
}

void DialogWindow::SetHardwareKeys(uint32_t mask)
{
    SetKeyMask(mask);
    ProgramState& program = Program();
    // Only the main window passes keys on. The view keeps its own other bits and takes the
    // inherited ones from the mask; the check against this window keeps the call from repeating
    // without end.
    if (program.mainWindow == this && program.currentView != nullptr && program.currentView != this) {
        DialogWindow* view = program.currentView;
        view->SetHardwareKeys((view->KeyMask() & ~kInheritedKeys) | (mask & kInheritedKeys));
    }
    AppKeyIds();
    // Bit i stands for key 193 + i. A mask of 0x5 grabs 193 and 195, and the null handle releases
    // the other four.
    if (IsLive() && !XSystem::IsSmartphone())
        for (uint32_t i = 0; i < kAppKeyCount; ++i)
            SHSetAppKeyWndAssoc(BYTE(kFirstAppKey + i), (mask & (1u << i)) ? Handle() : nullptr);
    OverrideBackKey((mask & kBackKey) != 0);
}

void DialogWindow::OverrideBackKey(bool take)
{
    // A window without a bar of its own uses the main window's, since that is the bar holding the
    // back key.
    HWND bar = m_menuBar;
    if (bar == nullptr && Program().mainWindow != nullptr)
        bar = Program().mainWindow->m_menuBar;
    // Leaves m_backKeyTaken as it was when no bar can be told, so the destructor gives back only a
    // key that was really taken.
    if (bar == nullptr || !IsWindow(bar))
        return;
    SendMessage(bar, SHCMBM_OVERRIDEKEY, VK_ESCAPE, take ? kBackKeyTaken : kBackKeyGiven);
    m_backKeyTaken = take;
}

bool DialogWindow::SetMessageResult(LRESULT value)
{
    if (HasFlags(kDialogManaged) && IsLive())
        SetWindowLongPtr(Handle(), DWLP_MSGRESULT, value);
    return true;
}

// An application key's WM_HOTKEY: the high word of lParam is the key, the
// key-up modifier ends a press, and presses while held are repeats.
bool DialogWindow::OnAppKey(LPARAM lParam)
{
    UINT const key = HIWORD(uintptr_t(lParam));
    bool const release = (LOWORD(uintptr_t(lParam)) & MOD_KEYUP) != 0;
    // Key 194 gives bit 0x2. A key outside 193 to 198 gives 0, so it is not recorded as held and
    // does not count as a repeat.
    uint32_t const bit = key >= kFirstAppKey && key < kFirstAppKey + kAppKeyCount ? 1u << (key - kFirstAppKey) : 0;
    uint32_t flags = 0;
    if (release) {
        m_heldAppKeys &= ~bit;
    } else {
        // The flag is bit 30 of a key message's lParam, which says that the key was already down,
        // so the key event looks like one from the keyboard.
        if (m_heldAppKeys & bit)
            flags = 0x40000000;  // a repeat
        m_heldAppKeys |= bit;
    }
    XUIKeyEvent const event(release ? WM_KEYUP : WM_KEYDOWN, WPARAM(key), LPARAM(flags));
    // Checked after the held keys are updated, so a release is recorded even if the mask no longer
    // includes the key.
    if ((XUIKeyEvent::AppKeyBit(event) & KeyMask()) == 0)
        return false;
    XUIWindow* focused = FocusChild();
    // The focused control gets the key first, or this window when no child has the focus. What is
    // left unused goes to the main window, and the message counts as handled either way.
    bool used = focused != nullptr && focused != this ? focused->OnKey(event) : OnKey(event);
    DialogWindow* main = Program().mainWindow;
    if (!used && main != nullptr && main != this)
        main->OnKey(event);
    return true;
}

// --- The dialog procedure ---

void DialogWindow::InitDialog(HWND window, WPARAM wParam, LPARAM lParam)
{
    // Must come first: registering the hot key, grabbing keys and OnCreate all need the handle.
    Attach(window);
    if (XSystem::IsSmartphone())
        m_homeKeyRegistered = RegisterHotKey(window, kHomeKeyHotKeyId, MOD_WIN, kHomeKey) != FALSE;
    SetHardwareKeys(KeyMask());
    OnCreate();
    // After OnCreate, which may still choose the menu bar that FullScreen creates.
    if (IsModal())
        FullScreen();
    OnCommand(WM_INITDIALOG, wParam, lParam);
    Refresh(0);
    ProgramState& program = Program();
    // A window constructed during OnCreate has taken the slot by now and must keep it.
    if (program.newWindow == this)
        program.newWindow = nullptr;
    m_activateInfo = SHACTIVATEINFO{};
    m_activateInfo.cbSize = sizeof m_activateInfo;
}

void DialogWindow::FullScreen()
{
    SHINITDLGINFO info{};
    info.dwMask = SHIDIM_FLAGS;
    info.hDlg = Handle();
    info.dwFlags = SHIDIF_DONEBUTTON | (XSystem::IsSmartphone() ? SHIDIF_SIZEDLGFULLSCREEN : SHIDIF_SIZEDLG);
    if (!SHInitDialog(&info) || m_menuBarId == 0)
        return;
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.hwndParent = Handle();
    bar.nToolBarId = UINT(m_menuBarId);
    bar.hInstRes = XUIInstance();
    // If this fails, m_menuBar stays null and the back key goes on being handled through the main
    // window's bar.
    if (SHCreateMenuBar(&bar))
        m_menuBar = bar.hwndMB;
    // SetHardwareKeys ran before this bar existed, so the request is repeated for the dialog's own
    // bar.
    if (KeyMask() & kBackKey)
        OverrideBackKey(true);
}

INT_PTR DialogWindow::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        if (DialogWindow* created = Program().newWindow)
            created->InitDialog(window, wParam, lParam);
        // FALSE tells the dialog manager not to set the focus to its default control, so a focus
        // chosen in OnCreate stays.
        return FALSE;
    }
    auto* object = dynamic_cast<DialogWindow*>(FromHandle(window));
    // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG has bound an object, and are
    // left to the dialog manager.
    if (object == nullptr)
        return FALSE;
    object->TrackMessage(message, wParam, lParam);
    // Read beforehand: handling may detach the object, as WM_CLOSE does, so after HandleMessage
    // only local values and the window handle are used.
    bool const managed = object->HasFlags(kDialogManaged);
    // The dialog manager sets the result word to 0 before each call.
    LRESULT result = 0;
    Handled const handled = object->HandleMessage(message, wParam, lParam, result);
    if (handled == Handled::kNo)
        return FALSE;
    // A message taken by OnCommand is left out, because writing here would overwrite what it set
    // through SetMessageResult. The window itself may also be gone by now.
    if (handled == Handled::kWithResult && managed && IsWindow(window))
        SetWindowLongPtr(window, DWLP_MSGRESULT, result);
    return TRUE;
}

DialogWindow::Handled DialogWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SIZE:
        if (wParam == kSizeRestored || wParam == kSizeMaximized) {
            // Setting the bounds can resize the window and send WM_SIZE again. The inner message
            // is answered without a second layout.
            if (!m_inLayout) {
                m_inLayout = true;
                SetBounds(XUIRect(0, 0, LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam))));
                m_inLayout = false;
            }
            return Handled::kWithResult;
        }
        break;
    case WM_ACTIVATE:
        // Another window may have taken the keys in the meantime, so the stored mask is applied
        // again. The message still goes on to OnCommand.
        SetHardwareKeys(KeyMask());
        SHHandleWMActivate(Handle(), wParam, lParam, &m_activateInfo, 0);
        break;
    case WM_CLOSE: {
        HWND const window = Handle();
        if (IsModal())
            ::EndDialog(window, 0);
        Attach(nullptr);
        return Handled::kWithResult;
    }
    case WM_SETTINGCHANGE:
        SHHandleWMSettingChange(Handle(), wParam, lParam, &m_activateInfo);
        break;
    case WM_DRAWITEM: {
        // The parent gets the drawing request for an owner-drawn control; it is sent on to the
        // control, which paints itself and gives the answer.
        XUIWindow* control = FindControl(*this, int32_t(wParam));
        if (control != nullptr && control->IsLive()) {
            result = SendMessage(control->Handle(), WM_DRAWITEM, wParam, lParam);
            return Handled::kWithResult;
        }
        break;
    }
    case WM_HELP: {
        if (DialogHelpFunction help = Program().help)
            help(*this, m_helpTopic);
        return Handled::kWithResult;
    }
    case WM_GETDLGCODE:
        // Makes arrows, Tab and Enter arrive as key messages for OnKey instead of moving the focus
        // by the dialog manager's rules.
        result = kWantAllKeys;
        return Handled::kWithResult;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (OnKey(XUIKeyEvent(message, wParam, lParam)))
            return Handled::kWithResult;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        HWND const sender = reinterpret_cast<HWND>(lParam);
        XUIWindow* bar = sender != nullptr ? FromHandle(sender) : nullptr;
        // Only the window's own toolkit scroll bars are served. A standard scroll bar sends a null
        // lParam and goes on to OnCommand.
        if (bar != nullptr && ScrollBars().Contains(XUIVectorItem(bar))) {
            // The bar's own procedure answers non-zero when it used the message.
            result = SendMessage(sender, message, wParam, lParam) != 0 ? 0 : 1;
            return Handled::kWithResult;
        }
        break;
    }
    case WM_DEVICECHANGE: {
        // Posted instead of handled here, so the broadcast returns at once and the work is done
        // later from the queue. Devices other than volumes are ignored.
        auto const* header = reinterpret_cast<DEV_BROADCAST_HDR const*>(lParam);
        if (header != nullptr && header->dbch_devicetype == DBT_DEVTYP_VOLUME) {
            if (wParam == DBT_DEVICEARRIVAL)
                PostMessage(Handle(), kVolumeArrived, 0, 0);
            else if (wParam == DBT_DEVICEREMOVECOMPLETE)
                PostMessage(Handle(), kVolumeRemoved, 0, 0);
        }
        break;
    }
    case WM_HOTKEY:
        if (OnAppKey(lParam))
            return Handled::kWithResult;
        break;
    case XUIM_KEY: {
        XUIKeyFields const* fields = XUIMessageData<XUIKeyFields>(wParam, lParam);
        bool used = false;
        if (fields != nullptr) {
            // The event is built from the fields before they are freed, and they are freed before
            // OnKey runs, since a key may end the dialog. Both branches free the data exactly
            // once.
            XUIKeyEvent const event(*fields);
            XUIFreeMessageData(message, wParam, lParam);
            used = OnKey(event);
        } else {
            XUIFreeMessageData(message, wParam, lParam);
        }
        result = used ? 0 : 1;
        return Handled::kWithResult;
    }
    default:
        break;
    }
    return OnCommand(message, wParam, lParam) ? Handled::kByOnCommand : Handled::kNo;
}

// --- Program-wide ---

DialogWindow* DialogWindow::MainWindow()
{
    return Program().mainWindow;
}

void DialogWindow::SetMainWindow(DialogWindow* window)
{
    Program().mainWindow = window;
}

DialogWindow* DialogWindow::CurrentView()
{
    return Program().currentView;
}

void DialogWindow::SetCurrentView(DialogWindow* view)
{
    Program().currentView = view;
}

void DialogWindow::SetHelpFunction(DialogHelpFunction function)
{
    Program().help = function;
}

DialogWindow* DialogWindow::NewWindow()
{
    return Program().newWindow;
}

void FlushInputMessages()
{
    MSG message;
    // The null window takes messages for every window of this thread, not just for the dialog that
    // closed.
    while (PeekMessage(&message, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE + 10, PM_REMOVE)) {
    }
    while (PeekMessage(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN + 8, PM_REMOVE)) {
    }
}

bool AddDialogResources(std::initializer_list<WCEDialogTemplate> templates)
{
    // Templates added before the refused one stay; the texts and menu bars are left out.
    for (WCEDialogTemplate const& dialog : templates)
        if (!WCEAddDialogTemplate(dialog))
            return false;
    WCEAddString(201, u"OK");
    WCEAddString(202, u"Cancel");
    // The soft keys send the commands 1 and 2, which are IDOK and IDCANCEL, so OnCommand treats
    // them like the dialog's own buttons.
    WCEAddMenuBar({UINT(DialogWindow::kOKMenuBarId), {{201, u"OK", 1, {}}}});
    WCEAddMenuBar({UINT(DialogWindow::kOKCancelMenuBarId), {{201, u"OK", 1, {}}, {202, u"Cancel", 2, {}}}});
    WCEAddMenuBar({UINT(DialogWindow::kNoMenuBarId), {}});
    return true;
}

XUIRect DialogArea(DialogWindow const& dialog)
{
    XUIRect area;
    dialog.GetClientRect(area);
    // A negative amount shrinks the rectangle on all four sides. With a margin of 4, for example,
    // 0,0,240,200 would become 4,4,236,196.
    area.Inflate(-XUIDialogMargin, -XUIDialogMargin);
    return area;
}
