// Alerts: message boxes owned by the application's window.

#include "alert.h"

#include "wceshell.h"
#include "xappinfo.h"
#include "xexception.h"
#include "xuiwindow.h"

#include <string>

Alert::Alert(XUIWindow* owner) : m_owner(owner)
{
}

HWND Alert::Window() const
{
    return m_owner != nullptr && m_owner->IsLive() ? m_owner->Handle() : nullptr;
}

uint32_t Alert::IconStyle(int32_t type)
{
    switch (type) {
    case kError:
        return MB_ICONHAND;
    case kInformation:
        return MB_ICONASTERISK;
    case kWarning:
        return MB_ICONEXCLAMATION;
    default:
        return 0;
    }
}

int Alert::Box(XString const& text, uint32_t style)
{
    // Texts are cut to their buffers before the conversion: a whole long
    // text would make the conversion throw, and alerts run inside the
    // program's last exception handlers.
    XString const shown(text.Get(), text.Length() < kMaxText ? text.Length() : kMaxText);
    XString const& name = XAppInfo::s_name;
    XString const caption(name.Get(), name.Length() < kMaxCaption ? name.Length() : kMaxCaption);
    char16_t wideText[kMaxText + 1];
    char16_t wideCaption[kMaxCaption + 1];
    shown.WinToWChar(wideText, kMaxText + 1);
    caption.WinToWChar(wideCaption, kMaxCaption + 1);
    return MessageBox(Window(), wideText, wideCaption, style);
}

int Alert::Show(XString const& text, int32_t type)
{
    return Box(text, IconStyle(type));
}

int Alert::ShowText(char const* text, int32_t type)
{
    return Show(XString(text != nullptr ? text : ""), type);
}

XString Alert::ExceptionText(XException const& error)
{
    XString text(error.what());
    if (error.Code() != 0) {
        text += " Error Code ";
        text += XString(std::to_string(error.Code()).c_str());
    }
    return text;
}

int Alert::ShowException(XException const& error)
{
    return Box(ExceptionText(error), MB_ICONHAND);
}
