#pragma once

#include <gio/gio.h>

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "core/profile_switch.h"

namespace qs {
class AppContext;
}

namespace qs::tray {

class StatusNotifierItem;

// The tray icon with its menu, kept in line with Shared through the application's
// tray refresh.
class Tray {
 public:
  // The icon on `bus`; with no bus there is no icon, and the refresh only keeps
  // Shared's menu key. The first menu is in French: the UI language is not known yet.
  static std::expected<std::unique_ptr<Tray>, std::string> create(AppContext& app, GDBusConnection* bus,
                                                                   const std::string& icon_theme_path,
                                                                   ProfileSwitch switch_profile);
  ~Tray();
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  // Makes a profile active as a click on its menu item does; `done` runs on the event
  // loop once the mouse has been tried and the UI layer told.
  void pick_profile(std::string profile_id, std::function<void()> done);

  // The folder holding the hicolor theme with the icon.
  const std::string& icon_theme_path() const { return icon_theme_path_; }

 private:
  struct State;
  Tray(AppContext& app, std::string icon_theme_path, ProfileSwitch switch_profile);

  AppContext& app_;
  ProfileSwitch switch_profile_;
  std::string icon_theme_path_;
  std::shared_ptr<State> state_;
};

// Start-up: the icon from `icon_theme_path` on the session bus; the error is the D-Bus
// export's.
std::expected<std::unique_ptr<Tray>, std::string> start_tray(AppContext& app, std::string icon_theme_path,
                                                             ProfileSwitch switch_profile);

}  // namespace qs::tray
