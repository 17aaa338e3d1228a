#pragma once

#include <functional>

namespace qs::platform {

// Calls `resumed` on the event loop each time the machine wakes from sleep, for the life
// of the process. Linux: logind's PrepareForSleep(false) on the system bus; without a
// system bus nothing is watched, and that is no error. Windows: the power broadcast
// PBT_APMRESUMEAUTOMATIC, through a suspend-resume notification.
void watch_resumes(std::function<void()> resumed);

}  // namespace qs::platform
