// The viewer's dialog templates. Rectangles are in dialog units; the pages
// lay their controls out themselves when sized.

#include "appresources.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "openscreen.h"
#include "prefsdialog.h"
#include "viewercommands.h"
#include "wcecombobox.h"
#include "wcecontrols.h"
#include "wceresource.h"

namespace {

WCEDialogTemplate OpenScreenTemplate()
{
    constexpr DWORD kVisible = WS_VISIBLE;
    WCEDialogTemplate dialog{WORD(OpenScreen::kDialogId), WS_CHILD | WS_VISIBLE, u"", 0, 0, 160, 200, {}};
    // The order of the items matters to the dialog manager, which by default moves the focus
    // through controls in the order they were created.
    dialog.items = {
        {u"STATIC", OpenScreen::kImageId, kVisible | SS_BITMAP, u"", 0, 0, 0, 0},
        {u"STATIC", OpenScreen::kDatabaseLabelId, kVisible | SS_LEFT, u"Database:", 4, 4, 40, 12},
        {u"COMBOBOX", OpenScreen::kDatabasesId, kVisible | CBS_DROPDOWNLIST, u"", 48, 4, 108, 60},
        {u"STATIC", OpenScreen::kStatusId, kVisible | SS_LEFT, u"", 4, 20, 152, 12},
        {u"EDIT", OpenScreen::kPasswordId, kVisible | WS_BORDER | ES_PASSWORD, u"", 4, 34, 104, 12},
        {u"BUTTON", OpenScreen::kResetId, kVisible | BS_OWNERDRAW, u"", 110, 34, 12, 12},
        {u"BUTTON", OpenScreen::kShowId, kVisible | BS_PUSHBUTTON, u"Show", 90, 48, 30, 12},
        {u"BUTTON", OpenScreen::kOpenId, kVisible | BS_PUSHBUTTON, u"Open", 124, 34, 32, 26},
    };
    WCHAR const* const texts[OpenScreen::kKeyCount] = {u"1", u"2", u"3", u"4", u"5",
                                                        u"6", u"7", u"8", u"9", u"0"};
    // Two rows of five keys, 31 units apart across and 30 down. Key "8" has i = 7, so it lies at x
    // = 4 + 2 * 31 = 66 and y = 64 + 30 = 94. The ids run on from kFirstKeyId in the order of
    // texts, so "0" has the last id, not the first.
    for (int i = 0; i < OpenScreen::kKeyCount; ++i) {
        dialog.items.push_back({u"BUTTON", OpenScreen::kFirstKeyId + i, kVisible | BS_PUSHBUTTON, texts[i],
                                4 + (i % 5) * 31, 64 + (i / 5) * 30, 28, 26});
    }
    return dialog;
}

}  // namespace

bool AddViewerResources()
{
    bool added = WCEAddDialogTemplate(OpenScreenTemplate()) != FALSE;
    // The call stands left of && so that it runs even if the step before it failed; the bitmap
    // line below does the same.
    added = AddPrefsDialogResources() && added;
    AddViewerMenuBar();
    // The bitmaps: every "<id>.png" of the project's picture folder.
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the return value reports it.
    for (auto const& entry : std::filesystem::directory_iterator(QUORVEL_IMAGE_DIR, error)) {
        std::string const name = entry.path().filename().string();
        size_t const digits = name.find_first_not_of("0123456789");
        // digits is the position of the first character that is no digit. "530.png" gives 3 and
        // passes; "logo.png" gives 0, "530" gives npos, and "530b.png" leaves "b.png", so these
        // are skipped.
        if (digits == 0 || digits == std::string::npos || name.substr(digits) != ".png")
            continue;
        added = WCEAddBitmap(WORD(std::stoi(name.substr(0, digits))), entry.path().string()) != FALSE && added;
    }
    return added && !error;
}
