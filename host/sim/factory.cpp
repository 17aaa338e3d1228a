#include "sim/factory.h"

#include <algorithm>
#include <stdexcept>

namespace qs::sim {
namespace {

constexpr std::size_t kGroupOffset = 5;
constexpr std::size_t kGroupSize = 40;
constexpr std::size_t kNameOffset = 45;
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kLoopOffset = 77;
constexpr std::size_t kRepeatOffset = 79;
constexpr std::size_t kStreamOffset = 81;
constexpr std::size_t kStreamSize = 960;

void store_checksum(Bytes& record) {
  const auto end = record.size() - 2;
  unsigned sum = 0;
  for (std::size_t i = 0; i < end; ++i) sum += record[i];
  record[end] = static_cast<std::uint8_t>(sum & 0xFF);
  record[end + 1] = static_cast<std::uint8_t>((sum >> 8) & 0xFF);
}

// The factory names are plain ASCII; a field always keeps a final zero.
void store_text(Bytes& record, std::size_t offset, std::size_t field, std::string_view text) {
  const auto length = std::min(text.size(), field - 1);
  std::copy_n(text.begin(), length, record.begin() + static_cast<std::ptrdiff_t>(offset));
}

Entry mouse_function(std::uint8_t code) { return {0, 0, code, 1}; }
Entry key(std::uint8_t usage) { return {0, usage, 0, 6}; }
constexpr Entry kDisabled{0, 0, 0, 0};

std::array<Entry, kMacroSlots> factory_entries(std::uint8_t profile) {
  const bool first = profile == 0;
  std::array<Entry, kMacroSlots> e{};
  e.fill(kDisabled);
  e[0] = mouse_function(0x01);
  e[1] = mouse_function(0x02);
  e[2] = mouse_function(0x03);
  e[3] = mouse_function(0x09);
  e[4] = mouse_function(0x0A);
  e[5] = key(0x1E);
  e[6] = key(0x20);
  e[7] = {0, 0, 0x01, 0x02};  // a function the host does not decode
  e[8] = key(0x46);
  e[11] = mouse_function(0x07);
  e[12] = mouse_function(0x08);
  e[13] = {0, 0, 0x01, 0x0A};  // Easy-Shift
  if (first) {
    e[9] = key(0x1D);
    e[10] = key(0x06);
    e[14] = key(0x4C);
    e[15] = {0, 1, 1, 7};  // macro while held
    e[16] = {0, 1, 1, 7};
    e[24] = {0, 1, 0, 7};  // macro played a counted number of times
  }
  return e;
}

}  // namespace

Bytes build_table(std::uint8_t profile, const std::array<Entry, kMacroSlots>& entries) {
  Bytes table(kTableSize);
  table[0] = 7;
  table[1] = static_cast<std::uint8_t>(kTableSize);
  table[2] = profile;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::ranges::copy(entries[i], table.begin() + 3 + 4 * static_cast<std::ptrdiff_t>(i));
  }
  store_checksum(table);
  return table;
}

Bytes build_macro(std::uint8_t profile, std::uint8_t slot, std::string_view group, std::string_view name,
                  std::uint8_t mode, std::uint16_t repeat, const Bytes& stream) {
  if (stream.size() > kStreamSize) throw std::length_error("macro stream longer than 960 bytes");
  Bytes macro(kMacroSize);
  macro[0] = 8;
  macro[1] = static_cast<std::uint8_t>(kMacroSize & 0xFF);
  macro[2] = static_cast<std::uint8_t>(kMacroSize >> 8);
  macro[3] = profile;
  macro[4] = slot;
  store_text(macro, kGroupOffset, kGroupSize, group);
  store_text(macro, kNameOffset, kNameSize, name);
  if (mode == 0) {
    macro[kRepeatOffset] = static_cast<std::uint8_t>(repeat & 0xFF);
    macro[kRepeatOffset + 1] = static_cast<std::uint8_t>(repeat >> 8);
  } else {
    macro[kLoopOffset] = 1;
  }
  std::ranges::copy(stream, macro.begin() + kStreamOffset);
  store_checksum(macro);
  return macro;
}

Memory factory_memory() {
  Memory memory;
  for (std::uint8_t p = 0; p < kProfiles; ++p) memory.tables[p] = build_table(p, factory_entries(p));
  // Left (F0) and right (F1) button presses and releases, led by a 1 ms wait.
  memory.slots[{0, 15}] = build_macro(0, 15, "MY MACROS", "FireLeftClick", 1, 0, {0x01, 0xF0, 0x9E, 0xF0});
  memory.slots[{0, 16}] = build_macro(0, 16, "MY MACROS", "FireRightClick", 1, 0, {0x01, 0xF1, 0xEB, 0xF1});
  memory.slots[{0, 24}] = build_macro(0, 24, "MY MACROS", "Coup a Coup", 0, 1, {0x01, 0xF0, 0xBC, 0xF0});
  return memory;
}

}  // namespace qs::sim
