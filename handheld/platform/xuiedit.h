#pragma once
// XUIEdit: the wrapper of a native edit field. Left and Right move the
// caret inside the text and leave the field at its ends (the top-level
// window then moves the focus); Escape deletes the character before the
// caret, so the field asks its top-level window to take the back key over
// from the shell. Other keys reach the native edit when Shift or Ctrl is
// held or when the top-level window does not use them (XUIM_KEY answered
// non-zero), else they are consumed.

#include <cstdint>

#include "xuiwindow.h"

class XUIEdit : public XUIWindow {
public:
    // Flag 0x100: a password field ("*" shown for each character); 0x200:
    // the soft input panel is raised while the field has the focus.
    static constexpr uint32_t kPassword = kOption1;
    static constexpr uint32_t kRaiseSip = kOption2;

    XUIEdit(XUIWindow* parent, int32_t id, uint32_t flags = 0);

    // Both set the text, then put the caret at its end.
    void SetText(char const* text) override;
    void SetText(XString const& text) override;
    bool OnKey(XUIKeyEvent const& event) override;

    void SetPasswordMode(bool on);
    void GetSelection(int32_t& start, int32_t& end) const;
    void SetSelection(int32_t start, int32_t end);
    // Applies a key to the text as the field itself would: Backspace and
    // Delete key messages remove the character before the caret (nothing at
    // the start), or the selection; a character replaces the selection. The
    // character message of Backspace removes only a selection. Answers
    // whether the key was one of those.
    bool ProcessKey(XUIKeyEvent const& event);

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void CaretToEnd();

    static WNDPROC s_nativeProc;
};
