/*
 * Drives the phone library the way a program would: load cellcore.dll, look up its routine by
 * name, call it, then compare the journal. Both tests start a device with a phone in its profile,
 * since the first shows that the fixture's own device cannot load the library. Later changes to
 * the profile act on the device already running.
 */
#include "wcetestdevice.h"

namespace {

// Null when the library does not offer the routine; the first test relies on that.
TapiRequestMakeCallProc MakeCall(HMODULE cellcore)
{
    return reinterpret_cast<TapiRequestMakeCallProc>(GetProcAddress(cellcore, u"tapiRequestMakeCallW"));
}

}  // namespace

using WCEPhone = WCETestDevice;

TEST_F(WCEPhone, OnlyADeviceWithAPhoneHasCellCore)
{
    EXPECT_EQ(LoadLibrary(u"cellcore.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    WCEDeviceOptions options;
    options.profile = WCEProfile::Preset("smartphone");
    Start(options);
    HMODULE cellcore = LoadLibrary(u"\\Windows\\CellCore.dll");
    ASSERT_NE(cellcore, nullptr);
    EXPECT_NE(MakeCall(cellcore), nullptr);
    EXPECT_EQ(GetProcAddress(cellcore, u"tapiRequestMakeCall"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(cellcore));

    // Without this flag the library still loads and only the lookup fails.
    WCEDevice::Profile().phoneMakeCall = false;
    cellcore = LoadLibrary(u"cellcore.dll");
    ASSERT_NE(cellcore, nullptr);
    EXPECT_EQ(MakeCall(cellcore), nullptr);
    FreeLibrary(cellcore);
}

TEST_F(WCEPhone, CallsAreJournalledAndAnswerThePresetResult)
{
    WCEDeviceOptions options;
    options.profile.hasPhone = true;
    Start(options);
    HMODULE cellcore = LoadLibrary(u"cellcore.dll");
    TapiRequestMakeCallProc call = MakeCall(cellcore);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call(u"91234567890", nullptr, nullptr, nullptr), 0);
    // Neither of these two refused calls may show up in the journal compared below.
    EXPECT_EQ(call(u"", nullptr, nullptr, nullptr), TAPIERR_NOREQUESTRECIPIENT);
    EXPECT_EQ(call(nullptr, nullptr, nullptr, nullptr), TAPIERR_NOREQUESTRECIPIENT);
    WCEDevice::Profile().phoneCallResult = TAPIERR_REQUESTQUEUEFULL;
    EXPECT_EQ(call(u"555 1234", u"app", u"Ann", u"note"), TAPIERR_REQUESTQUEUEFULL);
    EXPECT_EQ(WCEDevice::CallJournal(), (std::vector<std::string>{"91234567890", "555 1234"}));
    FreeLibrary(cellcore);
}
