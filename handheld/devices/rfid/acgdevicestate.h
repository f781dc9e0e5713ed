#pragma once
// Process-wide state of the reader layers, kept per simulated device: the
// first use on a device runs start(state) and arranges end(state) for the
// device's end (WCEDevice::AtStop). UI thread only.

#include <cstdint>
#include <functional>

#include "wce.h"

template <class T>
T& ACGDeviceState(void (*start)(T&), void (*end)(T&))
{
    static T state;
    static uint32_t device = 0;
    if (WCEDevice::Running() && device != WCEDevice::StartCount()) {
        device = WCEDevice::StartCount();
        start(state);
        WCEDevice::AtStop([end] {
            end(state);
            device = 0;
        });
    }
    return state;
}
