#ifndef WCEX11_H
#define WCEX11_H

// The X11 front of program runs (built with -DWCE_X11=ON, started by the
// entry for WCE_X11=1): the simulated screen in a window, WCE_X11_SCALE
// (1-4, default 2) times its size, redrawn at the program's idle moments.
// The left button is the pen; F1-F6 are the application keys 193-198, F9 and
// F10 the soft keys; other keys map to their virtual keys. Closing the window,
// or losing the display, sends WM_CLOSE to the program's windows. The clock
// stays the real one and the run does not close at idle.

class WCEX11Front {
public:
    // Opens the display; throws WCEDeviceError when there is none or the
    // scale is not 1-4.
    static void Start();
    // Closes the window and the display (nothing when none is open).
    static void Stop();
};

#endif
