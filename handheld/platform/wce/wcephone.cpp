// The simulated phone of "cellcore.dll".

#include "wceinternal.h"
#include "wcephone.h"

// The answer comes from the profile, so a preset failure such as TAPIERR_REQUESTQUEUEFULL still
// leaves the number in the journal.
LONG wce::TapiRequestMakeCall(WCHAR const* destination, WCHAR const*, WCHAR const*, WCHAR const*)
{
    Device* device = CurrentDevice();
    if (device == nullptr)
        return TAPIERR_REQUESTFAILED;
    if (destination == nullptr || *destination == 0)
        return TAPIERR_NOREQUESTRECIPIENT;
    {
        std::lock_guard<std::mutex> lock(StateMutex());
        device->callJournal.push_back(ToUtf8(destination));
    }
    return device->profile.phoneCallResult;
}

std::vector<std::string> WCEDevice::CallJournal()
{
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr)
        throw WCEDeviceError("CallJournal: no simulated device runs");
    // Takes the lock that guards push_back in TapiRequestMakeCall, so the copy is never made in
    // the middle of an append.
    std::lock_guard<std::mutex> lock(wce::StateMutex());
    return device->callJournal;
}
