// The program's dialog and string tables.

#include "wceresource.h"

#include "wceinternal.h"

BOOL WCEAddDialogTemplate(WCEDialogTemplate const& dialog)
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return FALSE;
    // Built completely before it enters the table, so the entry of the same id is replaced in one
    // step.
    wce::DialogResource copy;
    copy.id = dialog.id;
    copy.style = dialog.style;
    copy.exStyle = dialog.exStyle;
    copy.title = wce::Text(dialog.title);
    // Here right and bottom hold the width and height: x 10 with cx 50 is kept as left 10, right
    // 50. Code that needs edges must add them up.
    copy.rect = RECT{dialog.x, dialog.y, dialog.cx, dialog.cy};
    for (WCEDialogItem const& item : dialog.items) {
        wce::DialogItemResource i;
        i.className = wce::Text(item.className);
        i.id = item.id;
        i.style = item.style;
        i.exStyle = item.exStyle;
        i.text = wce::Text(item.text);
        i.rect = RECT{item.x, item.y, item.cx, item.cy};
        copy.items.push_back(std::move(i));
    }
    user->dialogs[dialog.id] = std::move(copy);
    return TRUE;
}

namespace {

// Adds (or replaces) an entry of one of the running device's tables.
template <class Key, class Value>
BOOL Keep(std::map<Key, Value> wce::UserState::*table, Key id, Value value)
{
    wce::UserState* user = wce::User();
    if (user == nullptr)
        return FALSE;
    (user->*table)[id] = std::move(value);
    return TRUE;
}

}  // namespace

BOOL WCEAddString(UINT id, WCHAR const* text)
{
    // The member pointer selects the table; the lookup of the device and the replacing are shared
    // in Keep.
    return Keep(&wce::UserState::strings, id, wce::Text(text));
}

BOOL WCEAddBitmap(WORD id, std::string const& pngFile)
{
    return Keep(&wce::UserState::bitmapResources, id, pngFile);
}

BOOL WCEAddIcon(WORD id, std::string const& pngFile)
{
    return Keep(&wce::UserState::iconResources, id, pngFile);
}

int LoadString(HINSTANCE, UINT id, WCHAR* target, int capacity)
{
    wce::UserState* user = wce::User();
    if (user == nullptr || target == nullptr || capacity < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto found = user->strings.find(id);
    if (found == user->strings.end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        // With capacity 0 target is the address of a pointer, which is left alone.
        if (capacity > 0)
            target[0] = 0;
        return 0;
    }
    std::u16string const& text = found->second;
    // Handled before the subtraction below, where 0 - 1 would wrap to a huge size. The pointer
    // handed out lasts until the string is replaced or the table goes.
    if (capacity == 0) {
        *reinterpret_cast<WCHAR const**>(target) = text.c_str();
        return int(text.size());
    }
    // "Cancel" with capacity 4 gives min(6, 3) = 3 units, "Can"; capacity 1 gives just the
    // terminator.
    size_t const n = std::min(text.size(), size_t(capacity) - 1);
    std::copy(text.begin(), text.begin() + long(n), target);
    target[n] = 0;
    return int(n);
}
