#pragma once
// ButtonSetupDialog: the modal Button Setup dialog (template 636). A grid
// lists commands and the hardware buttons bound to them; pressing an
// application key binds it to the current row (taking it from any other
// row), activating a "Button" cell clears that binding, and activating a
// "Command" cell pops up the command's description. The bindings are
// changed in place. While the dialog exists it grabs every application key.

#include <cstdint>

#include "dialogwindow.h"
#include "xuidatasource.h"
#include "xuikeyevent.h"

class XUIButton;
class XUIGrid;
class XUIPopupText;

// The grid's rows: columns "Command" and "Button"; per row a name, a
// description and a binding, none owned.
class ButtonSetupList : public XUIDataSource {
public:
    ButtonSetupList(char const* const* names, char const* const* descriptions, int32_t count,
                    XUIKeyEvent* const* bindings);

    int32_t RowCount() override { return m_count; }
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

    char const* Description(int32_t row) const { return m_descriptions[row]; }
    XUIKeyEvent& Binding(int32_t row) const { return *m_bindings[row]; }
    // "Hard Key 1".."Hard Key 6" for application keys 193-198, another
    // key code's number, a character, another command's number, or "...".
    static XString ButtonText(XUIKeyEvent const& binding);

private:
    char const* const* m_names;
    char const* const* m_descriptions;
    int32_t m_count;
    XUIKeyEvent* const* m_bindings;
    XString m_texts[2];
};

class ButtonSetupDialog : public DialogWindow {
public:
    enum : int32_t { kDialogId = 636, kOKId = 1071, kGridId = 1081, kVBarId = 1082, kHBarId = 1083, kPopupId = 1084 };

    ButtonSetupDialog(XUIWindow* owner, char const* const* names, char const* const* descriptions, int32_t count,
                      XUIKeyEvent* const* bindings);

    INT_PTR Run();

    void OnCreate() override;
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnKey(XUIKeyEvent const& event) override;
    void SetBounds(XUIRect const& bounds) override;

private:
    void Activated(int32_t row, int32_t column);

    ButtonSetupList m_list;
    XUIGrid* m_grid = nullptr;
    XUIPopupText* m_popup = nullptr;
    XUIButton* m_ok = nullptr;
};

// Adds the template and the soft-key bars to the program's resources.
bool AddButtonSetupDialogResources();
