#pragma once
// LoginPrefs: the Open screen's bad-login record, under "Software\Quorvel
// Suite" beside the suite set but with its own version value ("Version",
// "1.0.0.0"), so either set is reset without the other.

#include "registryprefs.h"

class LoginPrefs : public RegistryPrefs {
public:
    // Every item at its default; nothing is read.
    LoginPrefs();

    UIntPref m_failedLoginCount;  // bad logins since the last good one or reset
    UIntPref m_lastCardID;        // card ID of the database last checked
    DateTimePref m_failedLoginTime;
};
