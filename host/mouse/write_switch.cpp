/*
 * Turns the cached device-write setting into a refusal text; an error while reading the
 * configuration refuses as well, with its own text.
 */
#include "mouse/write_switch.h"

#include "core/host_config.h"

namespace qs::mouse {

std::optional<std::string> writes_refused(Shared& shared) {
  auto enabled = shared.config.with([](const nlohmann::json& config) { return read_host_config(config).device_writes; });
  if (!enabled) return enabled.error();
  if (!*enabled) return std::string("device writes are disabled (Options)");
  return std::nullopt;
}

}  // namespace qs::mouse
