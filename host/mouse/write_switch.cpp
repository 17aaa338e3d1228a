#include "mouse/write_switch.h"

#include "core/config_fields.h"

namespace qs::mouse {

std::optional<std::string> writes_refused(Shared& shared) {
  auto enabled = shared.config.with([](const nlohmann::json& config) {
    const nlohmann::json* writes = config_member(config, "deviceWrites");
    return writes != nullptr && *writes == true;
  });
  if (!enabled) return enabled.error();
  if (!*enabled) return std::string("device writes are disabled (Options)");
  return std::nullopt;
}

}  // namespace qs::mouse
