#pragma once
// XUIButton: the wrapper of a native push button, check box or radio
// button. Keys never reach the native button: the action key clicks it, and
// a focused push button shows a focus rectangle 2 pixels inside its client
// area, drawn after every set-focus message. A button may open a popup list
// (XUIWindow::SetPopupList); the chosen index comes back to its top-level
// window as XUIM_NOTIFY {id, index, 0, null}.

#include <cstdint>

#include "xuiwindow.h"

class XUIButton : public XUIWindow {
public:
    // Flag 0x100: hidden on a Smartphone, and kept hidden by its view.
    static constexpr uint32_t HiddenOnSmartphone = kOption1;

    XUIButton(XUIWindow* parent, int32_t id, uint32_t flags = 0);

    bool OnChoice(XUIChoiceData const& choice) override;
    bool OnKey(XUIKeyEvent const& event) override;

    bool IsChecked() const;
    void SetChecked(bool checked);
    // The focus rectangle of a focused push button.
    void DrawFocus();

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static WNDPROC s_nativeProc;
};
