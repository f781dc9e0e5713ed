#pragma once
// DialogWindow: the base of every top-level window of the viewer, a
// toolkit view bound to a dialog resource. One class serves the pages that
// fill the main window (modeless) and the modal dialogs; the main window is
// a DialogWindow without a resource.
//
// A DialogWindow exists before its dialog window: constructing it makes it
// the remembered new window, DoModal or ShowModeless creates the dialog,
// and WM_INITDIALOG binds the two and runs OnCreate. No other DialogWindow
// may be constructed in between. Its DialogProc turns window messages into
// the toolkit's virtual operations: keys (arrow and tab focus moves, Back),
// OK and Cancel of a modal run, the application keys grabbed through the
// key mask, the shell's full-screen dialog and menu bar, volume arrival and
// removal (posted to the window itself as 32795 and 32796). UI thread only.

#include <cstdint>
#include <initializer_list>

#include "wceshell.h"
#include "xstring.h"
#include "xuiview.h"

class DialogWindow;
struct WCEDialogTemplate;

// Opens the help of a topic for a window (the viewer's help viewer).
using DialogHelpFunction = void (*)(DialogWindow& window, XString const& topic);

class DialogWindow : public XUIView {
public:
    // Flags: 0x80 marks a window driven by the dialog manager (its message
    // results go through the dialog's result word); 0x200 a modal dialog.
    // Every window gets 0xC2: top-level, hidden and 0x80.
    enum : uint32_t { kDialogManaged = 0x80, kModal = 0x200, kBaseFlags = 0xC2 };
    // Key-mask bits: 0x1 .. 0x20 grab the application keys 193 .. 198;
    // 0x100 takes the back key over from the shell's menu bar.
    enum : uint32_t { kBackKey = 0x100 };
    // Private messages posted to the window on a volume's arrival and removal.
    enum : UINT { kVolumeArrived = 32795, kVolumeRemoved = 32796 };
    // The soft-key bars of the modal dialogs: "OK"; "OK" and "Cancel"; none.
    enum : int32_t { kOKMenuBarId = 40001, kOKCancelMenuBarId = 40002, kNoMenuBarId = 40003 };

    DialogWindow(XUIWindow* parent, int32_t dialogId, uint32_t flags);
    ~DialogWindow() override;

    // A modal dialog keeps its rectangle: the bounds are only stored.
    void SetBounds(XUIRect const& bounds) override;
    // Arrows move the focus, Back ends a modal run with 0 (any other window
    // ends the program), Tab cycles the focus (and is reported not used).
    bool OnKey(XUIKeyEvent const& event) override;

    // --- Virtual operations after those of XUIView ---
    // The base handles WM_COMMAND 1 (OK, after Validate) and 2 (Cancel) of
    // a modal dialog.
    virtual bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam);
    // Runs in WM_INITDIALOG, before OnCommand sees it.
    virtual void OnCreate();

    // Runs the dialog modally, owned by the parent's top-level window;
    // answers the run's result (-1 when the dialog cannot be made).
    INT_PTR DoModal();
    // Creates the dialog modeless, sized to the parent top-level window's
    // client rectangle, and shows it.
    void ShowModeless();
    // Result 1 asks Validate first and does nothing (false) when it
    // refuses; otherwise the modal run ends with result.
    bool EndDialog(INT_PTR result);

    // The child with id, else the one with fallback, takes the focus.
    bool FocusById(int32_t id, int32_t fallback);
    // The client rectangle; for a modal dialog on a Smartphone, no larger
    // than the top-level window above it.
    void GetClientRect(XUIRect& rect) const;
    // Stores the mask and grabs or releases the application keys and the
    // back key as it says; the main window passes its bits on to the
    // current view.
    void SetHardwareKeys(uint32_t mask);
    // For a window with flag 0x80 the value becomes the dialog's message
    // result. Always true.
    bool SetMessageResult(LRESULT value);

    int32_t DialogId() const { return m_dialogId; }
    int32_t MenuBarId() const { return m_menuBarId; }
    void SetMenuBarId(int32_t id) { m_menuBarId = id; }
    XString const& HelpTopic() const { return m_helpTopic; }
    void SetHelpTopic(char const* topic) { m_helpTopic = topic != nullptr ? topic : ""; }
    HWND MenuBar() const { return m_menuBar; }
    bool IsModal() const { return HasFlags(kModal); }

    static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // --- Program-wide ---
    // The main window and its current view, set by the application window.
    static DialogWindow* MainWindow();
    static void SetMainWindow(DialogWindow* window);
    static DialogWindow* CurrentView();
    static void SetCurrentView(DialogWindow* view);
    // What WM_HELP calls; none by default.
    static void SetHelpFunction(DialogHelpFunction function);
    // The window constructed last whose dialog does not exist yet.
    static DialogWindow* NewWindow();

protected:
    int32_t m_dialogId;
    int32_t m_menuBarId = 0;
    XString m_helpTopic;
    bool m_inLayout = false;
    HWND m_menuBar = nullptr;

private:
    // How DialogProc finished a message.
    enum class Handled { kNo, kWithResult, kByOnCommand };
    // One message of DialogProc for the bound window; sets result when it
    // gives one. OnCommand's message result is its own (SetMessageResult,
    // else 0).
    Handled HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void InitDialog(HWND window, WPARAM wParam, LPARAM lParam);
    void FullScreen();
    bool OnAppKey(LPARAM lParam);
    // The focused control's position among the focusables, -1 for none.
    int32_t FocusedIndex() const;
    bool MoveFocus(int32_t command);
    bool Cycle(int32_t from, bool forward, int32_t command);
    bool MoveVertically(int32_t from, bool down, int32_t command);
    void OverrideBackKey(bool take);

    SHACTIVATEINFO m_activateInfo{};
    uint32_t m_heldAppKeys = 0;
    bool m_homeKeyRegistered = false;
    bool m_backKeyTaken = false;
};

// Adds dialog templates to the program's resources, then the soft-key bars
// and their texts (strings 201 "OK", 202 "Cancel"); false, and nothing more
// added, once a template is refused.
bool AddDialogResources(std::initializer_list<WCEDialogTemplate> templates);

// The dialog's client area less the dialog margin.
XUIRect DialogArea(DialogWindow const& dialog);

// Removes every pending pen message (512-522) and key message (256-264)
// from the queue.
void FlushInputMessages();
