#pragma once
// Alert: a message box bound to the application's main window, with the
// application's name as its caption. An alert made before the main window
// exists (or after it is gone) has no owner and is still shown.

#include <cstdint>

#include "wcetypes.h"
#include "xstring.h"

class XException;
class XUIWindow;

class Alert {
public:
    enum Type : int32_t { kError = 0, kInformation = 1, kWarning = 2 };
    // The longest text a box shows; longer texts are cut.
    enum : uint32_t { kMaxText = 1023, kMaxCaption = 259 };

    // owner: the application's window object, or null.
    explicit Alert(XUIWindow* owner);

    // The box with the style; answers the pressed button's code.
    int Box(XString const& text, uint32_t style);
    int Show(XString const& text, int32_t type);
    int ShowText(char const* text, int32_t type);
    // The exception's message, and " Error Code <code>" when the code is not
    // 0, with the stop icon.
    int ShowException(XException const& error);

    static uint32_t IconStyle(int32_t type);
    static XString ExceptionText(XException const& error);

private:
    HWND Window() const;

    XUIWindow* m_owner;
};
