#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "core/sleeper.h"
#include "mouse/open_mouse.h"

namespace qs::mouse {

// Makes profile `index` (0 to 4) active on the mouse: waits for the device slot,
// discovers the mouse when the slot is empty, sends the set-profile frame and waits
// for the acknowledgement, within kExchangeBudget. Any failure ("profile out of range"
// included) empties the slot; a poisoned slot is "lock". Not subject to the write
// switch.
std::expected<void, std::string> switch_profile(GuardedDevice& device, Sleeper& sleeper, std::uint8_t index);

}  // namespace qs::mouse
