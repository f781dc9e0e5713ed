// The handheld build of XSystem: the OS type from the version and platform
// queries, the device's names and its identifier.

#include "xsystem.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "md5.h"
#include "wce.h"
#include "xstrutil.h"

int32_t XSystem::s_osType = 0;
uint32_t XSystem::s_osTypeDevice = 0;

namespace {

constexpr char kUnknownDevice[] = "Unknown Pocket PC";
// Text queries of the system parameters hold at most this many units.
constexpr UINT kQueryUnits = 260;
// A device-ID block larger than this is not believed.
constexpr DWORD kMaxDeviceIDBlock = 64 * 1024;

// The text of a system-parameters query; false when the query fails.
bool QueryText(UINT action, XString& text)
{
    WCHAR buffer[kQueryUnits + 1] = {0};
    if (!SystemParametersInfo(action, kQueryUnits * sizeof(WCHAR), buffer, 0))
        return false;
    buffer[kQueryUnits] = 0;
    text.WCharToWin(buffer);
    return true;
}

bool QueryVersion(OSVERSIONINFO& info)
{
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionEx(&info) != FALSE;
}

int32_t PocketPCType(DWORD major, DWORD minor)
{
    switch (major) {
        case 3: return XSystem::kOSWindowsMobile2002;
        case 4: return minor < 21 ? XSystem::kOSWindowsMobile2003 : XSystem::kOSWindowsMobile2003SE;
        case 5: return XSystem::kOSWindowsMobile2005;
        default: return XSystem::kOSWindowsMobile;
    }
}

int32_t SmartphoneType(DWORD major)
{
    switch (major) {
        case 3: return XSystem::kOSSmartphone2002;
        case 4: return XSystem::kOSSmartphone2003;
        case 5: return XSystem::kOSSmartphone2005;
        default: return XSystem::kOSSmartphone;
    }
}

void AppendHex(XString& text, BYTE const* bytes, size_t count)
{
    char pair[3];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", unsigned(bytes[i]));
        text += pair;
    }
}

// The identifier GetUniqueDeviceID gives for the application data, as
// uppercase hex (its raw bytes would not survive as text); false when the
// routine is missing or fails.
bool UniqueDeviceID(HMODULE core, XString const& applicationData, XString& id)
{
    auto routine = reinterpret_cast<GetUniqueDeviceIDProc>(GetProcAddress(core, u"GetUniqueDeviceID"));
    if (routine == nullptr)
        return false;
    BYTE const* data = reinterpret_cast<BYTE const*>(applicationData.Get());
    DWORD size = 0;
    id = kUnknownDevice;
    if (routine(data, applicationData.Length(), 1, nullptr, &size) != S_OK || size == 0 ||
        size > kMaxDeviceIDBlock)
        return true;
    std::vector<BYTE> bytes(size);
    if (routine(data, applicationData.Length(), 1, bytes.data(), &size) != S_OK || size > bytes.size())
        return true;
    id = "";
    AppendHex(id, bytes.data(), size);
    return true;
}

// The preset and platform IDs of IOCTL_HAL_GET_DEVICEID as "PRESET-PLATFORM"
// hex; false when the routine is missing, fails or gives a block whose sizes
// or offsets do not fit it.
bool KernelDeviceID(HMODULE core, XString& text)
{
    auto control = reinterpret_cast<KernelIoControlProc>(GetProcAddress(core, u"KernelIoControl"));
    if (control == nullptr)
        return false;
    std::vector<BYTE> block(sizeof(DEVICE_ID));
    auto word = [&block](size_t index) {
        DWORD value;
        std::memcpy(&value, block.data() + index * 4, 4);
        return value;
    };
    auto setSize = [&block]() {
        DWORD size = DWORD(block.size());
        std::memcpy(block.data(), &size, 4);
    };
    setSize();
    DWORD returned = 0;
    if (!control(IOCTL_HAL_GET_DEVICEID, nullptr, 0, block.data(), DWORD(block.size()), &returned)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return false;
        DWORD needed = word(0);
        if (needed < sizeof(DEVICE_ID) || needed > kMaxDeviceIDBlock)
            return false;
        block.assign(needed, 0);
        setSize();
        if (!control(IOCTL_HAL_GET_DEVICEID, nullptr, 0, block.data(), DWORD(block.size()), &returned))
            return false;
    }
    uint64_t const size = block.size();
    uint64_t const presetOffset = word(1), presetBytes = word(2);
    uint64_t const platformOffset = word(3), platformBytes = word(4);
    if (word(0) > size || presetOffset + presetBytes > size || platformOffset + platformBytes > size)
        return false;
    text = "";
    AppendHex(text, block.data() + presetOffset, size_t(presetBytes));
    text += "-";
    AppendHex(text, block.data() + platformOffset, size_t(platformBytes));
    return true;
}

}  // namespace

bool XSystem::IsLittleEndian()
{
    return true;
}

int32_t XSystem::DetectOSType()
{
    OSVERSIONINFO version;
    if (!QueryVersion(version))
        return kOSWindowsMobile;
    XString platform;
    if (!QueryText(SPI_GETPLATFORMTYPE, platform))
        return GetLastError() == ERROR_ACCESS_DENIED ? kOSSmartphone : kOSWindowsMobile;
    if (platform.CompareCI("PocketPC") == 0)
        return PocketPCType(version.dwMajorVersion, version.dwMinorVersion);
    if (platform.CompareCI("SmartPhone") == 0)
        return SmartphoneType(version.dwMajorVersion);
    return kOSWindowsMobile;
}

// Computed at the first use on each simulated device and kept for its life.
int32_t XSystem::OSType()
{
    if (s_osType == 0 || s_osTypeDevice != WCEDevice::StartCount()) {
        s_osType = DetectOSType();
        s_osTypeDevice = WCEDevice::StartCount();
    }
    return s_osType;
}

char const* XSystem::OSTypeName()
{
    return OSTypeName(OSType());
}

char const* XSystem::OSTypeName(int32_t code)
{
    switch (code) {
        case kOSWindowsMobile: return "Windows Mobile";
        case kOSWindowsMobile2002: return "Windows Mobile 2002";
        case kOSWindowsMobile2003: return "Windows Mobile 2003";
        case kOSWindowsMobile2003SE: return "Windows Mobile 2003 SE";
        case kOSWindowsMobile2005: return "Windows Mobile 2005";
        case kOSSmartphone: return "Smartphone";
        case kOSSmartphone2002: return "Smartphone 2002";
        case kOSSmartphone2003: return "Smartphone 2003";
        default: return "Unknown";
    }
}

bool XSystem::IsSmartphone()
{
    int32_t type = OSType();
    return type >= kOSSmartphone && type <= kOSSmartphone2005;
}

// "<platform> [<service pack> ]<major>.<minor>.<build>", or the OS type's
// name alone when the version cannot be read.
XString XSystem::NativeOSIdentifier()
{
    OSVERSIONINFO version;
    if (!QueryVersion(version))
        return XString(OSTypeName());
    XString text;
    if (!QueryText(SPI_GETPLATFORMTYPE, text))
        text = OSTypeName();
    version.szCSDVersion[127] = 0;
    if (version.szCSDVersion[0] != 0) {
        XString servicePack;
        servicePack.WCharToWin(version.szCSDVersion);
        text += " ";
        text += servicePack;
    }
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, " %u.%u.%u", unsigned(version.dwMajorVersion),
                  unsigned(version.dwMinorVersion), unsigned(version.dwBuildNumber));
    text += numbers;
    return text;
}

XString XSystem::NativeHardwareName()
{
    XString name;
    if (!QueryText(SPI_GETOEMINFO, name))
        name = "Unknown Hardware";
    return name;
}

// GetUniqueDeviceID's identifier for "<extra>Pocket" when the system has the
// routine; otherwise the MD5 of the kernel's preset and platform IDs followed
// by "<extra>Pocket".
XString XSystem::DeviceGUID(char const* extra)
{
    XString applicationData(extra);
    applicationData += "Pocket";
    XString result(kUnknownDevice);
    HMODULE core = LoadLibrary(u"coredll.dll");
    if (core == nullptr)
        return result;
    XString id;
    if (UniqueDeviceID(core, applicationData, id)) {
        result = id;
    } else if (KernelDeviceID(core, id)) {
        id += applicationData;
        result = MD5Str(id.Get());
    }
    FreeLibrary(core);
    return result;
}
