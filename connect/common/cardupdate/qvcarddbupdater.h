// QVCardDBUpdater: runs one "Update Card" for one user's card preferences.
// It binds the controller's preferences, local database, school list and
// vendor list, and the given card preferences; it owns none of them, and
// they must outlive it.
//
// Execute here is the entry point only: the pipeline behind it (imports,
// builder, verifier, photos, data exchange, card writer) is not in this
// build yet, so it refuses to run rather than report an update it did not do.
#pragma once

#include <cstdint>

#include "xfilespec.h"
#include "xstring.h"

class ILog;
class QVCardUpdatePrefs;
class QVConnectPrefs;
class QVLDBDatabase;
class XVector;

class QVCardDBUpdater {
public:
    explicit QVCardDBUpdater(QVCardUpdatePrefs* cardPrefs);
    ~QVCardDBUpdater();

    // One card update into the destination folder (the card's volume, or the
    // update service's folder when toServer). Every XException of its steps
    // reaches the caller.
    void Execute(XString const& password, XFileSpec const& destination, ILog* log, bool writeCard, bool qtUI,
                 bool encrypt, bool toServer, uint32_t cardID);

private:
    QVCardDBUpdater(QVCardDBUpdater const&) = delete;
    QVCardDBUpdater& operator=(QVCardDBUpdater const&) = delete;

    QVConnectPrefs* m_prefs;
    QVCardUpdatePrefs* m_cardPrefs;
    QVLDBDatabase* m_localDB;
    XVector* m_schools;
    XVector* m_vendors;
};
