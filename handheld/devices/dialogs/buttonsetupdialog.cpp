// The Button Setup dialog and its list of bindings.

#include "buttonsetupdialog.h"

#include "dialoglayout.h"
#include "wcecontrols.h"
#include "wcedialog.h"
#include "xsystem.h"
#include "xuibutton.h"
#include "xuicolumn.h"
#include "xuigrid.h"
#include "xuimessages.h"
#include "xuimetrics.h"
#include "xuipopuptext.h"

namespace {

// Key values in this range are shown by position: 193 is "Hard Key 1" and 198 is "Hard Key 6".
constexpr uint32_t kFirstHardKey = 193;
constexpr uint32_t kLastHardKey = 198;
// Every application key, and more bits than there are keys.
constexpr uint32_t kAllAppKeys = 0x7fff;

// The grid hands the application keys it does not use to the dialog, which
// binds them (a focused control otherwise keeps them from the dialog).
class BindingGrid : public XUIGrid {
public:
    BindingGrid(ButtonSetupDialog* dialog, int32_t id, int32_t vbarId, int32_t hbarId)
        : XUIGrid(dialog, id, vbarId, hbarId, 0), m_dialog(dialog)
    {
    }
    bool OnKey(XUIKeyEvent const& event) override
    {
        // The grid has the first say, so the keys it handles itself keep working and cannot be
        // bound.
        if (XUIGrid::OnKey(event))
            return true;
        return event.command == XUIKeyEvent::kAppKey && m_dialog->OnKey(event);
    }

private:
    // Not owned: the dialog is the grid's parent.
    ButtonSetupDialog* m_dialog;
};

}  // namespace

// --- The list ---

ButtonSetupList::ButtonSetupList(char const* const* names, char const* const* descriptions, int32_t count,
                                 XUIKeyEvent* const* bindings)
    : XUIDataSource(""), m_names(names), m_descriptions(descriptions), m_count(count), m_bindings(bindings)
{
    // The order matters, as GetRow takes column 0 for the command and column 1 for the button.
    new XUIColumn(this, "Command", 12, 0);
    new XUIColumn(this, "Button", 8, 0);
}

// Gives the text for a binding: application key 195 shows "Hard Key 3", application key 200 shows
// "200", character 65 shows "A" and no command shows "...". Any other command shows its command
// number, not its value.
XString ButtonSetupList::ButtonText(XUIKeyEvent const& binding)
{
    XUIKeyFields const& f = binding.Fields();
    if (f.command == XUIKeyEvent::kAppKey) {
        if (f.value >= kFirstHardKey && f.value <= kLastHardKey)
            return XString("Hard Key ") + XString(int(f.value - kFirstHardKey + 1));
        return XString(int(f.value));
    }
    if (f.command == XUIKeyEvent::kCharacter) {
        // The second element is the terminating zero that makes the character a string.
        char const text[2] = {char(f.value), 0};
        return text;
    }
    if (f.command != XUIKeyEvent::kNone)
        return XString(int(f.command));
    return "...";
}

void ButtonSetupList::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    XUIDataSource::GetRow(row, n, columns, cells);
    // Rows outside the list keep what the base class set; going on would read past the names and
    // bindings.
    if (row < 0 || row >= m_count)
        return;
    for (int32_t k = 0; k < n; ++k) {
        if (columns[k] == 0) {
            cells[k].text = m_names[row];
        } else if (columns[k] == 1) {
            // The text is built on the spot, so it is stored in a member to keep the pointer from
            // Get valid after this call. Two slots serve two neighbouring cells of one call, and a
            // later call overwrites them.
            m_texts[k % 2] = ButtonText(*m_bindings[row]);
            cells[k].text = m_texts[k % 2].Get();
        }
    }
}

// --- The dialog ---

ButtonSetupDialog::ButtonSetupDialog(XUIWindow* owner, char const* const* names, char const* const* descriptions,
                                     int32_t count, XUIKeyEvent* const* bindings)
    : DialogWindow(owner, kDialogId, kModal), m_list(names, descriptions, count, bindings)
{
    // As the OK button is hidden on smartphones, the menu bar provides OK there.
    SetMenuBarId(XSystem::IsSmartphone() ? kOKMenuBarId : kNoMenuBarId);
    SetHelpTopic("Button_Setup");
}

// The list reads the names and bindings through the caller's arrays while the dialog is up, so
// these must live until this returns.
INT_PTR ButtonSetupDialog::Run()
{
    return DoModal();
}

void ButtonSetupDialog::OnCreate()
{
    m_grid = new BindingGrid(this, kGridId, kVBarId, kHBarId);
    m_grid->SetDataSource(&m_list);
    // The current row is the one a key press binds, so a row is chosen from the start. The data
    // source must be set before it.
    m_grid->SetCurrentCell(0, 0, false);
    m_popup = new XUIPopupText(this, kPopupId);
    // Created after the grid and the popup, because OnCommand and SetBounds take a non-null m_ok
    // as the sign that those exist.
    m_ok = new XUIButton(this, kOKId, XUIButton::HiddenOnSmartphone);
    SetHardwareKeys(kAllAppKeys);
    // OnKey binds keys only while the grid has the focus, so the dialog opens with it there.
    FocusById(kGridId, kGridId);
}

// Activating a command name explains it in the popup; activating its button cell clears the
// binding.
void ButtonSetupDialog::Activated(int32_t row, int32_t column)
{
    // This also drops the row of -1 that OnCommand passes for notifications from other controls.
    if (row < 0 || row >= m_list.RowCount())
        return;
    if (column == 0) {
        m_popup->Show(this, m_list.Description(row));
    } else {
        m_list.Binding(row) = XUIKeyEvent();
        m_grid->Invalidate(0);
    }
}

// Binds an application key to the current row. It is reached directly or through BindingGrid,
// which passes on the keys the grid does not use.
bool ButtonSetupDialog::OnKey(XUIKeyEvent const& event)
{
    XUIKeyFields const& f = event.Fields();
    // Only the application keys bind; the back key's bit (256) never does.
    uint32_t const bit = XUIKeyEvent::AppKeyBit(event);
    // A key without a bit of its own cannot be bound, and without focus on the grid there is no
    // row the user is pointing at. Such keys go to the base class.
    if (m_grid != nullptr && f.command == XUIKeyEvent::kAppKey && bit != 0 && bit != 256 && m_grid->HasFocus()) {
        int32_t const current = m_grid->CurrentRow();
        if (current >= 0 && current < m_list.RowCount()) {
            // The binding takes only the key's value from the event and accepts any kind, so it is
            // not tied to the kind of press that set it.
            XUIKeyEvent const binding(XUIKeyEvent::kAppKey, XUIKeyEvent::kAnyKind, f.value, 0);
            // A key serves one command at a time, so it is first taken from the other rows. If 194
            // is bound to row 0 and is pressed on row 2, row 0 is cleared and row 2 then shows
            // "Hard Key 2".
            for (int32_t row = 0; row < m_list.RowCount(); ++row)
                if (row != current && XUIKeyEvent::Matches(m_list.Binding(row), binding))
                    m_list.Binding(row) = XUIKeyEvent();
            m_list.Binding(current) = binding;
            m_grid->Invalidate(0);
        }
        // The key counts as used even when no valid row is current, so it does not go on to the
        // base class.
        return true;
    }
    return DialogWindow::OnKey(event);
}

bool ButtonSetupDialog::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_ok != nullptr) {
        if (message == XUIM_NOTIFY) {
            XUINotifyData const* data = XUIMessageData<XUINotifyData>(wParam, lParam);
            bool const fromGrid = data != nullptr && data->controlId == kGridId;
            // Row and column are copied out because the data is freed before Activated runs.
            int32_t const row = fromGrid ? data->row : -1;
            int32_t const column = fromGrid ? data->column : -1;
            XUIFreeMessageData(message, wParam, lParam);
            Activated(row, column);
            // The message data is gone by now, so the base class must not see this notification.
            return true;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == kOKId && HIWORD(wParam) == BN_CLICKED) {
            EndDialog(1);
            return true;
        }
    }
    return DialogWindow::OnCommand(message, wParam, lParam);
}

void ButtonSetupDialog::SetBounds(XUIRect const& bounds)
{
    DialogWindow::SetBounds(bounds);
    // Bounds set before OnCreate has run find no controls to place.
    if (m_ok == nullptr)
        return;
    XUIRect const area = DialogArea(*this);
    // The result of placing the button is the grid's bottom edge, so the grid takes the rest of
    // the height.
    FillDown(m_grid, area, area.top, LayOutShownButtons(area, m_ok, nullptr));
}

bool AddButtonSetupDialogResources()
{
    constexpr DWORD kShown = WS_VISIBLE;
    WCEDialogTemplate dialog{WORD(ButtonSetupDialog::kDialogId), 0, u"Button Setup", 0, 0, 160, 180, {}};
    // The scroll bars and the popup leave out WS_VISIBLE and so start hidden, while the grid and
    // the OK button are shown at once.
    dialog.items = {
        {u"XUIGRID_CLASS", ButtonSetupDialog::kGridId, kShown | WS_TABSTOP, u"", 4, 4, 144, 140},
        {u"SCROLLBAR", ButtonSetupDialog::kVBarId, SBS_VERT, u"", 148, 4, 8, 140},
        {u"SCROLLBAR", ButtonSetupDialog::kHBarId, SBS_HORZ, u"", 4, 144, 144, 8},
        {u"LISTBOX", ButtonSetupDialog::kPopupId, 0, u"", 4, 60, 152, 40},
        {u"BUTTON", ButtonSetupDialog::kOKId, kShown | WS_TABSTOP | BS_PUSHBUTTON, u"OK", 80, 160, 76, 14},
    };
    return AddDialogResources({dialog});
}
