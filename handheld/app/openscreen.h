#pragma once
// OpenScreen: the page shown while no database is open. It lists the
// storage cards that hold a card database (or the traces of a destroyed
// one), takes the password, checks the database's version and byte order
// and the bad-login lockout that the database carries (N allowed bad
// logins, M minutes; the count and the time of the last miss live in
// LoginPrefs), and hands a database opened with the right password to the
// application. With M = 0, N misses in a row destroy the database on the
// card.

#include <cstdint>

#include "dialogwindow.h"
#include "loginprefs.h"
#include "xstring.h"
#include "xvector.h"

class QVCDBDatabase;
class ViewerApp;
class ImageButton;
class XUIButton;
class XUIComboBox;
class XUIEdit;
class XUIImageView;
class XUILabel;
class XVolume;

class OpenScreen : public DialogWindow {
public:
    enum : int32_t {
        kDialogId = 530,
        kOpenId = 1000,
        kDatabasesId = 1002,
        kStatusId = 1003,
        kPasswordId = 1004,
        kShowId = 1005,
        kImageId = 1006,
        kDatabaseLabelId = 1007,
        kResetId = 1008,
        kFirstKeyId = 1061,
        kKeyCount = 10,
        kLogoBitmapId = 187
    };
    // The password set on the database object only to read the lockout
    // numbers, which are stored in the clear.
    static char const* const kLockoutProbePassword;

    explicit OpenScreen(ViewerApp* app);
    ~OpenScreen() override;

    void OnCreate() override;
    void SetBounds(XUIRect const& bounds) override;
    bool OnKey(XUIKeyEvent const& event) override;
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;

    void RefreshDatabases();
    // True when the password opened the database (handed to the
    // application); otherwise the status line tells why.
    bool Open(XString const& password);
    // The lockout's message, or the empty text when the login may go on.
    XString CheckLockout(QVCDBDatabase& database);
    void CloseDatabase();
    // Sets the data folder to the selected entry's volume and, when asked,
    // starts the packed-archive reader on it.
    bool PrepareSelectedVolume(bool startReader);

    LoginPrefs& Login() { return m_loginPrefs; }

protected:
    // Whether the password opens the database; raises what keeps the
    // database's information file from being read, which counts no miss.
    virtual bool PasswordMatches(QVCDBDatabase& database, XString const& password);

public:
    uint32_t VolumeCount() const { return m_volumes.Count(); }
    XString StatusText() const;

private:
    // The volume of a combo entry, null when the entry has none.
    XVolume* VolumeAt(int32_t entry) const;
    void ResetStatus();
    void SetStatus(XString const& text);
    void SaveLogin();

    ViewerApp* m_app;
    LoginPrefs m_loginPrefs;
    QVCDBDatabase* m_database = nullptr;
    XVector m_volumes{2};
    bool m_errorShown = false;
    bool m_forwarding = false;  // a key is being handed to the edit

    XUIImageView* m_image = nullptr;
    XUILabel* m_databaseLabel = nullptr;
    XUIComboBox* m_databases = nullptr;
    XUILabel* m_status = nullptr;
    XUIEdit* m_password = nullptr;
    ImageButton* m_reset = nullptr;
    XUIButton* m_show = nullptr;
    XUIButton* m_open = nullptr;
    XUIView* m_keypad = nullptr;
    XUIButton* m_keys[kKeyCount] = {};
};
