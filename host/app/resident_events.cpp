/*
 * Receives the modules' events, moves them to the event loop, saves those that change the
 * configuration and forwards them to the window. Because handle runs only on the loop, as does the
 * auto_switch_state command, last_auto_switch_ needs no lock.
 */
#include "app/resident_events.h"

#include "app/window_process.h"
#include "ipc/app_context.h"
#include "ipc/registry.h"
#include "platform/event_loop.h"
#include "storage/storage_commands.h"

namespace qs {

using nlohmann::json;

namespace {

bool set_active_profile(json& config, const std::string& id) {
  if (config.value("activeProfileId", json()) == json(id)) return false;
  config["activeProfileId"] = id;
  return true;
}

// Anything but true, a missing value included, becomes true; true becomes false.
bool toggle_auto_switch(json& config) {
  json& auto_switch = config["autoSwitch"];
  if (!auto_switch.is_object()) auto_switch = json::object();
  auto_switch["enabled"] = auto_switch.value("enabled", json()) != json(true);
  return true;
}

}  // namespace

ResidentEvents::ResidentEvents(AppContext& app, std::shared_ptr<ipc::SerialWorker> files, WindowProcess& window)
    : app_(app), files_(std::move(files)), window_(window) {}

void ResidentEvents::emit(std::string_view name, const json& payload) noexcept {
  try {
    // Name and payload are copied, since the caller's may be gone when the loop runs this.
    platform::run_on_event_loop([this, name = std::string(name), payload] { handle(name, payload); });
  } catch (...) {
    // An event that cannot be delivered is dropped.
  }
}

void ResidentEvents::handle(const std::string& name, const json& payload) {
  const bool profile_chosen = name == "auto-switch" || name == "tray-profile";
  if (profile_chosen && payload.value("profileId", json()).is_string()) {
    // A pick from the tray clears the remembered automatic switch, so auto_switch_state answers
    // null afterwards.
    last_auto_switch_ = name == "auto-switch" ? payload : json(nullptr);
    const std::string id = payload["profileId"].get<std::string>();
    storage::edit_saved_config(app_, *files_, [id](json& config) { return set_active_profile(config, id); });
  }
  // With a window running, the toggle is only forwarded: flipping it here as well could undo the
  // page's own change.
  if (name == "tray-auto" && !window_.running()) {
    storage::edit_saved_config(app_, *files_, toggle_auto_switch);
    return;
  }
  window_.emit(name, payload);
}

void ResidentEvents::register_commands(ipc::Registry& registry) {
  registry.add({"auto_switch_state", {}, ipc::RunsOn::event_loop,
                [this](const ipc::Args&) -> ipc::Reply { return last_auto_switch_; }});
}

}  // namespace qs
