/*
 * Ties the bad-login items to their registry key and value names, with both numbers starting at 0.
 */
#include "loginprefs.h"

LoginPrefs::LoginPrefs()
    : RegistryPrefs(0x51537569 /* 'QSui' */, "Software\\Quorvel Suite", "Version", XVersion("1.0.0.0")),
      m_failedLoginCount(this, "Failed Login Count", 0, 0, 0),
      m_lastCardID(this, "Last Card ID", 0, 0, 0),
      m_failedLoginTime(this, "Failed Login Time")
{
}
