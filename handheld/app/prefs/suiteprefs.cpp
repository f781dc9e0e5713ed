/*
 * Holds the suite's settings as registry items and keeps two name formatters in step with the
 * stored format strings. Loading reads the items first, then applies the formats or falls back to
 * a standard pair. SetNameFormat is the one place that sets name, strings and formatters together.
 */
#include "suiteprefs.h"

#include "xstrutil.h"

namespace {

uint32_t const kCreator = 0x51537569;  // 'QSui'

}  // namespace

// Items given a null name stay in memory. The second scanner thus stores only its connected flag,
// and the third, which starts as connected, stores nothing.
ScannerPrefs::ScannerPrefs(RegistryPrefs* owner, char const* connectedName, char const* offsetName,
                           char const* lengthName, bool connected)
    : m_connected(owner, connectedName, connected), m_offset(owner, offsetName, 0, 0, 0),
      m_length(owner, lengthName, 6, 0, 0)
{
}

SuitePrefs::SuitePrefs()
    : RegistryPrefs(kCreator, "Software\\Quorvel Suite", "Prefs Version", XVersion("1.0.1.0")),
      m_scanners{{this, "ACG Scanner Connected", "ACG Scanner Offset", "ACG Scanner Length", false},
                 {this, "Grabba Scanner Connected", nullptr, nullptr, false},
                 {this, nullptr, nullptr, nullptr, true}},
      m_cardNth(this, "Card Nth", 0, 0, 0),
      m_firstURINth(this, "FirstURINth", -1, 0, 0),
      m_lastURINth(this, "LastURINth", -1, 0, 0),
      m_curURINth(this, "CurURINth", -1, 0, 0),
      m_uriSlotCount(this, "URISlotCount", 100, 0, 0),
      m_school(this, "School"),
      m_sipShiftState(this, "SIP Shift State", 0, 0, 0),
      m_sipUp(this, "SIP Up", false),
      m_lastScannerViewed(this, "Last Scanner Viewed", 0, 0, 0),
      m_nameFormatName(this, "Name Format Name"),
      m_shortNameFormat(this, "ShortNameFormat"),
      m_longNameFormat(this, "LongNameFormat"),
      m_dialerPrefix(this, "Dialer Prefix"),
      m_dialerAreaCode(this, "Dialer Area Code"),
      m_dialerExtension(this, "Dialer Extension"),
      m_dialerDialExtension(this, "Dialer Dial Extension", false),
      m_dialerSuffix(this, "Dialer Suffix"),
      m_timeoutSeconds(this, "Timeout Seconds", kDefaultTimeoutSeconds, 0, 0),
      m_emailAccount(this, "Email Account"),
      m_longFormatter("F L"),
      m_shortFormatter("F1. L")
{
}

void SuitePrefs::LoadSave(bool save)
{
    RegistryPrefs::LoadSave(save);
    // The test also does the work: when both strings are present, the SetFormat calls set the
    // formatters, long before short. If either refuses, SetNameFormat sets both again. With an
    // empty registry the name is empty too, which gives "Last, First".
    if (!save) {
        // A format that names no part would empty every name shown with it,
        // so it counts as missing, like an empty one.
        if (m_nameFormatName.Length() == 0 || m_shortNameFormat.Length() == 0 ||
            !m_longFormatter.SetFormat(m_longNameFormat.Get()) ||
            !m_shortFormatter.SetFormat(m_shortNameFormat.Get()))
            SetNameFormat(m_nameFormatName.Get());
    }
    // A timeout of 0 or less would lock the viewer at the first idle moment
    // after every login; above 120 it is out of the dialog's range.
    if (m_timeoutSeconds.m_value > kMaxTimeoutSeconds || m_timeoutSeconds.m_value <= 0)
        m_timeoutSeconds.m_value = kDefaultTimeoutSeconds;
}

void SuitePrefs::SetNameFormat(char const* name)
{
    // The comparison ignores case, so "first last" matches and is stored as "First Last". Null,
    // empty and unknown names take the other branch, so a valid pair results in each case.
    if (name != nullptr && XStrCmpCI(name, "First Last") == 0) {
        m_nameFormatName = XString("First Last");
        m_longNameFormat = XString("F L");
        m_shortNameFormat = XString("F1 L");
    } else {
        m_nameFormatName = XString("Last, First");
        m_longNameFormat = XString("L, F");
        m_shortNameFormat = XString("L, F1");
    }
    // Done after the strings are set, so the formatters match what the next save will store.
    m_longFormatter.SetFormat(m_longNameFormat.Get());
    m_shortFormatter.SetFormat(m_shortNameFormat.Get());
}
