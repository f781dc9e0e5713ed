// The idle moment of a program's or a modal loop: what runs when an
// unfiltered look at the queue finds nothing. Each source of work for idle
// moments (queued functions, the first close of a headless run, and any
// later driver of a program run) is one step below, tried in order; the
// first that runs something ends the moment.

#include "wceinternal.h"

namespace wce {

bool RunIdleMoment()
{
    Device* device = CurrentDevice();
    if (device == nullptr)
        return false;
    if (device->shell.sipDownPending)
        SetSip(false);  // a lowering asked for waits for this moment
    UserState& user = device->user;
    if (!user.idleQueue.empty()) {
        std::function<void()> fn = std::move(user.idleQueue.front());
        user.idleQueue.pop_front();
        fn();
        return true;
    }
    if (device->programIdle) {
        device->programIdle();  // the script runner or the X11 front
        return true;
    }
    if (device->closeAtIdle && !device->closedAtIdle) {
        // A headless run without a script ends at its first idle moment,
        // once everything shown has been painted.
        device->closedAtIdle = true;
        CloseTopLevelWindows();
        return true;
    }
    return false;
}

}  // namespace wce
