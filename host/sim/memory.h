#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace qs::sim {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kProfiles = 5;
inline constexpr std::size_t kMacroSlots = 30;
inline constexpr std::size_t kTableSize = 125;
inline constexpr std::size_t kMacroSize = 1043;

// What the mouse stores: a button table per profile, the macro structs written so
// far by (profile, slot), and the active profile.
struct Memory {
  std::array<Bytes, kProfiles> tables;
  std::map<std::pair<std::uint8_t, std::uint8_t>, Bytes> slots;
  std::uint8_t active = 0;

  bool operator==(const Memory&) const = default;
};

}  // namespace qs::sim
