#pragma once

#include <cstdint>
#include <functional>

namespace qs {

// Makes a profile active on the mouse, holding the device slot for the whole exchange.
// Failures are the switch's own business: its callers never report them.
using ProfileSwitch = std::function<void(std::uint8_t index)>;

// Profiles are numbered from 1 in the configuration (a slot the configuration reader
// gives), from 0 on the wire.
constexpr std::uint8_t profile_index(std::uint8_t slot) { return static_cast<std::uint8_t>(slot - 1); }

}  // namespace qs
