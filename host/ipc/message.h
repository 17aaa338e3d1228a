#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace qs::ipc {

// Bounds of one message from the page: enough for any configuration, small enough
// that a runaway page cannot exhaust memory or the stack of whoever walks the value.
constexpr std::size_t kMaxMessageBytes = std::size_t{32} << 20;
constexpr int kMaxMessageDepth = 256;

// The JSON object a message's text holds, or why it is refused: the size is checked
// before parsing starts, the depth while it runs.
std::expected<nlohmann::json, std::string> read_message(std::string_view text);

}  // namespace qs::ipc
