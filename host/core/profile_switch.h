#pragma once

#include <cstdint>
#include <functional>

namespace qs {

// Makes a profile active on the mouse, holding the device slot for the whole exchange.
// Failures are the switch's own business: its callers never report them.
using ProfileSwitch = std::function<void(std::uint8_t index)>;

// Profiles are numbered from 1 in the configuration, from 0 on the wire; slot 0 (or
// any slot whose low byte is 0) reads as the first profile. Indexes above 4 are left
// for the switch to refuse.
constexpr std::uint8_t profile_index(std::uint64_t slot) {
  const auto low = static_cast<std::uint8_t>(slot & 0xFF);
  return low == 0 ? 0 : static_cast<std::uint8_t>(low - 1);
}

}  // namespace qs
