// The X11 front: the composed screen in an X window, pen and keys from it.

#include "wcex11.h"

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The layer's headers before Xlib's, whose macros (None, Status, ...) would
// otherwise reach them.
#include "wce.h"
#include "wceinternal.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

// State of the one open X window. Start fills it, Idle and Redraw work on it, Stop frees it. lost
// means the connection broke; closed is set once the program's windows were asked to close, so
// that they are asked only once.
struct Front {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Atom deleteWindow = 0;
    int scale = 2;
    int width = 0;   // the device screen's
    int height = 0;
    bool lost = false;
    bool closed = false;
    // Redraw skips the drawing when the new screen equals this. An Expose event empties it, which
    // makes the next comparison fail and the whole picture go out again.
    std::vector<uint32_t> shown;  // the pixels last drawn
    std::vector<uint32_t> scaled;
};

// Null before Start has finished and after Stop; the idle hook tests it, since the hook itself
// stays installed after Stop.
Front* g_front = nullptr;

// Xlib calls this when the connection breaks and exits the process unless
// the exit handler returns: the run then ends through WM_CLOSE instead.
int NoteLostDisplay(Display*)
{
    std::fprintf(stderr, "wce: the X display was lost\n");
    return 0;
}

// Runs inside whichever Xlib call met the break and returns to it, so it only sets a flag; Idle
// acts on that flag.
void KeepRunning(Display*, void*)
{
    if (g_front)
        g_front->lost = true;
}

struct KeyMap {
    KeySym sym;
    int key;
};
// Searched before the letter and digit ranges. F9 and F10 are absent because Key handles them as
// soft keys.
KeyMap const kKeys[] = {
    {XK_F1, 193},         {XK_F2, 194},          {XK_F3, 195},         {XK_F4, 196},
    {XK_F5, 197},         {XK_F6, 198},          {XK_Left, VK_LEFT},   {XK_Right, VK_RIGHT},
    {XK_Up, VK_UP},       {XK_Down, VK_DOWN},    {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE}, {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB},  {XK_Delete, VK_DELETE},
    {XK_Home, VK_HOME},   {XK_End, VK_END},      {XK_Prior, VK_PRIOR}, {XK_Next, VK_NEXT},
    {XK_Shift_L, VK_SHIFT}, {XK_Shift_R, VK_SHIFT}, {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_space, VK_SPACE},
};

int VirtualKey(KeySym sym)
{
    for (KeyMap const& k : kKeys)
        if (k.sym == sym)
            return k.key;
    // Both cases of a letter give the same key: XK_q is 16 past XK_a, so it becomes 'A' + 16,
    // which is 'Q'.
    if (sym >= XK_a && sym <= XK_z)
        return int('A' + (sym - XK_a));
    if (sym >= XK_A && sym <= XK_Z)
        return int('A' + (sym - XK_A));
    if (sym >= XK_0 && sym <= XK_9)
        return int('0' + (sym - XK_0));
    // Tells Key that there is nothing to post.
    return 0;
}

void Key(XKeyEvent& event, bool press)
{
    // Index 0 is the unshifted symbol, so a key's press and release name the same key even when
    // Shift changes in between.
    KeySym const sym = XLookupKeysym(&event, 0);
    if (sym == XK_F9 || sym == XK_F10) {
        // The press alone acts; the release is swallowed so that no key-up follows.
        if (press) {
            try {
                wce::PostSoftKey(sym == XK_F9 ? 1 : 2);
            } catch (WCEDeviceError const&) {
                // no bar, or no such soft key: nothing to press
            }
        }
        return;
    }
    // A character without a virtual key of its own (punctuation, a shifted
    // digit) is typed as it stands.
    char text[8];
    KeySym ignored;
    // Unlike the lookup above, this one honours Shift: Shift+1 on a US keyboard gives '!', which
    // is posted as a character. Letters, digits, space and control characters go on to VirtualKey.
    int const n = XLookupString(&event, text, sizeof text, &ignored, nullptr);
    unsigned char const c = n == 1 ? static_cast<unsigned char>(text[0]) : 0;
    bool const plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
    if (c > 0x20 && c < 0x7F && !plain) {
        if (press)
            wce::PostChars(std::u16string(1, char16_t(c)));
        return;
    }
    if (int const key = VirtualKey(sym))
        wce::PostKey(press ? WM_KEYDOWN : WM_KEYUP, key);
}

void Redraw(Front& f)
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels = WCEDriver::Screen(width, height);
    // The X window was sized once in Start, so a screen of another size is not drawn.
    if (width != f.width || height != f.height || pixels == f.shown)
        return;
    f.shown = pixels;
    int const w = width * f.scale;
    int const h = height * f.scale;
    // Each device pixel becomes a block of scale by scale: at scale 2, device pixel (3, 2) fills
    // window pixels (6, 4) to (7, 5).
    f.scaled.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.scaled[size_t(y) * size_t(w) + size_t(x)] =
                pixels[size_t(y / f.scale) * size_t(width) + size_t(x / f.scale)] & 0xFFFFFF;
    Visual* visual = DefaultVisual(f.display, DefaultScreen(f.display));
    int const depth = DefaultDepth(f.display, DefaultScreen(f.display));
    XImage* image = XCreateImage(f.display, visual, unsigned(depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(f.scaled.data()), unsigned(w), unsigned(h), 32, 0);
    if (image == nullptr)
        return;
    XPutImage(f.display, f.window, f.gc, image, 0, 0, 0, 0, unsigned(w), unsigned(h));
    image->data = nullptr;  // the pixels are ours
    // This call frees whatever data points to, here the vector's own storage, hence the null just
    // before.
    XDestroyImage(image);
    // Sends the picture now; otherwise it could sit in Xlib's buffer while Idle waits in poll.
    XFlush(f.display);
}

// One idle moment: the window's events become device input, then the screen
// is drawn again when it changed. Waits briefly for events when there were
// none, so an idle program does not spin.
void Idle()
{
    Front& f = *g_front;
    // While the program winds down after a close, it gets no further input or drawing.
    if (f.closed)
        return;
    if (f.lost) {
        f.closed = true;
        wce::CloseTopLevelWindows();
        return;
    }
    bool input = false;
    // The connection can break within this loop, so the flag is tested on every turn and again
    // before Redraw.
    while (!f.lost && XPending(f.display) > 0) {
        XEvent event;
        XNextEvent(f.display, &event);
        switch (event.type) {
        case Expose:
            f.shown.clear();
            break;
        case ButtonPress:
        case ButtonRelease:
            if (event.xbutton.button == Button1) {
                // Window pixels become device pixels: at scale 2, x 301 is device x 150.
                wce::PostPen(event.type == ButtonPress ? WM_LBUTTONDOWN : WM_LBUTTONUP, event.xbutton.x / f.scale,
                             event.xbutton.y / f.scale);
                input = true;
            }
            break;
        case MotionNotify:
            // X keeps reporting a drag that leaves the window, so these coordinates can be
            // negative or beyond the screen.
            if (event.xmotion.state & Button1Mask) {
                wce::PostPen(WM_MOUSEMOVE, event.xmotion.x / f.scale, event.xmotion.y / f.scale);
                input = true;
            }
            break;
        case KeyPress:
        case KeyRelease:
            Key(event.xkey, event.type == KeyPress);
            input = true;
            break;
        case ClientMessage:
            // The window manager only asks; the X window stays open until Stop.
            if (Atom(event.xclient.data.l[0]) == f.deleteWindow) {
                f.closed = true;
                wce::CloseTopLevelWindows();
                return;
            }
            break;
        default:
            break;
        }
    }
    if (f.lost)
        return;
    Redraw(f);
    if (!input) {
        // Sleeps at most 20 ms and wakes early when the server sends something. After input there
        // is no wait, so the program handles it at once.
        pollfd fd{ConnectionNumber(f.display), POLLIN, 0};
        poll(&fd, 1, 20);
    }
}

}  // namespace

// The checks that throw come before Front is allocated, and g_front is set only when the window is
// complete.
void WCEX11Front::Start()
{
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr)
        throw WCEDeviceError("the X11 front needs a running device");
    int scale = 2;
    if (char const* text = std::getenv("WCE_X11_SCALE")) {
        // Exactly one digit is accepted: "3" passes, while "10" and an empty value throw.
        if (std::strlen(text) != 1 || text[0] < '1' || text[0] > '4')
            throw WCEDeviceError("WCE_X11_SCALE: \"" + std::string(text) + "\" is not 1-4");
        scale = text[0] - '0';
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw WCEDeviceError("WCE_X11=1: cannot open the X display");
    auto front = new Front;
    front->display = display;
    front->scale = scale;
    front->width = device->profile.screenWidth;
    front->height = device->profile.screenHeight;
    // On a break Xlib calls the first handler, then the exit handler of this display; without the
    // second, the process would end.
    XSetIOErrorHandler(NoteLostDisplay);
    XSetIOErrorExitHandler(display, KeepRunning, nullptr);
    int const screen = DefaultScreen(display);
    front->window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                        unsigned(front->width * scale), unsigned(front->height * scale), 0,
                                        BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, front->window, device->profile.name.c_str());
    XSizeHints* hints = XAllocSizeHints();  // the screen's size is fixed
    if (hints) {
        // Equal minimum and maximum sizes ask the window manager not to let the user resize the
        // window.
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = front->width * scale;
        hints->min_height = hints->max_height = front->height * scale;
        XSetWMNormalHints(display, front->window, hints);
        XFree(hints);
    }
    XSelectInput(display, front->window,
                 ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask | KeyPressMask |
                     KeyReleaseMask);
    // With this protocol the close button arrives as a ClientMessage, which Idle handles, instead
    // of the connection being cut.
    front->deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, front->window, &front->deleteWindow, 1);
    front->gc = XCreateGC(display, front->window, 0, nullptr);
    XMapWindow(display, front->window);
    XFlush(display);
    g_front = front;
    // A script keeps its own idle work; the front draws after it.
    device->closeAtIdle = false;
    // Taken before programIdle is replaced and captured by value, so the new hook can still call
    // the old one.
    std::function<void()> previous = device->programIdle;
    device->shell.modalBoxes = !previous;  // a script answers its own boxes
    device->programIdle = [previous] {
        if (previous)
            previous();
        if (g_front)
            Idle();
    };
}

void WCEX11Front::Stop()
{
    Front* front = g_front;
    // Cleared first, so the idle hook finds no front and a second Stop does nothing.
    g_front = nullptr;
    if (front == nullptr)
        return;
    // On a lost display no further Xlib call is made; just the memory is freed.
    if (!front->lost) {
        XFreeGC(front->display, front->gc);
        XDestroyWindow(front->display, front->window);
        XCloseDisplay(front->display);
    }
    delete front;
}
