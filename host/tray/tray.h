#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "core/profile_switch.h"
#include "platform/tray_icon.h"

namespace qs {
class AppContext;
}

namespace qs::tray {

// Puts the icon where the system shows it (platform::show_tray_icon, or another place
// in tests).
using IconMaker = std::function<platform::TrayIconResult(platform::TrayIconOptions)>;

// The tray icon with its menu, kept in line with Shared through the application's
// tray refresh.
class Tray {
 public:
  // The icon `make_icon` gives; with none, the refresh only keeps Shared's menu key.
  // The first menu is in French: the UI language is not known yet.
  static std::expected<std::unique_ptr<Tray>, std::string> create(AppContext& app, const IconMaker& make_icon,
                                                                   ProfileSwitch switch_profile);
  ~Tray();
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  // Makes a profile active as a click on its menu item does; `done` runs on the event
  // loop once the mouse has been tried and the UI layer told.
  void pick_profile(std::string profile_id, std::function<void()> done);

 private:
  struct State;
  Tray(AppContext& app, ProfileSwitch switch_profile);

  AppContext& app_;
  ProfileSwitch switch_profile_;
  std::shared_ptr<State> state_;
};

// Start-up: the icon in the system's notification area.
std::expected<std::unique_ptr<Tray>, std::string> start_tray(AppContext& app, ProfileSwitch switch_profile);

}  // namespace qs::tray
