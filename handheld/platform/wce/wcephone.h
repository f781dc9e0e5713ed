#ifndef WCEPHONE_H
#define WCEPHONE_H

// The phone library "cellcore.dll": the loader offers it only when the device
// profile has a phone. Its one routine, looked up by name, asks the phone to
// call a number; the simulated phone only records the destination (see
// WCEDevice::CallJournal) and answers the profile's preset result. Nothing
// is dialled or started on the host.

#include "wcetypes.h"

// Results of a call request.
constexpr LONG TAPIERR_NOREQUESTRECIPIENT = -2;
constexpr LONG TAPIERR_REQUESTQUEUEFULL = -3;
constexpr LONG TAPIERR_INVALDESTADDRESS = -4;
constexpr LONG TAPIERR_REQUESTFAILED = -16;
constexpr LONG TAPIERR_REQUESTCANCELLED = -17;
constexpr LONG TAPIERR_INVALPOINTER = -18;

// "tapiRequestMakeCallW": destination address; application name, called
// party and comment may be null. A null or empty destination answers
// TAPIERR_NOREQUESTRECIPIENT and records nothing.
typedef LONG (*TapiRequestMakeCallProc)(WCHAR const* destination, WCHAR const* application,
                                         WCHAR const* calledParty, WCHAR const* comment);

#endif
