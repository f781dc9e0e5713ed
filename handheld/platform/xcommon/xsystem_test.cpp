#include <gtest/gtest.h>

#include "wcetestdevice.h"
#include "xsystem.h"

namespace {

class HandheldSystem : public WCETestDevice {
protected:
    void StartWith(WCEProfile const& profile)
    {
        WCEDeviceOptions options;
        options.profile = profile;
        Start(options);
    }
};

struct OSCase {
    char const* platform;
    DWORD major;
    DWORD minor;
    DWORD platformError;
    DWORD versionError;
    int32_t code;
    char const* name;
};

}  // namespace

TEST_F(HandheldSystem, OSTypeFollowsPlatformAndVersion)
{
    OSCase const cases[] = {
        {"PocketPC", 4, 21, 0, 0, 16, "Windows Mobile 2003 SE"},
        {"PocketPC", 4, 20, 0, 0, 15, "Windows Mobile 2003"},
        {"pocketpc", 3, 0, 0, 0, 14, "Windows Mobile 2002"},
        {"PocketPC", 5, 1, 0, 0, 17, "Windows Mobile 2005"},
        {"PocketPC", 6, 0, 0, 0, 13, "Windows Mobile"},
        {"SmartPhone", 3, 0, 0, 0, 19, "Smartphone 2002"},
        {"smartphone", 4, 2, 0, 0, 20, "Smartphone 2003"},
        {"smartphone", 5, 1, 0, 0, 21, "Unknown"},
        {"SmartPhone", 6, 0, 0, 0, 18, "Smartphone"},
        {"Other", 4, 21, 0, 0, 13, "Windows Mobile"},
        {"PocketPC", 4, 21, 5, 0, 18, "Smartphone"},    // refused: a Smartphone
        {"PocketPC", 4, 21, 87, 0, 13, "Windows Mobile"},
        {"PocketPC", 4, 21, 0, 87, 13, "Windows Mobile"},  // no version
    };
    for (OSCase const& c : cases) {
        WCEProfile profile = WCEProfile::Preset("pocketpc");
        std::string platform(c.platform);
        profile.platform = std::u16string(platform.begin(), platform.end());
        profile.majorVersion = c.major;
        profile.minorVersion = c.minor;
        profile.platformError = c.platformError;
        profile.versionError = c.versionError;
        StartWith(profile);
        SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.major) + "." + std::to_string(c.minor));
        EXPECT_EQ(XSystem::OSType(), c.code);
        EXPECT_STREQ(XSystem::OSTypeName(), c.name);
        EXPECT_EQ(XSystem::IsSmartphone(), c.code >= 18 && c.code <= 21);
    }
    EXPECT_STREQ(XSystem::OSTypeName(22), "Unknown");
    EXPECT_TRUE(XSystem::IsLittleEndian());
}

TEST_F(HandheldSystem, OSTypeIsKeptForTheDevice)
{
    EXPECT_EQ(XSystem::OSType(), 16);
    WCEDevice::Profile().majorVersion = 5;
    EXPECT_EQ(XSystem::OSType(), 16);  // computed once per device
    Start(WCEDeviceOptions());
    WCEDevice::Profile().majorVersion = 5;
    EXPECT_EQ(XSystem::OSType(), 17);
}

TEST_F(HandheldSystem, NativeNames)
{
    EXPECT_EQ(XSystem::NativeOSIdentifier(), "PocketPC 4.21.1088");
    EXPECT_EQ(XSystem::NativeHardwareName(), "WCE Simulated Pocket PC");

    WCEProfile profile = WCEProfile::Preset("pocketpc");
    profile.servicePack = u"Service Pack 2";
    profile.platformError = 87;
    profile.oemError = 5;
    StartWith(profile);
    EXPECT_EQ(XSystem::NativeOSIdentifier(), "Windows Mobile Service Pack 2 4.21.1088");
    EXPECT_EQ(XSystem::NativeHardwareName(), "Unknown Hardware");

    profile.versionError = 87;
    StartWith(profile);
    EXPECT_EQ(XSystem::NativeOSIdentifier(), "Windows Mobile");
}

TEST_F(HandheldSystem, DeviceGUID)
{
    // MD5 of "00112233-ABCD" + "QuorvelPocket"; the kernel call needs a second
    // try with the size it reports.
    EXPECT_EQ(XSystem::DeviceGUID("Quorvel"), "fa1506d697668adf5f9a6849df2a78be");

    WCEProfile profile = WCEProfile::Preset("pocketpc");
    profile.uniqueID = {0x01, 0xFE};
    StartWith(profile);
    EXPECT_EQ(XSystem::DeviceGUID("Quorvel"), "01FE");

    profile.uniqueID = {0x00, 0x22, 0x0D, 0x0A};  // NUL, quote, line end: written as hex
    StartWith(profile);
    EXPECT_EQ(XSystem::DeviceGUID("Quorvel"), "00220D0A");

    profile.uniqueID.clear();
    profile.uniqueIDSeed = {7};
    StartWith(profile);
    XString seeded = XSystem::DeviceGUID("Quorvel");
    EXPECT_EQ(seeded.Length(), 40u);
    EXPECT_FALSE(seeded == XSystem::DeviceGUID("Other"));

    profile.uniqueIDSeed.clear();
    profile.hasCoreDll = false;
    StartWith(profile);
    EXPECT_EQ(XSystem::DeviceGUID("Quorvel"), "Unknown Pocket PC");
}
