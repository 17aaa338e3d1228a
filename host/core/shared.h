#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "core/guarded.h"

namespace qs {

enum class StatusLink { none, dongle, wired };

struct StatusCache {
  std::uint8_t battery = 0;
  StatusLink link = StatusLink::none;
};

// The host's shared state: one per process, each member behind its own mutex.
// Holders take one member at a time, except the status poller (the mouse's device
// slot, then status cache).
struct Shared {
  Guarded<std::string> ui_lang;
  Guarded<std::string> menu_key;
  Guarded<nlohmann::json> config;  // null until config.json was read or saved
  Guarded<StatusCache> status;
};

}  // namespace qs
