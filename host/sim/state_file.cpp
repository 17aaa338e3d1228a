/*
 * Converts the simulated mouse memory to and from JSON text, with each table and macro spelled as
 * spaced hex. Loading runs from file to text to parsed document to Memory, and the first check
 * that fails ends it with a message, which load_state prefixes with the file's path. Saving builds
 * the same document from a Memory and hands its text to the platform's atomic writer. No state is
 * kept between calls.
 */
#include "sim/state_file.h"

#include <nlohmann/json.hpp>

#include <system_error>

#include "core/utf8_path.h"
#include "platform/file_io.h"

namespace qs::sim {
namespace {

using nlohmann::json;

// Puts the space before each byte but the first, so n bytes give 3n - 1 characters, the length
// from_hex insists on: 0x07, 0x7D becomes "07 7d".
std::string to_hex(const Bytes& bytes) {
  constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += ' ';
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0F];
  }
  return text;
}

// Accepts both cases, although to_hex writes lower case; -1 marks any other character.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two hex digits per byte, single spaces between bytes, exactly `size` bytes.
std::optional<Bytes> from_hex(const json& value, std::size_t size) {
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  // 125 bytes need 125 * 3 - 1 = 374 characters. Checking this first keeps every index in the loop
  // within the text.
  if (text.size() != size * 3 - 1) return std::nullopt;
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    const int high = hex_digit(text[3 * i]);
    const int low = hex_digit(text[3 * i + 1]);
    // The last byte has no separator after it, so the space is tested only while another byte
    // follows.
    if (high < 0 || low < 0 || (i + 1 < size && text[3 * i + 2] != ' ')) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return bytes;
}

// "profile:slot", profile 0 to 4, slot 0 to 29.
std::optional<std::pair<std::uint8_t, std::uint8_t>> slot_key(const std::string& key) {
  const auto colon = key.find(':');
  if (colon == std::string::npos) return std::nullopt;
  // std::stoi throws when a half holds no number or one too large for int; both end as a refused
  // key.
  try {
    std::size_t used_p = 0, used_s = 0;
    const int profile = std::stoi(key.substr(0, colon), &used_p);
    const int slot = std::stoi(key.substr(colon + 1), &used_s);
    // std::stoi stops quietly at the first character it cannot use, so both halves must be used
    // up: in "0:1:2" the slot half "1:2" gives 1 after one character of three, and the key is
    // refused.
    if (used_p != colon || used_s != key.size() - colon - 1) return std::nullopt;
    // The range is checked on the int, before narrowing to a byte could turn 256 into 0.
    if (profile < 0 || profile >= static_cast<int>(kProfiles) || slot < 0 || slot >= static_cast<int>(kMacroSlots)) {
      return std::nullopt;
    }
    return std::pair{static_cast<std::uint8_t>(profile), static_cast<std::uint8_t>(slot)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::expected<Memory, std::string> parse_memory(const json& doc) {
  if (!doc.is_object()) return std::unexpected(std::string("not a JSON object"));
  Memory memory;
  const auto active = doc.find("active");
  // The type test refuses negative numbers and fractions, even 1.0; comparing in 64 bits refuses
  // 256 before it could wrap to profile 0.
  if (active == doc.end() || !active->is_number_unsigned() || active->get<std::uint64_t>() >= kProfiles) {
    return std::unexpected(std::string("\"active\" must be a profile index from 0 to 4"));
  }
  memory.active = active->get<std::uint8_t>();
  const auto tables = doc.find("tables");
  if (tables == doc.end() || !tables->is_array() || tables->size() != kProfiles) {
    return std::unexpected(std::string("\"tables\" must hold 5 button tables"));
  }
  for (std::size_t p = 0; p < kProfiles; ++p) {
    auto table = from_hex((*tables)[p], kTableSize);
    if (!table) return std::unexpected("table " + std::to_string(p) + " is not 125 bytes of hex text");
    memory.tables[p] = std::move(*table);
  }
  const auto slots = doc.find("slots");
  if (slots == doc.end() || !slots->is_object()) {
    return std::unexpected(std::string("\"slots\" must be an object"));
  }
  for (const auto& [key, value] : slots->items()) {
    auto where = slot_key(key);
    if (!where) return std::unexpected("slot \"" + key + "\" is not profile:slot");
    auto macro = from_hex(value, kMacroSize);
    if (!macro) return std::unexpected("slot " + key + " is not 1043 bytes of hex text");
    memory.slots[*where] = std::move(*macro);
  }
  return memory;
}

}  // namespace

std::expected<std::optional<Memory>, std::string> load_state(const std::filesystem::path& file) {
  std::error_code error;
  // A failed lookup also returns false but sets the error. Only a definite absence counts as no
  // file; otherwise the read below reports what is wrong.
  if (!std::filesystem::exists(file, error) && !error) return std::nullopt;
  const auto text = platform::read_file(file);
  if (!text) return std::unexpected(utf8_text(file) + ": " + text.error());
  auto memory = read_state(*text);
  if (!memory) return std::unexpected(utf8_text(file) + ": " + memory.error());
  return std::move(*memory);
}

std::expected<Memory, std::string> read_state(std::string_view text) {
  // The false turns parser exceptions off, so malformed text comes back as a discarded value.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return std::unexpected(std::string("not JSON"));
  return parse_memory(doc);
}

std::expected<void, std::string> save_state(const std::filesystem::path& file, const Memory& memory) {
  json doc = {{"active", memory.active}, {"tables", json::array()}, {"slots", json::object()}};
  for (const auto& table : memory.tables) doc["tables"].push_back(to_hex(table));
  for (const auto& [where, macro] : memory.slots) {
    // std::to_string writes the indices as decimal numbers, so {0, 15} becomes "0:15", as slot_key
    // reads it.
    doc["slots"][std::to_string(where.first) + ":" + std::to_string(where.second)] = to_hex(macro);
  }
  if (auto written = platform::write_file_atomically(file, doc.dump(2) + "\n"); !written) {
    return std::unexpected(utf8_text(file) + ": " + written.error());
  }
  return {};
}

}  // namespace qs::sim
