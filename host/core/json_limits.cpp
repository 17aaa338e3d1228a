/*
 * Parses JSON text under a size and a depth limit and words the refusals; deeper_than applies the
 * depth rule to a value already built.
 */
#include "core/json_limits.h"

namespace qs {
namespace {

struct TooDeep {};

std::string size_text(std::size_t bytes) {
  // 8388608 gives "8 MiB", while 1000 gives "1000 bytes".
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string too_large_text(JsonLimits limits) { return "too large (over " + size_text(limits.max_bytes) + ")"; }

std::string too_deep_text(JsonLimits limits) {
  return "nested too deeply (over " + std::to_string(limits.max_depth) + " levels)";
}

std::expected<nlohmann::json, std::string> parse_within(std::string_view text, JsonLimits limits) {
  using nlohmann::json;
  if (text.size() > limits.max_bytes) return std::unexpected(too_large_text(limits));
  json value;
  try {
    // The parser names the depth of the value it opens; the outermost is 0.
    value = json::parse(
        text,
        [max_depth = limits.max_depth](int depth, json::parse_event_t event, json&) {
          const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
          // With a limit of 64, depth 63 is the 64th level and passes, and 64 throws. Returning
          // false would only drop the value and let parsing continue.
          if (opens && depth >= max_depth) throw TooDeep{};
          return true;
        },
        false);
  } catch (const TooDeep&) {
    return std::unexpected(too_deep_text(limits));
  }
  // Exceptions are switched off in the parse call, so a syntax error shows up as a discarded
  // value.
  if (value.is_discarded()) return std::unexpected(std::string("not JSON"));
  return value;
}

bool deeper_than(const nlohmann::json& value, int max_depth) {
  if (!value.is_structured()) return false;
  // An empty array or object still counts as a level: [[]] is deeper than 1.
  if (max_depth <= 0) return true;
  for (const auto& member : value) {
    if (deeper_than(member, max_depth - 1)) return true;
  }
  return false;
}

}  // namespace qs
