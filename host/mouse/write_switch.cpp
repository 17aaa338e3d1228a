#include "mouse/write_switch.h"

namespace qs::mouse {

std::optional<std::string> writes_refused(Shared& shared) {
  auto enabled = shared.config.with([](const nlohmann::json& config) {
    if (!config.is_object()) return false;
    auto member = config.find("deviceWrites");
    return member != config.end() && *member == true;
  });
  if (!enabled) return enabled.error();
  if (!*enabled) return std::string("device writes are disabled (Options)");
  return std::nullopt;
}

}  // namespace qs::mouse
