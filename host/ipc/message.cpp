/*
 * Parses one message within kMessageLimits: a broken limit keeps its reason, while bad JSON and
 * non-objects both become "bad message".
 */
#include "ipc/message.h"

namespace qs::ipc {

std::expected<nlohmann::json, std::string> read_message(std::string_view text) {
  auto message = parse_within(text, kMessageLimits);
  if (!message && message.error() != "not JSON") return std::unexpected("message " + message.error());
  if (!message || !message->is_object()) return std::unexpected(std::string("bad message"));
  return message;
}

}  // namespace qs::ipc
