#pragma once
// The window classes of the toolkit's self-drawn controls. Each is
// registered once per run of the device, at the program's start (never by a
// static initialiser), with the window procedure XUIWindow::CustomProc.
// A registration that fails throws XException with the class's error text
// and the system's error code.

#include "wceuser.h"

enum class XUIWindowClass {
    kGrid,               // "XUIGRID_CLASS"
    kScrollingDrawArea,  // "XUISCROLLINGDRAWAREA_CLASS"
    kTabBar,             // "XUITABBAR_CLASS"
    kContextBar,         // "HHCONTEXTBAR_CLASS"
    kProgressBar,        // "HHPROGRESSBAR_CLASS"
    kTitleText           // "HHTITLETEXT_CLASS"
};

// Registers one class for the program instance.
void XUIRegisterWindowClass(XUIWindowClass windowClass, HINSTANCE instance);
// The program's start: remembers the instance (XUIInstance), registers all
// six classes and installs the discard hooks of the toolkit's messages.
void XUIRegisterWindowClasses(HINSTANCE instance);
// The program instance given at the start; resources are loaded through it.
HINSTANCE XUIInstance();
