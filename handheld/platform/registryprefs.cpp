/*
 * Loads and saves a chain of typed preference items as registry values under one key path in two
 * roots. The set's LoadSave walks the chain and calls each named item, which turns its value into
 * a number or a text and calls back the set's read and write methods. Those open both keys for the
 * single call, convert the name to UTF-16 and leave the byte work to the query and set helpers.
 * The base constructor builds the version item, so it heads the chain and a load can stop before
 * it touches the other items.
 */
#include "registryprefs.h"

#include <vector>

#include "wce.h"
#include "xexception.h"

namespace {

constexpr DWORD kReadBufferBytes = 260;
constexpr uint32_t kMessageSize = 1024;
char const* const kDateTimePattern = "YYYYMMDD HH:NN:SS:LLL";

// The system's text for an error code.
[[noreturn]] void ThrowSystemError(DWORD error)
{
    WCHAR text[kMessageSize + 1];
    // When the system has no text for the code, the buffer holds nothing usable, so the message
    // carries the number instead.
    if (FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                      kMessageSize + 1, nullptr) == 0)
        XException::ThrowFHelper(0, "Registry error %u.", unsigned(error));
    char narrow[kMessageSize + 1];
    XWCharToStr(narrow, sizeof narrow, text);
    throw XException(narrow, 0);
}

// A name or text in UTF-16, whole and terminated.
std::u16string Wide(char const* text)
{
    XString narrow(text != nullptr ? text : "");
    // One unit for each narrow character and one for the terminator. The resize below cuts at the
    // first NUL, so that size() counts the text alone, as the path checks and WriteString need.
    std::u16string wide(narrow.Length() + 1, u'\0');
    narrow.WinToWChar(&wide[0], uint32_t(wide.size()));
    wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
    return wide;
}

// The set's keys under both roots, open for one read or write.
class OpenKeys {
public:
    OpenKeys(XString const& keyPath, REGSAM access)
    {
        std::u16string path = Wide(keyPath.Get());
        // The length is tested before the trailing backslash is removed, so that character counts
        // towards the limit.
        if (path.size() > MAX_PATH)
            XException::ThrowFHelper(0, "Registry key path too long: %s", keyPath.Get());
        if (!path.empty() && path.back() == u'\\')
            path.pop_back();
        DWORD disposition;
        // This call creates the key when it is missing, so even a read on an empty registry
        // succeeds here and simply finds no values.
        LONG error = RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, access, nullptr, &m_user,
                                    &disposition);
        // Throwing here leaks nothing: the destructor does not run for a half-built object, but no
        // key is open yet.
        if (error != ERROR_SUCCESS)
            ThrowSystemError(DWORD(error));
        if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, access, nullptr, &m_machine,
                           &disposition) != ERROR_SUCCESS)
            m_machine = nullptr;
    }
    ~OpenKeys()
    {
        if (m_machine != nullptr)
            RegCloseKey(m_machine);
        // Needs no null test, since the constructor throws when this key does not open.
        RegCloseKey(m_user);
    }
    // A copy would close the same handles a second time.
    OpenKeys(OpenKeys const&) = delete;
    OpenKeys& operator=(OpenKeys const&) = delete;

    // The user's key, then the machine's (null when it did not open).
    HKEY Key(int i) const { return i == 0 ? m_user : m_machine; }

private:
    HKEY m_user = nullptr;
    HKEY m_machine = nullptr;
};

bool QueryLong(HKEY key, WCHAR const* name, uint32_t& value)
{
    // Zeroed so that a value shorter than four bytes reads with zero high bytes. A longer one does
    // not fit, the query fails, and the caller tries the next root. The type is not looked at, and
    // value is written only on success.
    BYTE bytes[4] = {0, 0, 0, 0};
    DWORD size = sizeof bytes;
    DWORD type;
    if (RegQueryValueEx(key, name, nullptr, &type, bytes, &size) != ERROR_SUCCESS)
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

// A text value, read again at the size the registry asks for when it is
// longer than the first buffer. Only the bytes returned are used, up to the
// first NUL: a value stored without a terminator (or a number) is never
// read past its end.
bool QueryText(HKEY key, WCHAR const* name, XString& target)
{
    std::vector<BYTE> bytes(kReadBufferBytes);
    DWORD size = DWORD(bytes.size());
    DWORD type;
    LONG error = RegQueryValueEx(key, name, nullptr, &type, bytes.data(), &size);
    // The failed call has put the needed byte count in size. A text of 300 characters with its
    // terminator takes 602 bytes, more than the first 260, so it is read again into a buffer of
    // 602.
    if (error == ERROR_MORE_DATA) {
        bytes.resize(size);
        error = RegQueryValueEx(key, name, nullptr, &type, bytes.data(), &size);
    }
    if (error != ERROR_SUCCESS)
        return false;
    // The smaller of the two sizes keeps the loop inside the buffer, and the division drops an odd
    // last byte: 3 bytes give 1 unit.
    size_t units = (size < bytes.size() ? size : bytes.size()) / 2;
    std::u16string text;
    for (size_t i = 0; i < units; ++i) {
        char16_t unit = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    target.WCharToWin(text.c_str(), int32_t(text.size()));
    return true;
}

void SetValue(OpenKeys const& keys, WCHAR const* name, DWORD type, BYTE const* data, DWORD size)
{
    for (int i = 0; i < 2; ++i)
        if (keys.Key(i) != nullptr)
            RegSetValueEx(keys.Key(i), name, 0, type, data, size);
}

}  // namespace

// ---------------------------------------------------------------------------
// The set

RegistryPrefs::RegistryPrefs(uint32_t creator, char const* keyPath, char const* versionName,
                             XVersion const& expectedVersion)
    : m_creator(creator),
      m_keyPath(keyPath != nullptr ? keyPath : ""),
      m_expectedVersion(expectedVersion),
      m_first(nullptr),
      m_last(nullptr),
      m_version(nullptr)
{
    m_version = new VersionPref(this, versionName, XVersion("0.0.0.0"));
}

RegistryPrefs::~RegistryPrefs()
{
    // The items of a derived set are members already destroyed at this point, so the chain must
    // not be followed here. The version item is the one the set created itself.
    delete m_version;
}

// Runs inside the PrefItem constructor, before the derived part of the item exists, so it may
// store the pointer but not call LoadSave. Items are not unlinked when destroyed; they have to
// live as long as the chain is walked.
void RegistryPrefs::Link(PrefItem* item)
{
    if (m_last == nullptr)
        m_first = item;
    else
        m_last->m_next = item;
    m_last = item;
}

// A save stores the expected version, so a set saved before it was ever
// loaded does not store "0.0.0.0" and lose its values at the next load.
void RegistryPrefs::LoadSave(bool save)
{
    if (save)
        m_version->m_value = m_expectedVersion;
    for (PrefItem* item = m_first; item != nullptr; item = item->m_next) {
        if (item->m_name != nullptr)
            item->LoadSave(save);
        if (!save && item == m_version && m_version->m_value != m_expectedVersion) {
            m_version->m_value = m_expectedVersion;
            return;
        }
    }
}

uint32_t RegistryPrefs::ReadLong(char const* name, uint32_t current)
{
    OpenKeys keys(m_keyPath, KEY_READ);
    std::u16string wideName = Wide(name);
    // QueryLong changes current only when it succeeds, so the caller's value survives if neither
    // root has the name.
    for (int i = 0; i < 2; ++i)
        if (keys.Key(i) != nullptr && QueryLong(keys.Key(i), wideName.c_str(), current))
            break;
    return current;
}

bool RegistryPrefs::ReadBool(char const* name, bool current)
{
    return ReadLong(name, current ? 1 : 0) != 0;
}

bool RegistryPrefs::ReadText(char const* name, XString& target)
{
    OpenKeys keys(m_keyPath, KEY_READ);
    std::u16string wideName = Wide(name);
    for (int i = 0; i < 2; ++i)
        if (keys.Key(i) != nullptr && QueryText(keys.Key(i), wideName.c_str(), target))
            return true;
    return false;
}

void RegistryPrefs::ReadString(char const* name, XString& target)
{
    ReadText(name, target);
}

void RegistryPrefs::WriteLong(char const* name, uint32_t value)
{
    OpenKeys keys(m_keyPath, KEY_WRITE);
    // Low byte first, the order QueryLong puts together again: 0x01020304 is stored as 04 03 02
    // 01.
    BYTE const bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    SetValue(keys, Wide(name).c_str(), REG_DWORD, bytes, sizeof bytes);
}

// REG_SZ of (length + 1) × 2 bytes: the text and its terminator.
void RegistryPrefs::WriteString(char const* name, XString const& value)
{
    OpenKeys keys(m_keyPath, KEY_WRITE);
    std::u16string text = Wide(value.Get());
    std::vector<BYTE> bytes;
    bytes.reserve((text.size() + 1) * 2);
    // The loop includes the index size(), where c_str() holds the terminator: "ab" becomes 61 00
    // 62 00 00 00.
    for (size_t i = 0; i <= text.size(); ++i) {
        bytes.push_back(BYTE(text.c_str()[i]));
        bytes.push_back(BYTE(text.c_str()[i] >> 8));
    }
    SetValue(keys, Wide(name).c_str(), REG_SZ, bytes.data(), DWORD(bytes.size()));
}

// ---------------------------------------------------------------------------
// Items

PrefItem::PrefItem(RegistryPrefs* owner, char const* name) : m_next(nullptr), m_owner(owner), m_name(name)
{
    owner->Link(this);
}

BoolPref::BoolPref(RegistryPrefs* owner, char const* name, bool defaultValue)
    : PrefItem(owner, name), m_value(defaultValue)
{
}

void BoolPref::LoadSave(bool save)
{
    if (save)
        Owner()->WriteLong(Name(), m_value ? 1 : 0);
    else
        m_value = Owner()->ReadBool(Name(), m_value);
}

IntPref::IntPref(RegistryPrefs* owner, char const* name, int32_t defaultValue, int32_t minimum, int32_t maximum)
    : PrefItem(owner, name), m_value(defaultValue), m_minimum(minimum), m_maximum(maximum)
{
}

void IntPref::LoadSave(bool save)
{
    if (save) {
        Owner()->WriteLong(Name(), uint32_t(m_value));
        return;
    }
    // The casts keep the bits, so a negative number survives the unsigned storage: -7 is stored as
    // 0xFFFFFFF9 and comes back as -7.
    m_value = int32_t(Owner()->ReadLong(Name(), uint32_t(m_value)));
    // Equal bounds switch the check off. With the range 0 to 10, a 9 stays and a 10 becomes 0. The
    // check also runs when nothing was read, so an out-of-range current value is replaced too.
    if (m_minimum != m_maximum && (m_value < m_minimum || m_value >= m_maximum))
        m_value = m_minimum;
}

UIntPref::UIntPref(RegistryPrefs* owner, char const* name, uint32_t defaultValue, uint32_t minimum,
                   uint32_t maximum)
    : PrefItem(owner, name), m_value(defaultValue), m_minimum(minimum), m_maximum(maximum)
{
}

void UIntPref::LoadSave(bool save)
{
    if (save) {
        Owner()->WriteLong(Name(), m_value);
        return;
    }
    m_value = Owner()->ReadLong(Name(), m_value);
    // A stored 0xFFFFFFFF counts here as the largest number, not as -1, and so fails the upper
    // bound.
    if (m_minimum != m_maximum && (m_value < m_minimum || m_value >= m_maximum))
        m_value = m_minimum;
}

StringPref::StringPref(RegistryPrefs* owner, char const* name, char const* defaultValue)
    : PrefItem(owner, name), XString(defaultValue != nullptr ? defaultValue : "")
{
}

void StringPref::LoadSave(bool save)
{
    if (save)
        Owner()->WriteString(Name(), *this);
    else
        Owner()->ReadString(Name(), *this);
}

DatePref::DatePref(RegistryPrefs* owner, char const* name) : PrefItem(owner, name) {}

void DatePref::LoadSave(bool save)
{
    if (save)
        Owner()->WriteLong(Name(), m_value.Raw());
    else
        m_value = XDate(Owner()->ReadLong(Name(), m_value.Raw()));
}

DateTimePref::DateTimePref(RegistryPrefs* owner, char const* name) : PrefItem(owner, name) {}

void DateTimePref::LoadSave(bool save)
{
    if (save) {
        Owner()->WriteString(Name(), m_value.ToString(XString(kDateTimePattern)));
        return;
    }
    XString text;
    if (!Owner()->ReadText(Name(), text))
        return;
    // Parsed into a separate object so that a text that fails halfway cannot disturb the value
    // already held.
    XDateTime parsed;
    if (parsed.FromString(kDateTimePattern, text.Get()))
        m_value = parsed;
}

VersionPref::VersionPref(RegistryPrefs* owner, char const* name, XVersion const& defaultValue)
    : PrefItem(owner, name), m_value(defaultValue)
{
}

void VersionPref::LoadSave(bool save)
{
    if (save) {
        Owner()->WriteString(Name(), m_value.ToString(4));
        return;
    }
    // The local text starts empty, so a missing value and an empty one look alike, and both leave
    // m_value alone.
    XString text;
    Owner()->ReadString(Name(), text);
    if (text.Length() != 0)
        m_value.FromString(text.Get());
}
