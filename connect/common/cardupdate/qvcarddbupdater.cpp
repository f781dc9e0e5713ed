#include "qvcarddbupdater.h"

#include "qvconnectcontroller.h"
#include "xexception.h"

QVCardDBUpdater::QVCardDBUpdater(QVCardUpdatePrefs* cardPrefs)
    : m_prefs(&QVConnectController::Prefs),
      m_cardPrefs(cardPrefs),
      m_localDB(QVConnectController::LocalDB),
      m_schools(&QVConnectController::Schools),
      m_vendors(&QVConnectController::Vendors)
{
}

QVCardDBUpdater::~QVCardDBUpdater() = default;

void QVCardDBUpdater::Execute(XString const&, XFileSpec const&, ILog*, bool, bool, bool, bool, uint32_t)
{
    throw XException("Card Update is not available in this build.", 0);
}
