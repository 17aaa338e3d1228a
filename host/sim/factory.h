#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "sim/memory.h"

namespace qs::sim {

using Entry = std::array<std::uint8_t, 4>;

// A button table: kind 7, length 125, the profile, 30 four-byte entries, checksum.
Bytes build_table(std::uint8_t profile, const std::array<Entry, kMacroSlots>& entries);

// A macro struct: kind 8, length 1043, profile, slot, group and name (ASCII),
// playback fields, the encoded event stream, checksum. Mode 0 plays
// `repeat` times; modes 1 and 2 loop.
Bytes build_macro(std::uint8_t profile, std::uint8_t slot, std::string_view group, std::string_view name,
                  std::uint8_t mode, std::uint16_t repeat, const Bytes& stream);

// The content of a mouse fresh from the factory, with its three demo macros.
Memory factory_memory();

}  // namespace qs::sim
