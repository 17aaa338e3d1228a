/*
 * Turns each device operation into one call on the transport, with the profile, and for macros the
 * key, as the arguments that address the record. Writes and the profile switch check their input
 * first, so a refusal sends nothing. Reads ask for a fixed record size and hand the bytes on.
 * Errors from the transport reach the caller unchanged.
 */
#include "mouse/operations.h"

#include <array>

namespace qs::mouse {
namespace {

constexpr std::uint8_t kButtonTableKind = 7;
constexpr std::uint8_t kMacroStructKind = 8;
// Second byte of the set-profile payload.
constexpr std::uint8_t kSetProfileMode = 0x04;

// The size is compared first, so the header bytes are only indexed in a full record. Byte 2 must
// name the profile: a table read from profile 2 is refused for profile 3.
bool is_button_table_for(const Bytes& table, std::uint8_t profile) {
  return table.size() == kButtonTableSize && table[0] == kButtonTableKind && table[2] == profile;
}

// Byte 3 holds the profile and byte 4 the key. Key 30 is refused even when byte 4 is also 30,
// because the last slot is 29.
bool is_macro_struct_for(const Bytes& macro, std::uint8_t profile, std::uint8_t key) {
  return macro.size() == kMacroStructSize && macro[0] == kMacroStructKind && macro[3] == profile &&
         key <= kMaxMacroSlot && macro[4] == key;
}

}  // namespace

std::expected<Bytes, std::string> read_button_table(Transport& wire, std::uint8_t profile) {
  const std::array args{profile};
  return wire.read_blocks(cmd::button_table, args, kButtonTableSize);
}

std::expected<std::optional<Bytes>, std::string> read_macro_slot(Transport& wire, std::uint8_t profile,
                                                                 std::uint8_t key) {
  const std::array args{profile, key};
  auto record = wire.read_blocks(cmd::macro_struct, args, kMacroStructSize);
  if (!record) return std::unexpected(record.error());
  // Byte 0 alone decides whether the slot is empty, which is a result of its own and not an error.
  if ((*record)[0] != kMacroStructKind) return std::nullopt;
  return std::move(*record);
}

std::expected<void, std::string> write_button_table(Transport& wire, std::uint8_t profile,
                                                    const Bytes& table, const OnBlock& on_block) {
  if (!is_button_table_for(table, profile)) {
    return std::unexpected(std::string("refused: not a button table for this profile"));
  }
  const std::array args{profile};
  return wire.write_blocks(cmd::button_table, args, table, kPause, on_block);
}

std::expected<void, std::string> write_macro_slot(Transport& wire, std::uint8_t profile, std::uint8_t key,
                                                  const Bytes& macro, const OnBlock& on_block) {
  if (!is_macro_struct_for(macro, profile, key)) {
    return std::unexpected(std::string("refused: not a macro struct for this slot"));
  }
  const std::array args{profile, key};
  return wire.write_blocks(cmd::macro_struct, args, macro, kMacroWritePause, on_block);
}

std::expected<void, std::string> set_profile(Transport& wire, std::uint8_t profile) {
  if (profile > kMaxProfile) return std::unexpected(std::string("profile out of range"));
  const std::array payload{profile, kSetProfileMode};
  return wire.send_acknowledged(make_frame(wire.target(), cmd::set_profile, Phase::send, payload), kPause);
}

}  // namespace qs::mouse
