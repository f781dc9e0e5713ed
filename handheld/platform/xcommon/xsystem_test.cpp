/*
 * Checks XSystem's answers about the OS type, the native names and the device identifier against
 * simulated devices. Each profile sets what the system calls return, including their error codes,
 * and a device is started from it before XSystem is asked. The order matters because XSystem keeps
 * the OS type until another device starts. The identifier tests walk through its sources in turn:
 * the unique-ID routine, the kernel's ID block and the fixed fallback text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "md5.h"
#include "wcetestdevice.h"
#include "xsystem.h"

namespace {

class HandheldSystem : public WCETestDevice {
protected:
    // Starts a new device in place of the running one, which also makes XSystem work out the OS
    // type again. Changes to the profile after this call do not reach the device.
    void StartWith(WCEProfile const& profile)
    {
        WCEDeviceOptions options;
        options.profile = profile;
        Start(options);
    }
};

// A device-ID block from its five words and a tail of bytes.
std::vector<BYTE> Block(std::vector<DWORD> const& words, size_t tail)
{
    // The tail is filled with 0x5A, so an ID byte read from it shows up as "5A" in the hex text.
    std::vector<BYTE> block(words.size() * 4 + tail, 0x5A);
    // The words are stored low byte first, the order in which KernelDeviceID copies them out.
    for (size_t i = 0; i < words.size(); ++i)
        for (int b = 0; b < 4; ++b)
            block[i * 4 + size_t(b)] = BYTE(words[i] >> (8 * b));
    return block;
}

struct OSCase {
    char const* platform;
    DWORD major;
    DWORD minor;
    // An error of 0 lets the query succeed; another value makes it fail with that code. Code 5
    // (access denied) on the platform query is what marks a Smartphone.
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
        // Widening char by char is enough because the platform names are plain ASCII.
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
    // The change comes before the first query on the new device, so it is seen, unlike the one
    // above.
    WCEDevice::Profile().majorVersion = 5;
    EXPECT_EQ(XSystem::OSType(), 17);
}

TEST_F(HandheldSystem, NativeNames)
{
    EXPECT_EQ(XSystem::NativeOSIdentifier(), "PocketPC 4.21.1088");
    EXPECT_EQ(XSystem::NativeHardwareName(), "WCE Simulated Pocket PC");

    WCEProfile profile = WCEProfile::Preset("pocketpc");
    profile.servicePack = u"Service Pack 2";
    // With the platform query failing, the OS type's name takes the platform's place, and the
    // service pack goes between it and the version numbers.
    profile.platformError = 87;
    profile.oemError = 5;
    StartWith(profile);
    EXPECT_EQ(XSystem::NativeOSIdentifier(), "Windows Mobile Service Pack 2 4.21.1088");
    EXPECT_EQ(XSystem::NativeHardwareName(), "Unknown Hardware");

    // Without a version there are no numbers or service pack to show, so the name stands alone.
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
    // An ID here makes the routine available, and its bytes are returned as hex without MD5 or the
    // kernel call.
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
    // 40 hex digits are 20 bytes. The ID depends on the application data, so another extra text
    // gives another ID.
    EXPECT_EQ(seeded.Length(), 40u);
    EXPECT_FALSE(seeded == XSystem::DeviceGUID("Other"));

    profile.uniqueIDSeed.clear();
    // Both routines are looked up in coredll.dll; without it the fallback text is returned.
    profile.hasCoreDll = false;
    StartWith(profile);
    EXPECT_EQ(XSystem::DeviceGUID("Quorvel"), "Unknown Pocket PC");
}

TEST_F(HandheldSystem, DamagedDeviceIDBlocksGiveTheFallback)
{
    // The five words are the block's size, then offset and length of the preset ID and of the
    // platform ID. They fill 20 bytes, so the tail starts at offset 20. A preset ID of 100 bytes
    // would end at 120 in a block of 26. The offset 0xFFFFFFFF plus 2 would wrap to 1 in 32 bits
    // and seem to fit, which is why the sums are made in 64 bits.
    struct {
        char const* what;
        std::vector<BYTE> block;
        char const* id;
    } const cases[] = {
        {"too small a size", Block({8, 20, 1, 21, 1}, 20), "Unknown Pocket PC"},
        {"too large a size", Block({0x10001, 20, 1, 21, 1}, 20), "Unknown Pocket PC"},
        {"preset ID outside", Block({26, 20, 100, 21, 1}, 6), "Unknown Pocket PC"},
        {"platform ID outside", Block({26, 20, 1, 0xFFFFFFFF, 2}, 6), "Unknown Pocket PC"},
        {"still too small after the retry", Block({24, 20, 1, 21, 1}, 10), "Unknown Pocket PC"},
        {"empty IDs", Block({20, 20, 0, 20, 0}, 0), "7f6bd57de9aa5f31dcf4f46814e1e468"},
        {"one byte each", Block({22, 20, 1, 21, 1}, 2), nullptr},
    };
    for (auto const& c : cases) {
        WCEProfile profile = WCEProfile::Preset("pocketpc");
        profile.deviceIDBlock = c.block;
        StartWith(profile);
        XString id = XSystem::DeviceGUID("Quorvel");
        // Without a fixed id the expected one is computed: the bytes at offsets 20 and 21 give
        // "5A-5A", followed by the application data. With empty IDs just the "-" precedes that
        // data.
        if (c.id != nullptr)
            EXPECT_STREQ(id.Get(), c.id) << c.what;
        else
            EXPECT_STREQ(id.Get(), MD5Str("5A-5AQuorvelPocket")) << c.what;
    }
}
