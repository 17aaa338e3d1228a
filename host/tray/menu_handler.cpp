#include "tray/menu_handler.h"

#include "app/app_context.h"

namespace qs::tray {

using nlohmann::json;

std::optional<std::uint64_t> profile_slot(const json& config, std::string_view id) {
  auto profiles = config.is_object() ? config.find("profiles") : config.end();
  if (!config.is_object() || profiles == config.end() || !profiles->is_array()) return std::nullopt;
  for (const json& profile : *profiles) {
    if (!profile.is_object()) continue;
    auto profile_id = profile.find("id");
    if (profile_id == profile.end() || !profile_id->is_string() ||
        profile_id->get_ref<const std::string&>() != id) {
      continue;
    }
    auto slot = profile.find("slot");
    if (slot == profile.end()) return std::nullopt;
    if (slot->is_number_unsigned()) return slot->get<std::uint64_t>();
    if (slot->is_number_integer() && slot->get<std::int64_t>() >= 0) {
      return static_cast<std::uint64_t>(slot->get<std::int64_t>());
    }
    return std::nullopt;
  }
  return std::nullopt;
}

void handle_menu_item(std::string_view id, AppContext& app, const ProfileSwitch& switch_profile) {
  constexpr std::string_view kProfilePrefix = "profile:";
  if (id == "show") {
    app.show_main_window();
  } else if (id == "quit") {
    app.exit(0);
  } else if (id == "auto") {
    // The UI layer owns the setting; the check mark follows its next save.
    app.emit("tray-auto", json::object());
  } else if (id.starts_with(kProfilePrefix)) {
    const std::string_view profile_id = id.substr(kProfilePrefix.size());
    auto slot = app.shared()
                    .config.with([&](json& config) { return profile_slot(config, profile_id); })
                    .value_or(std::nullopt);
    if (slot) switch_profile(profile_index(*slot));
    app.emit("tray-profile", {{"profileId", profile_id}});
  }
}

}  // namespace qs::tray
