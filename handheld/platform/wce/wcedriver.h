#ifndef WCEDRIVER_H
#define WCEDRIVER_H

// The headless driver of the simulated device's screen: pen and key input,
// running the queue until idle, screenshots, the window-tree dump, the text
// journal and the picture resources. Tests and script runs use it; the
// program never does.
//
// Input is delivered as the device would: a pen message goes to the window
// holding the capture, else to the topmost shown and enabled window under
// the point (in the z-order: top-level windows created later lie over
// earlier ones and owned ones over their owner; of two children the first
// created lies on top; SetWindowPos changes both), in that window's client
// coordinates; keys go to the focus window, else to the topmost shown
// top-level window. Each input call runs the queue until idle afterwards.

#include <functional>
#include <string>
#include <vector>

#include "wcedevice.h"
#include "wcetypes.h"

class WCEDriver {
public:
    // Screen coordinates.
    static void PenDown(int x, int y);
    static void PenMove(int x, int y);
    static void PenUp(int x, int y);
    static void Tap(int x, int y);

    // Virtual-key codes; the queue's TranslateMessage makes WM_CHAR. A key
    // registered as a hot key posts WM_HOTKEY instead, and the shell takes
    // the application keys, soft keys and back key it owns (wceshell.h).
    static void KeyDown(int key);
    static void KeyUp(int key);
    static void Key(int key);
    // WM_CHAR for each unit of the text.
    static void Type(std::u16string const& text);

    // Dispatches until the queue is empty (a WM_QUIT stays queued for the
    // program). Throws WCEDeviceError, naming the window, after 10,000
    // dispatches. Answers the number dispatched.
    static int RunUntilIdle();

    // Queues fn for an idle moment of the program's or a modal loop (an
    // unfiltered PeekMessage finding nothing; never RunUntilIdle): each idle
    // moment runs the next one, in order, and a modal run that fn starts
    // takes the ones after it. A modal loop idle with nothing to run throws
    // WCEDeviceError.
    static void WhenIdle(std::function<void()> fn);

    // The composed screen as 0xAARRGGBB pixels, top row first.
    static std::vector<uint32_t> Screen(int& width, int& height);
    // Writes the composed screen as a PNG file; throws WCEDeviceError when it
    // cannot be written.
    static void Screenshot(std::string const& path);
    // One line per window, top first, children indented by two spaces under
    // their parent: "#number Class id "text" left,top,right,bottom" in screen
    // coordinates, then "hidden", "disabled", "focus", "capture" as they hold.
    static std::string WindowTree();
    // Drawn text, one line per call, oldest first: "#window x,y clip
    // left,top,right,bottom "text"" ("memory" for a memory DC).
    static std::vector<std::string> TextJournal();

    // The shell (wceshell.h): presses soft key n (1 the first) of the topmost
    // menu bar, or chooses the popup item of that text under the bar button
    // of that text; throws WCEDeviceError when there is none.
    static void SoftKey(int n);
    static void Menu(std::u16string const& button, std::u16string const& item);
    // The answer of the next message box (answers queue up in order).
    static void AnswerMessageBox(int answer);
    // Message boxes, sounds, input-panel changes and back-key presses, one
    // tab-separated line each, oldest first.
    static std::vector<std::string> ShellJournal();

    // The PNG file of a bitmap or icon resource id.
    static void AddBitmapResource(WORD id, std::string const& pngFile);
    static void AddIconResource(WORD id, std::string const& pngFile);
};

#endif
