#include "tray/menu_handler.h"

#include <optional>

#include "core/host_config.h"
#include "ipc/app_context.h"
#include "tray/tray_menu.h"

namespace qs::tray {
namespace {

using nlohmann::json;

// The slot of the first listed profile with this id, when there is one.
std::optional<std::uint8_t> profile_slot(const json& config, std::string_view id) {
  if (id.empty()) return std::nullopt;
  // Only ids and slots are looked at: the language of the names does not matter.
  for (const ProfileConfig& profile : listed_profiles(read_host_config(config), "")) {
    if (profile.id == id) return profile.slot;
  }
  return std::nullopt;
}

}  // namespace

void pick_profile(std::string profile_id, AppContext& app, const ProfileSwitch& switch_profile,
                  ipc::SerialWorker& switches, std::function<void()> done) {
  // A poisoned configuration reads as none, as the menu shows it.
  auto slot = profile_slot(app.shared().config.copy().value_or(json(nullptr)), profile_id);
  switches.post([&app, switch_profile, slot, profile_id = std::move(profile_id), done = std::move(done)] {
    if (slot) switch_profile(profile_index(*slot));
    app.emit("tray-profile", {{"profileId", profile_id}});
    if (done) done();
  });
}

void handle_menu_item(std::string_view id, AppContext& app, const ProfileSwitch& switch_profile,
                      ipc::SerialWorker& switches) {
  constexpr std::string_view kProfilePrefix = "profile:";
  if (id == "show") {
    app.show_main_window();
  } else if (id == "quit") {
    app.exit(0);
  } else if (id == "auto") {
    // The UI layer owns the setting; the check mark follows its next save.
    app.emit("tray-auto", json::object());
  } else if (id.starts_with(kProfilePrefix)) {
    pick_profile(std::string(id.substr(kProfilePrefix.size())), app, switch_profile, switches);
  }
}

}  // namespace qs::tray
