#pragma once

#include <functional>

namespace qs::system {

// Calls `resumed` on the event loop each time the machine wakes from sleep (logind's
// PrepareForSleep(false) on the system bus), for the life of the process. Without a
// system bus nothing is watched, and that is no error.
void watch_resumes(std::function<void()> resumed);

}  // namespace qs::system
