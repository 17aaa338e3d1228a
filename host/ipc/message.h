#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "core/json_limits.h"

namespace qs::ipc {

// Bounds of one message between the page, the window and the resident: room for any
// configuration (kConfigLimits) in any form it travels in, small enough that a runaway
// page cannot exhaust memory or the stack of whoever walks the value.
constexpr std::size_t kMaxMessageBytes = std::size_t{32} << 20;
constexpr int kMaxMessageDepth = 256;
constexpr JsonLimits kMessageLimits{kMaxMessageBytes, kMaxMessageDepth};

// A configuration's text as a JSON string, with the message around it; a configuration
// as a value, a few levels down in its message.
static_assert(2 * kConfigLimits.max_bytes + (std::size_t{1} << 20) <= kMaxMessageBytes);
static_assert(kConfigLimits.max_depth + 8 <= kMaxMessageDepth);

// The JSON object a message's text holds, or why it is refused: the size is checked
// before parsing starts, the depth while it runs.
std::expected<nlohmann::json, std::string> read_message(std::string_view text);

}  // namespace qs::ipc
