#pragma once
// XSystem: facts about the machine the program runs on (byte order, system
// family and version, user and computer names, identifiers derived from
// them) and whether a program is running, with a way to stop it. Static
// functions only; texts are returned as new strings owned by the caller.

#include <cstdint>

#include "xfilespec.h"
#include "xstring.h"

class XSystem {
public:
    // Operating-system codes. The handheld build uses 13 to 21 for its own.
    enum {
        kOSUnknown = 0,
        kOSMac = 10,
        kOSMac9 = 11,
        kOSMacX = 12,
        kOSLinux = 22
    };
#ifdef X_HANDHELD
    // The handheld's codes; 21 (Smartphone 2005) has no name of its own.
    enum {
        kOSWindowsMobile = 13,
        kOSWindowsMobile2002 = 14,
        kOSWindowsMobile2003 = 15,
        kOSWindowsMobile2003SE = 16,
        kOSWindowsMobile2005 = 17,
        kOSSmartphone = 18,
        kOSSmartphone2002 = 19,
        kOSSmartphone2003 = 20,
        kOSSmartphone2005 = 21
    };
    // Codes 18 to 21: the device has no touch screen.
    static bool IsSmartphone();
#endif

    static bool IsLittleEndian();
    static int32_t DetectOSType();
    static int32_t OSType();
    static char const* OSTypeName();
    static char const* OSTypeName(int32_t code);
    // The system's name and release ("Linux 6.1.0-18-amd64").
    static XString NativeOSIdentifier();
    static XString NativeHardwareName();
    static XString User();
    static XString DomainAndUser();
    static XString Device();
    static XString DeviceNiceName();
    // MD5 hex digests: of the user name and the extra text; of the computer
    // name, the extra text and "Mac".
    static XString UserGUID(char const* extra);
    static XString DeviceGUID(char const* extra);
    static XString ErrorToString(int code);
    static int ServiceStatus(char const* name);

    // Identifier of a running instance of the program, 0 when none: only this
    // user's live processes whose command name is the program's whole name (or
    // the kernel's 15-character form of it) and that run the program's file.
    static int32_t PID(XFileSpec const& program);
    static bool ProcessRunning(XFileSpec const& program);
    // True when no instance runs; otherwise sends every instance SIGTERM and
    // is true when every signal was delivered.
    static bool KillProcess(XFileSpec const& program);

private:
    static int32_t s_osType;
#ifdef X_HANDHELD
    // The simulated device the kept type belongs to (WCEDevice::StartCount).
    static uint32_t s_osTypeDevice;
#endif
};
