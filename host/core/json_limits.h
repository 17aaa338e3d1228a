#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace qs {

// How large (in bytes of text) and how deep (levels of arrays and objects, the
// outermost counting as one) a JSON value may be.
struct JsonLimits {
  std::size_t max_bytes;
  int max_depth;
};

// A configuration wherever it travels: config.json and state.json on disk, an import, an
// export, and the messages between the processes, whose own bounds leave room for one
// configuration's text escaped as a JSON string (at most twice as long) and its envelope.
// A real configuration is some tens of KiB and 7 levels deep.
inline constexpr JsonLimits kConfigLimits{std::size_t{8} << 20, 64};

// Why a value is over `limits`: "too large (over 8 MiB)", "nested too deeply (over 64 levels)".
std::string too_large_text(JsonLimits limits);
std::string too_deep_text(JsonLimits limits);

// The JSON value `text` holds, or why not: the size is checked before parsing starts, the
// depth while it runs, so no text can make the parser's memory or stack run away.
// "not JSON" for text that is not JSON (ill-formed UTF-8 included).
std::expected<nlohmann::json, std::string> parse_within(std::string_view text, JsonLimits limits);

// Whether `value` holds more than `max_depth` levels; walks no further than that.
bool deeper_than(const nlohmann::json& value, int max_depth);

}  // namespace qs
