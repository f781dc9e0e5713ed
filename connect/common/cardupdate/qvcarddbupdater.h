// QVCardDBUpdater: runs one "Update Card" for one user's card preferences,
// from the school identities to the written card. Execute chains, in this
// order: the identity of every school in the local SCHL table, the SIS
// import of the schools with new files (and the table builder behind it),
// the verifier for the schools whose import asked for it, the photos, the
// card data exchange into the application's TempDB folder and finally the
// card layout (or, for the update service, the packed database in its
// folder).
//
// Progress: the run owns one two-bar progress object. Its job bar is
// published as QVConnectController::Progress for the SIGINT handler while
// Execute runs. The total bar counts units of one school's table links
// (76): I for the import (QVUniversalImport::GetImportUpdateCount), one per
// school with photo work, and with writeCard one per exchanged school plus
// one for the card write or server copy.
//
// Failures: every XException of a stage leaves Execute; the import and the
// photo step log their own errors and go on. A cancel request is seen by
// the next stage that advances the job bar and, at the latest, right after
// the photo step, so a cancelled run never returns normally. A locked card
// leaves the card untouched and raises "Can't update card: card locked."
// (code 0) after the card database was built in TempDB.
//
// Ownership: the updater binds the controller's preferences, local
// database, school list and vendor list, and the given card preferences; it
// owns none of them, and they must outlive it. The progress object, the
// stage objects and the device records live only inside Execute and are
// released on every way out of it, as is the published progress.
#pragma once

#include <cstdint>

#include "xfilespec.h"
#include "xstring.h"

class ILog;
class QVCardUpdatePrefs;
class QVConnectPrefs;
class QVLDBDatabase;
class XProgress;
class XVector;

class QVCardDBUpdater {
public:
    // The memory budget of a school database opened for the verifier.
    enum : uint32_t { kVerifyMemoryBudget = 200000000 };

    explicit QVCardDBUpdater(QVCardUpdatePrefs* cardPrefs);
    ~QVCardDBUpdater();

    // One card update into the destination folder (the card's volume, or the
    // update service's folder when toServer). The log receives every line of
    // the run; qtUI switches the bars to the front end's line protocol. With
    // writeCard off the run ends after the photo step and writes nothing.
    void Execute(XString const& password, XFileSpec const& destination, ILog* log, bool writeCard, bool qtUI,
                 bool encrypt, bool toServer, uint32_t cardID);

    // Clears the verify request of every school; the checks and the limit
    // stay.
    void ResetVerify();
    // Runs the verifier for every school whose verify request is set, in list
    // order, into the "Verify" folder of its import folder; a school with
    // findings gets a warning in the log of the running Execute's progress.
    void RunVerify();

private:
    QVCardDBUpdater(QVCardDBUpdater const&) = delete;
    QVCardDBUpdater& operator=(QVCardDBUpdater const&) = delete;

    // Writes every school's name and vendor ID into its local SCHL record
    // (made when missing). A school without a vendor (one made in memory for
    // the run) is linked to the vendor list's default vendor first.
    void PutSchoolIdentities();

    QVConnectPrefs* m_prefs;
    QVCardUpdatePrefs* m_cardPrefs;
    QVLDBDatabase* m_localDB;
    XVector* m_schools;  // QVSchoolConf*
    XVector* m_vendors;  // QVVendor*
    XProgress* m_progress;  // the running Execute's, else null
};
