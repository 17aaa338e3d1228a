#pragma once

#include <cstdint>
#include <expected>
#include <stop_token>
#include <string>

#include "mouse/open_mouse.h"

namespace qs {
class AppContext;
}

namespace qs::mouse {

inline constexpr std::uint32_t kFirstPollDelay = 4000;
inline constexpr std::uint32_t kPollPeriod = 30000;

// One cycle: probe the mouse if the device slot is free right now, record the outcome
// in the status cache, emit `device-status` and refresh the tray. A busy or poisoned
// slot skips the cycle; returns whether it ran.
bool poll_status_once(AppContext& app, GuardedDevice& device);

// The poller's loop: the first cycle after 4 s, then one every 30 s until `stop`.
void run_status_poller(AppContext& app, GuardedDevice& device, std::stop_token stop = {});

// The poller on its own detached thread, for the life of the process; the error when
// no thread could be started.
std::expected<void, std::string> start_status_poller(AppContext& app, GuardedDevice& device);

}  // namespace qs::mouse
