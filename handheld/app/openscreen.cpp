// The Open screen: the list of card databases, the password, the lockout.

#include "openscreen.h"

#include <cstdlib>

#include "packedreader.h"
#include "qvcdbdatabase.h"
#include "viewerapp.h"
#include "viewerappinfo.h"
#include "wcecombobox.h"
#include "wcecontrols.h"
#include "xappinfo.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xrijndaelengine.h"
#include "xsystem.h"
#include "xuibutton.h"
#include "xuicombobox.h"
#include "xuiedit.h"
#include "xuikeyevent.h"
#include "xuilabel.h"
#include "imagebutton.h"
#include "xuiimageview.h"
#include "xuimetrics.h"
#include "xuisip.h"
#include "xversion.h"
#include "xvolume.h"

namespace {

char const* const kPrompt = "Enter your password:";
char const* const kNoDatabases = "No databases found.";
char const* const kNoDatabase = "No database found on this volume.";
char const* const kDestroyed = "Data Destroyed: Too many bad logins.";
char const* const kDenied = "Access Denied: Too many bad logins.";
char const* const kIncorrect = "Incorrect password!";
// Keypad key i carries the digit at index i, so 0 comes last, as on a number row. SetBounds takes
// the labels from here and OnCommand the typed digits, so both must use the same order.
char const* const kKeyDigits = "1234567890";

// An empty text is not a number here. RefreshDatabases relies on that: without a card choice
// neither the number nor the label branch runs, and the stored preference decides.
bool AllDigits(XString const& text)
{
    if (text.Length() == 0)
        return false;
    for (uint32_t i = 0; i < text.Length(); ++i)
        if (text.Get()[i] < '0' || text.Get()[i] > '9')
            return false;
    return true;
}

}  // namespace

char const* const OpenScreen::kLockoutProbePassword = "abc";

OpenScreen::OpenScreen(ViewerApp* app) : DialogWindow(app, kDialogId, 0), m_app(app)
{
    SetHelpTopic("Open_Screen");
    // LoadSave(false) reads the preferences and LoadSave(true) writes them. The miss count of
    // earlier runs has to be in memory before CheckLockout compares it.
    m_loginPrefs.LoadSave(false);
}

OpenScreen::~OpenScreen()
{
    // After a login the reader serves the database handed to the
    // application: only a database still held here takes it down.
    if (m_database != nullptr)
        CloseDatabase();
    XVolume::ClearVolumeArray(m_volumes);
}

void OpenScreen::OnCreate()
{
    m_image = new XUIImageView(this, kImageId, XUIImageView::kSizeToImage);
    m_image->SetImage(kLogoBitmapId, false);
    m_databaseLabel = new XUILabel(this, kDatabaseLabelId);
    m_databases = new XUIComboBox(this, kDatabasesId);
    m_status = new XUILabel(this, kStatusId);
    m_password = new XUIEdit(this, kPasswordId, XUIEdit::kPassword);
    m_reset = new ImageButton(this, kResetId, &m_app->ResetImages());
    m_show = new XUIButton(this, kShowId);
    m_open = new XUIButton(this, kOpenId);
    // The digit keys are children of this one view, so a single Show call hides or shows them
    // together. Their ids run on from kFirstKeyId, which lets OnCommand get the digit by
    // subtraction.
    m_keypad = new XUIView(this);
    for (int32_t i = 0; i < kKeyCount; ++i)
        m_keys[i] = new XUIButton(m_keypad, kFirstKeyId + i);
    m_databaseLabel->SetText("Database:");
    m_status->SetText(kPrompt);
    m_show->SetText("Show");
    m_password->SetPasswordMode(true);
    // Needs m_databases, which it fills and reads the selection from, so it comes after the
    // controls are made.
    RefreshDatabases();
    XUISipPreference(true, false);
    SetFocusChild(m_password, 0);
}

// --- Layout ---

void OpenScreen::SetBounds(XUIRect const& bounds)
{
    DialogWindow::SetBounds(bounds);
    // Until OnCreate has made the controls there is nothing to place, and a null m_status stands
    // for that state here and in OnCommand.
    if (m_status == nullptr)
        return;
    int32_t const spacing = XUIControlSpacing + 2;
    int32_t const height = XUIControlHeight;
    XUIRect area;
    GetClientRect(area);
    // A window not sized yet has nothing to lay out (and the windows of
    // the layer are never given a width of 0 with a height, or back).
    if (area.Width() <= 2 * XUIDialogMargin || area.Height() <= 2 * XUIDialogMargin)
        return;

    m_image->SetBounds(area);
    m_image->CenterAtTop(area);
    // Without a picture the controls start at the top of the client area instead of below the
    // image.
    int32_t const imageBottom = m_image->IsLive() && !m_image->Image().IsEmpty() ? m_image->Bounds().bottom : area.top;
    area = XUIRect(area.left + XUIDialogMargin, imageBottom + spacing, area.right - XUIDialogMargin,
                   area.bottom - XUIDialogMargin);
    int32_t const fifth = area.Width() / 5;
    int32_t y = area.top;

    // With exactly one database there is nothing to choose, so the label and list are hidden and
    // the rows below move up. With none the list stays, because it shows the kNoDatabases text.
    bool const oneDatabase = m_volumes.Count() == 1;
    m_databaseLabel->Show(!oneDatabase);
    m_databases->Show(!oneDatabase);
    if (!oneDatabase) {
        int32_t const labelWidth = m_databaseLabel->TextWidth("Database:", 9);
        m_databaseLabel->SetBounds(XUIRect(area.left, y, area.left + labelWidth, y + height));
        m_databases->SetBounds(XUIRect(area.left + labelWidth + spacing, y, area.right, y + height));
        y += height + spacing;
    }

    m_status->SetBounds(XUIRect(area.left, y, area.right, y + height));
    y += height;

    // Open is two rows high: its bottom, y + 2 * height + spacing, is also the bottom of the Show
    // button placed in the next row. The password field takes what Open and the reset button leave
    // of the first row.
    XUIRect const open(area.right - fifth, y, area.right, y + 2 * height + spacing);
    XUIRect const reset(open.left - spacing - height, y, open.left - spacing, y + height);
    m_open->SetBounds(open);
    m_reset->SetBounds(reset);
    m_password->SetBounds(XUIRect(area.left, y, reset.left - spacing, y + height));
    y += height + spacing;

    int32_t const showRight = area.right - fifth - spacing;
    m_show->SetBounds(XUIRect(showRight - fifth, y, showRight, y + height));
    y += height;

    m_keypad->Show(false);
    XUIRect const pad(area.left, y + spacing, area.right, area.bottom);
    // The keypad appears only where each key can be at least one control height in both
    // directions. With height 20 and spacing 4 the pad must be 48 high and 116 wide, which gives
    // rows of 22 and keys of 20.
    if (pad.Height() >= 2 * height + 2 * spacing && pad.Width() >= 5 * height + 4 * spacing &&
        !XSystem::IsSmartphone()) {
        int32_t const rowHeight = (pad.Height() - spacing) / 2;
        int32_t const keyWidth = (pad.Width() - 4 * spacing) / 5;
        for (int32_t i = 0; i < kKeyCount; ++i) {
            // Two rows of five: key 7 lands in row 1, column 2, and shows 8.
            int32_t const row = i / 5, column = i % 5;
            int32_t const left = pad.left + column * (keyWidth + spacing);
            int32_t const top = pad.top + row * (rowHeight + spacing);
            // The last column runs to the pad's edge to take up the remainder of the division. At
            // width 203 and spacing 4 the keys are 37 wide and the last one 39.
            m_keys[i]->SetBounds(XUIRect(left, top, column == 4 ? pad.right : left + keyWidth, top + rowHeight));
            char const digit[2] = {kKeyDigits[i], 0};
            m_keys[i]->SetText(digit);
        }
        m_keypad->Show(true);
    }
    m_app->Suite().m_sipUp.m_value = XUISipIsOn();
}

// --- Databases ---

XVolume* OpenScreen::VolumeAt(int32_t entry) const
{
    // The sign is tested before the cast, since a selection of -1 would turn into a huge unsigned
    // index. The kNoDatabases row has no volume behind it and gives null too.
    if (entry < 0 || uint32_t(entry) >= m_volumes.Count())
        return nullptr;
    return static_cast<XVolume*>(m_volumes.Get(uint32_t(entry)));
}

// Rebuilds the volume list and the combo box together, so that a combo entry and the volume at the
// same index belong together; VolumeAt depends on this. Probing points the data folder at one card
// after another, and Open sets it to the selected card again before using it.
void OpenScreen::RefreshDatabases()
{
    XVector found(2);
    XVolume::Enumerate(found, XVolume::kEnumerateCards);
    // Read before the volumes are cleared, because their count tells whether the old selection
    // stood for a real card. The first call gets -1 and goes on to the card choice.
    int32_t const remembered = m_volumes.Count() > 0 ? m_databases->GetSelection() : -1;
    XVolume::ClearVolumeArray(m_volumes);
    for (uint32_t i = 0; i < found.Count(); ++i) {
        auto* volume = static_cast<XVolume*>(found.Get(i));
        bool keep = false;
        try {
            ViewerAppInfo::SetCardVolume(*volume);
            QVCDBDatabase database(XAppInfo::s_appDataFolder, 0, m_app->Engine());
            bool destroyed = false;
            // A destroyed database is listed as well, so that Open can tell the user what happened
            // to it.
            keep = database.ExistedOnCard(destroyed) || destroyed;
        } catch (XException const&) {
            // A card that cannot be probed counts as one without a database, and the search goes
            // on with the next card.
            keep = false;
        }
        // Each volume found either moves to m_volumes or is deleted here, so the pointers still in
        // the local list must be dropped afterwards and not used.
        if (keep)
            m_volumes.Append(volume);
        else
            delete volume;
    }
    found.RemoveAll();

    m_databases->Clear();
    if (m_volumes.Count() == 0)
        m_databases->AddString(kNoDatabases);
    for (uint32_t i = 0; i < m_volumes.Count(); ++i)
        m_databases->AddString(static_cast<XVolume*>(m_volumes.Get(i))->Label().Get());
    m_databases->FitDropDown();

    int32_t const count = m_databases->Count();
    if (m_volumes.Count() == 0) {
        m_databases->SetSelection(0);
        ViewerAppInfo::ChooseCardVolume(XVolume());
    } else if (remembered >= 0 && uint32_t(remembered) < uint32_t(count)) {
        m_databases->SetSelection(remembered);
    } else {
        int32_t selected = -1;
        XString const& choice = m_app->CardChoice();
        // A choice made of digits is an entry number counted from 0, so "1" picks the second card.
        // Text with a sign is not all digits and is compared with the labels, so entry cannot be
        // negative; a number too large for long is capped by strtol and fails the test against
        // count.
        if (AllDigits(choice)) {
            long const entry = std::strtol(choice.Get(), nullptr, 10);
            if (entry < count)
                selected = int32_t(entry);
        } else if (choice.Length() != 0) {
            // The first label that matches without regard to case wins, because the loop ends once
            // selected is set.
            for (int32_t i = 0; i < count && selected < 0; ++i)
                if (VolumeAt(i)->Label().CompareCI(choice) == 0)
                    selected = i;
        }
        // No usable choice: the entry of the last successful login is taken, or entry 0 if the
        // list no longer reaches it, and the corrected value is stored back. A choice that matched
        // leaves this preference alone.
        if (selected < 0) {
            IntPref& nth = m_app->Suite().m_cardNth;
            selected = nth.m_value >= 0 && nth.m_value < count ? nth.m_value : 0;
            nth.m_value = selected;
        }
        m_databases->SetSelection(selected);
        ViewerAppInfo::ChooseCardVolume(*VolumeAt(selected));
    }
    // Whether the list is shown depends on the number of volumes, so a changed list needs a new
    // layout.
    if (IsLive())
        SetBounds(StoredBounds());
}

// An entry without a volume sets an empty one. The result is true in either case.
bool OpenScreen::PrepareSelectedVolume(bool startReader)
{
    XVolume* volume = VolumeAt(m_databases->GetSelection());
    ViewerAppInfo::SetCardVolume(volume != nullptr ? *volume : XVolume());
    if (startReader)
        PackedReader::Start(XAppInfo::s_appDataFolder);
    return true;
}

void OpenScreen::CloseDatabase()
{
    // The reader serves the database, so it stops before the object goes. With no database open
    // the delete does nothing, which lets Open call this before each attempt.
    PackedReader::Stop();
    delete m_database;
    m_database = nullptr;
    if (m_password != nullptr && IsLive())
        SetFocusChild(m_password, 0);
}

void OpenScreen::SaveLogin()
{
    try {
        m_loginPrefs.LoadSave(true);
    } catch (XException const&) {
        // The count stays in memory for this run.
    }
}

// --- Login ---

XString OpenScreen::CheckLockout(QVCDBDatabase& database)
{
    database.SetPassword(XString(kLockoutProbePassword));
    uint32_t cardID = 0, allowed = 0, minutes = 0;
    database.GetCardIDAndLockoutState(cardID, allowed, minutes);
    UIntPref& count = m_loginPrefs.m_failedLoginCount;
    // The stored count belongs to the card whose ID was saved with it. Another card, or one that
    // sets no limit, starts from zero.
    if (allowed == 0 || cardID != m_loginPrefs.m_lastCardID.m_value) {
        count.m_value = 0;
        allowed = 0;
    }
    m_loginPrefs.m_lastCardID.m_value = cardID;
    XString message;
    // With 3 allowed, the third miss in a row brings the count to 3 and locks.
    if (allowed != 0 && count.m_value >= allowed) {
        if (minutes != 0) {
            // The wait runs from the last miss: with 10 minutes and a miss at 12:00, logins are
            // denied until 12:10, and from then on the count starts again at 0. The arithmetic is
            // done in 64 bits so that the product cannot overflow 32.
            int64_t const until = int64_t(m_loginPrefs.m_failedLoginTime.m_value.ToTimeT()) + int64_t(minutes) * 60;
            if (until > int64_t(XDateTime::Now().ToTimeT()))
                message = kDenied;
            else
                count.m_value = 0;
        } else {
            // The reader works in the same folder, so it is stopped before the data there are
            // destroyed.
            PackedReader::Stop();
            database.DestroyOnCard();
            // A card that cannot be written keeps its data: still locked.
            bool destroyed = false;
            message = database.ExistedOnCard(destroyed) ? kDenied : kDestroyed;
        }
    }
    // Saved on each path, so that the card ID and a count set back to 0 also hold in the next run.
    SaveLogin();
    return message;
}

// Checks run from the card inward: volume, destroyed data, lockout, version, byte order, then the
// password. A locked card is thus turned away before its password is tried. Failed checks are
// thrown, so that the handler at the end shows the text, records it and closes the database in one
// place.
bool OpenScreen::Open(XString const& password)
{
    try {
        if (m_volumes.Count() == 0)
            throw XException(kNoDatabase, 0);
        int32_t const entry = m_databases->GetSelection();
        XVolume* volume = VolumeAt(entry);
        // The card may have been taken out since the list was made; the list is then rebuilt and
        // the attempt ends without a miss.
        if (volume == nullptr || !volume->Exists()) {
            RefreshDatabases();
            return false;
        }
        CloseDatabase();
        ViewerAppInfo::SetCardVolume(*volume);
        m_database = new QVCDBDatabase(XAppInfo::s_appDataFolder, 1, m_app->Engine());
        bool destroyed = false;
        if (!m_database->ExistedOnCard(destroyed) && destroyed)
            throw XException(kDestroyed, 0);
        PackedReader::Start(XAppInfo::s_appDataFolder);
        XString const lockout = CheckLockout(*m_database);
        if (lockout.Length() != 0)
            throw XException(lockout.Get(), 0);
        XVersion const version = m_database->GetPhysicalVersion();
        XVersion const expected(QVDBDatabase::kVersionText);
        // The versions must be equal; a newer database is refused like an older one.
        if (version.Get() != expected.Get())
            XException::ThrowFHelper(0, "DB Version: %s, need %s.", version.ToString(4).Get(),
                                     expected.ToString(4).Get());
        m_database->PutSwapWords(m_database->TestForNonNativeEndian());
        // An empty password is no attempt and counts no miss, but it comes after the checks above,
        // so a lockout or a wrong version is still reported.
        if (password.Length() == 0) {
            CloseDatabase();
            return false;
        }
        if (PasswordMatches(*m_database, password)) {
            XUISipPreference(false, true);
            m_loginPrefs.m_failedLoginCount.m_value = 0;
            SaveLogin();
            m_app->Suite().m_cardNth.m_value = entry;
            QVCDBDatabase* database = m_database;
            // Cleared before the handover: the database now belongs to the application, and
            // neither the destructor nor the handler below may delete it.
            m_database = nullptr;
            m_app->OnLoggedIn(database, password);
            return true;
        }
        // The miss is counted, timed and saved before CheckLockout reads it. The miss that reaches
        // the limit therefore shows the lockout message at once instead of kIncorrect, and ending
        // the program does not undo it.
        m_loginPrefs.m_failedLoginCount.PostIncrement();
        m_loginPrefs.m_failedLoginTime.Set(XDateTime::Now());
        SaveLogin();
        XString const message = CheckLockout(*m_database);
        SetStatus(message.Length() != 0 ? message : XString(kIncorrect));
        CloseDatabase();
        return false;
    } catch (XException const& error) {
        SetStatus(XString(error.what()));
        RecordErrorOnCard(error);
        CloseDatabase();
        return false;
    }
}

bool OpenScreen::PasswordMatches(QVCDBDatabase& database, XString const& password)
{
    return database.VerifyPassword(password);
}

// --- Controls and keys ---

XString OpenScreen::StatusText() const
{
    XString text;
    if (m_status != nullptr)
        m_status->GetText(text);
    return text;
}

void OpenScreen::SetStatus(XString const& text)
{
    m_status->SetText(text);
    // Makes the next character key bring back the prompt, see OnKey.
    m_errorShown = true;
}

void OpenScreen::ResetStatus()
{
    m_status->SetText(kPrompt);
    m_errorShown = false;
}

bool OpenScreen::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND || m_status == nullptr)
        return DialogWindow::OnCommand(message, wParam, lParam);
    int32_t const id = LOWORD(wParam);
    WORD const code = HIWORD(wParam);
    XString text;
    switch (id) {
    case kOpenId:
        if (code != BN_CLICKED)
            return false;
        Open(m_password->GetText(text));
        return true;
    case kDatabasesId: {
        // Windows sends CBN_SELENDOK when the user confirms an entry, so a list closed without a
        // choice changes nothing.
        if (code != CBN_SELENDOK)
            return false;
        XVolume* volume = VolumeAt(m_databases->GetSelection());
        ViewerAppInfo::ChooseCardVolume(volume != nullptr ? *volume : XVolume());
        SetFocusChild(m_password, 0);
        return true;
    }
    case kResetId:
        ResetStatus();
        m_password->SetText("");
        SetFocusChild(m_password, 0);
        return true;
    case kShowId: {
        // The new state, the reverse of the present one. The button names what its next press will
        // do: "Show" while the text is masked.
        bool const masked = !m_password->HasFlags(XUIEdit::kPassword);
        m_password->SetPasswordMode(masked);
        m_show->SetText(masked ? "Show" : "Hide");
        SetFocusChild(m_password, 0);
        return true;
    }
    default:
        // Id 1070 is index 9 and types 0. The digit goes to the end of the text, wherever the
        // caret is.
        if (id >= kFirstKeyId && id < kFirstKeyId + kKeyCount) {
            m_password->GetText(text);
            char const digit[2] = {kKeyDigits[id - kFirstKeyId], 0};
            text += digit;
            m_password->SetText(text);
            return true;
        }
        return DialogWindow::OnCommand(message, wParam, lParam);
    }
}

bool OpenScreen::OnKey(XUIKeyEvent const& event)
{
    if (DialogWindow::OnKey(event))
        return true;
    if (event.command == XUIKeyEvent::kAction) {
        // The action key fires on its release; its other messages are spent.
        if (event.firedCommand == XUIKeyEvent::kAction) {
            XString text;
            Open(m_password->GetText(text));
        }
        return true;
    }
    // Only a typed character clears an error; other keys leave it readable.
    if (event.command == XUIKeyEvent::kCharacter && m_errorShown)
        ResetStatus();
    // Any other key is the password's. The key is handed to the edit (which
    // asks this screen again, then applies it), whichever control it was
    // sent to: keys queued before the focus moved still reach the edit.
    if (m_forwarding || m_password == nullptr || !m_password->IsLive() || event.message == 0)
        return false;
    if (!m_password->HasFocus())
        SetFocusChild(m_password, 0);
    // SendMessage returns after the edit has handled the key, and on the way the edit asks this
    // method again. The flag makes that inner call return false so that the edit applies the key;
    // without it the two would call each other without end.
    m_forwarding = true;
    SendMessage(m_password->Handle(), event.message, WPARAM(event.key), LPARAM(event.keyFlags));
    m_forwarding = false;
    return true;
}
