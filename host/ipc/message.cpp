#include "ipc/message.h"

namespace qs::ipc {
namespace {

struct TooDeep {};

}  // namespace

std::expected<nlohmann::json, std::string> read_message(std::string_view text) {
  using nlohmann::json;
  if (text.size() > kMaxMessageBytes) return std::unexpected(std::string("message too large (over 32 MiB)"));
  json message;
  try {
    // The parser names the depth of the value it opens; the outermost is 0.
    message = json::parse(
        text,
        [](int depth, json::parse_event_t event, json&) {
          const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
          if (opens && depth >= kMaxMessageDepth) throw TooDeep{};
          return true;
        },
        false);
  } catch (const TooDeep&) {
    return std::unexpected(std::string("message nested too deeply (over 256 levels)"));
  }
  if (!message.is_object()) return std::unexpected(std::string("bad message"));
  return message;
}

}  // namespace qs::ipc
