/*
 * Builds the tray icon and links it to the app: clicks go to the menu handler, and refreshes are
 * carried out on the event loop. Icon and worker sit in a State owned by the Tray, while the
 * callbacks hold only weak pointers to it, so a click or queued refresh that comes after the Tray
 * is gone does nothing.
 */
#include "tray/tray.h"

#include "core/host_config.h"
#include "ipc/app_context.h"
#include "tray/menu_handler.h"
#include "tray/tray_menu.h"
#include "tray/tray_refresh.h"

namespace qs::tray {

using nlohmann::json;

struct Tray::State {
  explicit State(ipc::Executor& executor) : switches(executor) {}
  std::unique_ptr<platform::TrayIcon> icon;
  // Profile picks, from the menu or elsewhere, one after another.
  ipc::SerialWorker switches;
};

Tray::Tray(AppContext& app, ProfileSwitch switch_profile)
    : app_(app), switch_profile_(std::move(switch_profile)), state_(std::make_shared<State>(app.executor())) {}

void Tray::pick_profile(std::string profile_id, std::function<void()> done) {
  tray::pick_profile(std::move(profile_id), app_, switch_profile_, state_->switches,
                     [&app = app_, done = std::move(done)] { app.executor().run_on_event_loop(done); });
}

std::expected<std::unique_ptr<Tray>, std::string> Tray::create(AppContext& app, const IconMaker& make_icon,
                                                               ProfileSwitch switch_profile) {
  // Copies switch_profile, because the click callback below takes the original.
  std::unique_ptr<Tray> tray(new Tray(app, switch_profile));
  // A configuration that cannot be read counts as null, which gives the first-start profiles.
  const HostConfig config = read_host_config(app.shared().config.copy().value_or(json(nullptr)));
  // Weak, because State owns the icon: a shared pointer in the icon's own callback would keep both
  // alive.
  std::weak_ptr<State> state = tray->state_;
  auto icon = make_icon({.hover_text = "Quillspark",
                         .menu = build_tray_menu(config, "fr"),
                         .activate = [&app] { app.show_main_window(); },
                         .item_clicked = [&app, switch_profile = std::move(switch_profile),
                                          state](const std::string& id) {
                           if (auto alive = state.lock()) handle_menu_item(id, app, switch_profile, alive->switches);
                         }});
  if (!icon) return std::unexpected(icon.error());
  // Set before the refresh callback is installed, so a refresh finds the icon in place.
  tray->state_->icon = std::move(*icon);
  // Any thread may ask; the icon changes on the event loop, in the order asked.
  app.set_tray_refresh([&app, state] {
    app.executor().run_on_event_loop([&app, state] {
      if (auto alive = state.lock()) refresh_tray(app.shared(), alive->icon.get());
    });
  });
  return tray;
}

Tray::~Tray() { app_.set_tray_refresh(nullptr); }

std::expected<std::unique_ptr<Tray>, std::string> start_tray(AppContext& app, ProfileSwitch switch_profile) {
  return Tray::create(app, platform::show_tray_icon, std::move(switch_profile));
}

}  // namespace qs::tray
