#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "mouse/transport.h"

namespace qs::mouse {

inline constexpr std::size_t kButtonTableSize = 125;
inline constexpr std::size_t kMacroStructSize = 1043;
inline constexpr std::uint8_t kMaxProfile = 4;
inline constexpr std::uint8_t kMaxMacroSlot = 29;

// The device operations on an open mouse. Records pass through unread, apart from the
// header bytes a write checks so that a record never lands in the wrong place.
std::expected<Bytes, std::string> read_button_table(Transport& wire, std::uint8_t profile);
// Nothing for an empty slot (a record that is not a macro struct).
std::expected<std::optional<Bytes>, std::string> read_macro_slot(Transport& wire, std::uint8_t profile,
                                                                 std::uint8_t key);
std::expected<void, std::string> write_button_table(Transport& wire, std::uint8_t profile,
                                                    const Bytes& table, const OnBlock& on_block);
std::expected<void, std::string> write_macro_slot(Transport& wire, std::uint8_t profile, std::uint8_t key,
                                                  const Bytes& macro, const OnBlock& on_block);
// Makes `profile` (0 to 4) the mouse's active profile.
std::expected<void, std::string> set_profile(Transport& wire, std::uint8_t profile);

}  // namespace qs::mouse
