// Kernel calls: last error, handles, clock, system and locale queries,
// currency text and error messages.

#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <thread>

#include "wceinternal.h"

namespace {

// Answers the kernel-level calls of the simulated device: errors, handles, time, system and locale
// queries, currency text and messages. Handles live in one process-wide table, and time comes
// either from the device's fake clock or from the host; both are reached under StateMutex(). Dates
// pass through a single form, milliseconds since 1601, which the civil-date helpers convert in
// both directions. Queries read the current profile, which can also prescribe an error for some of
// them. Failures are reported through a last error kept separately for each thread, and success
// does not reset it to zero.
thread_local DWORD t_lastError = 0;

// Owns the live kernel objects, keyed by handle value. Values start at 0x1000 and rise by 4, and
// the counter is kept when the table is emptied between devices.
struct HandleTable {
    std::map<uintptr_t, std::unique_ptr<wce::KernelObject>> objects;
    // Never reused: a stale handle stays stale.
    uintptr_t next = 0x1000;
};

// Built on first use. The functions here touch the table only while holding StateMutex().
HandleTable& Handles()
{
    static HandleTable table;
    return table;
}

// Days between 1 January 1601 and 1 January 1970.
constexpr int64_t kDays1601To1970 = 134774;

// Days from 1 January 1601 to a date of the proleptic Gregorian calendar
// (counting whole 400-year eras from 1 March of year 0).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // at the very end of a year.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years: year -1 falls in era -1,
    // not 0.
    int64_t const era = (y >= 0 ? y : y - 399) / 400;
    unsigned const yoe = unsigned(y - era * 400);
    // Day of the year counted from 1 March. The 153/5 term adds up the month lengths: for April it
    // gives 155 / 5 = 31, the days of March.
    unsigned const doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    unsigned const doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 days lie between 1 March of year 0 and 1 January 1970.
    // For 1 January 1601 the era is 4 and the day in it 306, so 584388 + 306 - 719468 + 134774 =
    // 0.
    return era * 146097 + int64_t(doe) - 719468 + kDays1601To1970;
}

// The inverse of DaysFromCivil, through the same eras and March-based years. Day 0 gives era 4,
// day 306 of it, month index 10 and so 1 January; the year is 1600 plus 1, because January belongs
// to the next calendar year.
void CivilFromDays(int64_t days1601, int& y, unsigned& m, unsigned& d)
{
    int64_t const z = days1601 - kDays1601To1970 + 719468;
    int64_t const era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned const doe = unsigned(z - era * 146097);
    // Leap days are taken out before dividing by 365. The last term matters only for day 146096,
    // the end of an era, which would otherwise come out as year 400 instead of 399.
    unsigned const yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    unsigned const doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned const mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = int(int64_t(yoe) + era * 400 + (m <= 2));
}

// Converts the host's time to local calendar fields first, so the result follows the time zone and
// jumps when daylight saving changes. A leap second, reported as 60, is held at 59. The weekday is
// left 0 because the conversion ignores it.
uint64_t RealLocalMilliseconds()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local;
    time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    SYSTEMTIME t{WORD(local.tm_year + 1900), WORD(local.tm_mon + 1), 0, WORD(local.tm_mday),
                 WORD(local.tm_hour), WORD(local.tm_min), WORD(std::min(local.tm_sec, 59)),
                 WORD(now.tv_nsec / 1000000)};
    return wce::MillisecondsFromSystemTime(t);
}

// Counts from the first call, not from the start of the host, and uses the steady clock so that
// setting the host's time has no effect. The 32-bit result wraps after 2^32 ms, about 49.7 days.
DWORD RealTicks()
{
    static auto const start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - start;
    return DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// The accepted identifiers all share the profile's one set of locale data.
bool KnownLocale(LCID locale)
{
    return locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT || locale == 0 || locale == 0x409;
}

}  // namespace

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}

namespace wce {

// The mutex is not recursive: code holding it must not call AddHandle, FindHandle,
// LocalMilliseconds or anything else that locks it, or the thread deadlocks.
std::mutex& StateMutex()
{
    static std::mutex m;
    return m;
}

// The table takes ownership of the object, and the caller keeps only the handle value.
HANDLE AddHandle(std::unique_ptr<KernelObject> object)
{
    std::lock_guard<std::mutex> lock(StateMutex());
    HandleTable& t = Handles();
    uintptr_t id = t.next;
    t.next += 4;
    t.objects[id] = std::move(object);
    return reinterpret_cast<HANDLE>(id);
}

// A handle of another kind fails just like an unknown one. The pointer returned is borrowed and
// used after the lock is released, so it is good only until the handle is removed or the table is
// cleared.
KernelObject* FindHandle(HANDLE handle, KernelObject::Kind kind)
{
    std::lock_guard<std::mutex> lock(StateMutex());
    auto& objects = Handles().objects;
    auto it = objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == objects.end() || it->second->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second.get();
}

bool RemoveHandle(HANDLE handle)
{
    // Declared outside the locked block so that the destructor runs after the unlock; one that
    // takes StateMutex() itself would otherwise deadlock.
    std::unique_ptr<KernelObject> object;
    {
        std::lock_guard<std::mutex> lock(StateMutex());
        auto& objects = Handles().objects;
        auto it = objects.find(reinterpret_cast<uintptr_t>(handle));
        if (it == objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        object = std::move(it->second);
        objects.erase(it);
    }
    return true;  // the object is freed outside the lock
}

// Swaps the whole table out under the lock and frees the objects after it. The counter is left
// alone, so handles of a stopped device never match a later object.
void ClearHandles()
{
    std::map<uintptr_t, std::unique_ptr<KernelObject>> objects;
    {
        std::lock_guard<std::mutex> lock(StateMutex());
        objects.swap(Handles().objects);
    }
}

// Does no range checks and ignores the weekday; callers supply a valid date. 2 January 1601 at
// 01:00 gives 86400000 + 3600000 = 90000000. The 60ull factors keep the arithmetic in 64 bits.
uint64_t MillisecondsFromSystemTime(SYSTEMTIME const& t)
{
    int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay);
    return uint64_t(days) * 86400000ull + ((t.wHour * 60ull + t.wMinute) * 60ull + t.wSecond) * 1000ull +
           t.wMilliseconds;
}

SYSTEMTIME SystemTimeFromMilliseconds(uint64_t ms)
{
    int64_t days = int64_t(ms / 86400000ull);
    uint64_t rest = ms % 86400000ull;
    int y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    SYSTEMTIME t;
    t.wYear = WORD(y);
    t.wMonth = WORD(m);
    t.wDay = WORD(d);
    // Sunday is 0, so day 0 must give 1.
    t.wDayOfWeek = WORD((days + 1) % 7);  // 1 January 1601 was a Monday
    t.wHour = WORD(rest / 3600000);
    t.wMinute = WORD(rest / 60000 % 60);
    t.wSecond = WORD(rest / 1000 % 60);
    t.wMilliseconds = WORD(rest % 1000);
    return t;
}

// The lock is held while the real clock is read too, which works because RealLocalMilliseconds
// does not lock.
uint64_t LocalMilliseconds()
{
    std::lock_guard<std::mutex> lock(StateMutex());
    Device* device = CurrentDevice();
    if (device && device->fakeClock)
        return device->fakeLocalMs;
    return RealLocalMilliseconds();
}

FILETIME FileTimeFromHost(int64_t seconds, long nanoseconds)
{
    struct tm local;
    time_t t = time_t(seconds);
    localtime_r(&t, &local);
    SYSTEMTIME s{WORD(local.tm_year + 1900), WORD(local.tm_mon + 1), 0, WORD(local.tm_mday),
                 WORD(local.tm_hour), WORD(local.tm_min), WORD(std::min(local.tm_sec, 59)), 0};
    // A file time counts units of 100 ns, 10000 to the millisecond. The milliseconds field above
    // is 0 because the whole fraction of the second is added here from the nanoseconds.
    uint64_t units = MillisecondsFromSystemTime(s) * 10000ull + uint64_t(nanoseconds) / 100;
    return FILETIME{DWORD(units), DWORD(units >> 32)};
}

}  // namespace wce

// Tries the kinds that may be closed this way one by one. Find, Module and Key handles are refused
// with ERROR_INVALID_HANDLE even when they are live.
BOOL CloseHandle(HANDLE handle)
{
    using K = wce::KernelObject::Kind;
    for (K kind : {K::File, K::Process, K::Thread, K::Serial})
        if (wce::FindHandle(handle, kind))
            return wce::RemoveHandle(handle) ? TRUE : FALSE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

// --- Clock ---

DWORD GetTickCount()
{
    {
        // The lock covers only the look at the device and is released before the real ticks are
        // read.
        std::lock_guard<std::mutex> lock(wce::StateMutex());
        wce::Device* device = wce::CurrentDevice();
        if (device && device->fakeClock)
            return device->fakeTicks;
    }
    return RealTicks();
}

void GetLocalTime(SYSTEMTIME* time)
{
    if (time)
        *time = wce::SystemTimeFromMilliseconds(wce::LocalMilliseconds());
}

// With a fake clock no time passes on the host: ticks and local time move forward together and the
// call returns at once.
void Sleep(DWORD milliseconds)
{
    {
        // The block ends before the real sleep, so other threads can use the clock and handles
        // meanwhile.
        std::lock_guard<std::mutex> lock(wce::StateMutex());
        wce::Device* device = wce::CurrentDevice();
        if (device && device->fakeClock) {
            device->fakeTicks += milliseconds;
            device->fakeLocalMs += milliseconds;
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

BOOL FileTimeToSystemTime(FILETIME const* fileTime, SYSTEMTIME* systemTime)
{
    // The top bit must be clear, as file times are valid only up to 2^63 - 1.
    if (fileTime == nullptr || systemTime == nullptr || (fileTime->dwHighDateTime & 0x80000000u)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint64_t units = (uint64_t(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    *systemTime = wce::SystemTimeFromMilliseconds(units / 10000);
    return TRUE;
}

// Year 30827 is the last whole year whose file time keeps the top bit clear, matching the limit in
// FileTimeToSystemTime. The weekday is neither checked nor used.
BOOL SystemTimeToFileTime(SYSTEMTIME const* s, FILETIME* fileTime)
{
    if (s == nullptr || fileTime == nullptr || s->wYear < 1601 || s->wYear > 30827 || s->wMonth < 1 ||
        s->wMonth > 12 || s->wDay < 1 || s->wDay > 31 || s->wHour > 23 || s->wMinute > 59 || s->wSecond > 59 ||
        s->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint64_t units = wce::MillisecondsFromSystemTime(*s) * 10000ull;
    *fileTime = FILETIME{DWORD(units), DWORD(units >> 32)};
    return TRUE;
}

// --- System queries ---

BOOL GetVersionEx(OSVERSIONINFO* info)
{
    WCEProfile const& p = wce::CurrentProfile();
    // The caller must fill in the structure size beforehand. On failure the structure is left
    // untouched.
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (p.versionError) {
        SetLastError(p.versionError);
        return FALSE;
    }
    info->dwMajorVersion = p.majorVersion;
    info->dwMinorVersion = p.minorVersion;
    info->dwBuildNumber = p.buildNumber;
    info->dwPlatformId = VER_PLATFORM_WIN32_CE;
    // Cutting to 127 units leaves room for the terminator in the 128-unit field, so the copy
    // cannot fail for lack of space.
    std::u16string sp = p.servicePack.substr(0, 127);
    wce::CopyOut(sp, info->szCSDVersion, 128);
    return TRUE;
}

BOOL SystemParametersInfo(UINT action, UINT param, void* target, UINT)
{
    WCEProfile const& p = wce::CurrentProfile();
    std::u16string const* text;
    DWORD error;
    // Only these two text queries are answered. An error set in the profile wins over its text.
    if (action == SPI_GETPLATFORMTYPE) {
        text = &p.platform;
        error = p.platformError;
    } else if (action == SPI_GETOEMINFO) {
        text = &p.oemInfo;
        error = p.oemError;
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (error) {
        SetLastError(error);
        return FALSE;
    }
    // The size is given in bytes while CopyOut counts units, so 64 bytes hold 31 characters and
    // the terminator.
    return wce::CopyOut(*text, static_cast<WCHAR*>(target), param / sizeof(WCHAR)) ? TRUE : FALSE;
}

// The screen size comes from its own profile fields and is never looked up in the metrics map. An
// unknown index gives 0 without setting an error.
int GetSystemMetrics(int index)
{
    WCEProfile const& p = wce::CurrentProfile();
    if (index == SM_CXSCREEN)
        return p.screenWidth;
    if (index == SM_CYSCREEN)
        return p.screenHeight;
    auto metric = p.systemMetrics.find(index);
    return metric == p.systemMetrics.end() ? 0 : metric->second;
}

// Only null, meaning the running program, is accepted as module. The result is the length without
// the terminator, or the full capacity when the path was cut.
DWORD GetModuleFileName(HMODULE module, WCHAR* target, DWORD capacity)
{
    if (module != nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::u16string const& path = wce::CurrentProfile().programPath;
    if (target == nullptr || capacity == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() + 1 > capacity) {
        // Cut to fit, as the system does.
        std::memcpy(target, path.data(), (capacity - 1) * sizeof(WCHAR));
        // With capacity 5 a longer path leaves 4 characters and this terminator, and 5 is
        // returned.
        target[capacity - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return capacity;
    }
    wce::CopyOut(path, target, capacity);
    return DWORD(path.size());
}

// --- Locale ---

int GetLocaleInfo(LCID locale, LCTYPE item, WCHAR* target, int capacity)
{
    WCEProfile const& p = wce::CurrentProfile();
    auto it = p.localeItems.find(item);
    if (!KnownLocale(locale) || it == p.localeItems.end() || capacity < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A capacity of 0 asks for the size needed, terminator included; target is not touched.
    if (capacity == 0)
        return int(it->second.size() + 1);
    if (!wce::CopyOut(it->second, target, size_t(capacity)))
        return 0;
    return int(it->second.size() + 1);
}

// Formats a plain decimal string on its digits, without floating point, so long amounts lose
// nothing. The input is an optional minus, digits and an optional point with digits, whatever the
// locale's own separators are.
int GetCurrencyFormat(LCID locale, DWORD flags, WCHAR const* value, void const* format, WCHAR* target,
                      int capacity)
{
    WCEProfile const& p = wce::CurrentProfile();
    if (!KnownLocale(locale) || flags != 0 || format != nullptr || value == nullptr || capacity < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string v(value);
    size_t i = 0;
    bool negative = false;
    if (i < v.size() && v[i] == u'-') {
        negative = true;
        ++i;
    }
    std::string whole, fraction;
    while (i < v.size() && v[i] >= u'0' && v[i] <= u'9')
        whole += char(v[i++]);
    if (i < v.size() && v[i] == u'.') {
        ++i;
        while (i < v.size() && v[i] >= u'0' && v[i] <= u'9')
            fraction += char(v[i++]);
    }
    // Leftover text such as the comma in "1,5" is refused, as is an input without digits. "5." and
    // ".5" both pass.
    if (i != v.size() || (whole.empty() && fraction.empty())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (whole.empty())
        whole = "0";

    // Round half away from zero to the locale's decimals, on the digits.
    size_t const decimals = size_t(p.currencyDecimals);
    // The digits are held without the point, cut or padded to the locale's decimals: with two
    // decimals "1.5" becomes "150".
    std::string digits = whole + fraction.substr(0, decimals);
    digits.append(decimals - std::min(decimals, fraction.size()), '0');
    // The first dropped digit alone decides. With two decimals "2.345" becomes "235", and in
    // "9.995" the carry runs through "999" to give "1000".
    if (fraction.size() > decimals && fraction[decimals] >= '5') {
        size_t k = digits.size();
        while (k > 0) {
            --k;
            if (digits[k] == '9') {
                digits[k] = '0';
            } else {
                ++digits[k];
                break;
            }
            // Reached with k at 0 only when the digits were all nines, so the number grows by one
            // digit.
            if (k == 0)
                digits.insert(digits.begin(), '1');
        }
    }
    // Measured after rounding so that a digit added by the carry falls into the whole part: "1000"
    // splits into "10" and "00".
    size_t const wholeLen = digits.size() - decimals;
    std::string intPart = digits.substr(0, wholeLen);
    while (intPart.size() > 1 && intPart[0] == '0')
        intPart.erase(0, 1);
    // Decides on the rounded digits, so "-0.004" with two decimals is zero and gets no
    // parentheses.
    bool const zero = intPart == "0" && digits.find_first_not_of('0', wholeLen) == std::string::npos;

    std::u16string grouped;
    for (size_t k = 0; k < intPart.size(); ++k) {
        // A separator goes in wherever the digits still to come are a multiple of three: 1234567
        // is split before the 2 and the 5.
        if (k > 0 && (intPart.size() - k) % 3 == 0)
            grouped += p.thousandSeparator;
        grouped += char16_t(intPart[k]);
    }
    std::u16string amount = p.currencySymbol + grouped;
    if (decimals > 0) {
        amount += p.decimalSeparator;
        for (size_t k = wholeLen; k < digits.size(); ++k)
            amount += char16_t(digits[k]);
    }
    // A negative amount is written in parentheses; one that rounds to zero is
    // not negative.
    if (negative && !zero)
        amount = u"(" + amount + u")";
    if (capacity == 0)
        return int(amount.size() + 1);
    if (!wce::CopyOut(amount, target, size_t(capacity)))
        return 0;
    return int(amount.size() + 1);
}

// --- Messages ---

DWORD FormatMessage(DWORD flags, void const*, DWORD messageId, DWORD, WCHAR* target, DWORD capacity, void*)
{
    static const std::map<DWORD, char16_t const*> kTexts = {
        {ERROR_SUCCESS, u"The operation completed."},
        {ERROR_FILE_NOT_FOUND, u"File not found."},
        {ERROR_PATH_NOT_FOUND, u"Path not found."},
        {ERROR_ACCESS_DENIED, u"Access denied."},
        {ERROR_INVALID_HANDLE, u"Invalid handle."},
        {ERROR_NO_MORE_FILES, u"No more files."},
        {ERROR_BAD_NETPATH, u"Network path not found."},
        {ERROR_FILE_EXISTS, u"The file exists."},
        {ERROR_INVALID_PARAMETER, u"Invalid parameter."},
        {ERROR_INSUFFICIENT_BUFFER, u"Buffer too small."},
        {ERROR_INVALID_NAME, u"Invalid file or folder name."},
        {ERROR_MOD_NOT_FOUND, u"Library not found."},
        {ERROR_PROC_NOT_FOUND, u"Routine not found."},
        {ERROR_DIR_NOT_EMPTY, u"Folder not empty."},
        {ERROR_ALREADY_EXISTS, u"Already exists."},
        {ERROR_FILENAME_EXCED_RANGE, u"Path too long."},
        {ERROR_MORE_DATA, u"More data is available."},
        {ERROR_INVALID_WINDOW_HANDLE, u"Invalid window handle."},
        {ERROR_CANNOT_FIND_WND_CLASS, u"Window class not found."},
        {ERROR_CLASS_ALREADY_EXISTS, u"Window class already exists."},
    };
    // Only the built-in system texts are supported; the source, language and argument parameters
    // are ignored.
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto it = kTexts.find(messageId);
    if (it == kTexts.end()) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    std::u16string text(it->second);
    if (!wce::CopyOut(text, target, capacity))
        return 0;
    // The count leaves out the terminator, unlike the results of GetLocaleInfo and
    // GetCurrencyFormat.
    return DWORD(text.size());
}
