#pragma once
// AppWindow: the program's main window, a DialogWindow without a dialog
// resource that owns the real top-level window, registers itself as the
// program's one main window and carries the id of its menu bar. It runs the
// message loop, which never waits in the queue: an empty queue gives one
// idle pass (OnIdle(true)) padded with sleep to 100 ms, every message first
// OnIdle(false). The current view (the page the user sees) is a modeless
// child dialog sized to the client area; SetPage replaces it. A replaced
// view is deleted once the message being handled is done, so a view may
// ask for its own replacement from inside one of its handlers.

#include <cstdint>
#include <vector>

#include "dialogwindow.h"

class AppWindow : public DialogWindow {
public:
    enum : UINT { kHomeHotKey = 91 };

    explicit AppWindow(int32_t menuBarId);
    ~AppWindow() override;

    // --- Virtual operations after those of DialogWindow ---
    // The old view is retired (deleteOld) or only hidden; the new one
    // becomes current, its dialog made, shown and refreshed.
    virtual void SetPage(DialogWindow* view, bool deleteOld);
    virtual bool OnIdle(bool idle);
    // Asks every view to validate; true lets the window close.
    virtual bool OnClose();

    // Creates the main window: false when a window of the class and title
    // exists (that one is brought forward) or when it cannot be made.
    bool CreateMainWindow(HINSTANCE instance, int showCommand, WNDPROC windowProc, int32_t iconId);
    // Until WM_QUIT or the home hot key; answers the exit code.
    int MessageLoop();
    // Deletes the views that SetPage retired.
    void DeleteRetiredViews();

    // The main window's procedure: the object's WindowProc.
    static LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // The messages of the main window; the base handles creation, focus,
    // painting, closing, keys and the dialog handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::vector<DialogWindow*> m_retired;
};

// Posts the quit message with exit code 0.
void QuitApplication();
