#include "tray/tray.h"

#include "core/gref.h"
#include "core/host_config.h"
#include "ipc/app_context.h"
#include "tray/icon_theme.h"
#include "tray/menu_handler.h"
#include "tray/status_notifier.h"
#include "tray/tray_refresh.h"

namespace qs::tray {

using nlohmann::json;

struct Tray::State {
  explicit State(ipc::Executor& executor) : switches(executor) {}
  std::unique_ptr<StatusNotifierItem> item;
  // Profile picks, from the menu or elsewhere, one after another.
  ipc::SerialWorker switches;
};

Tray::Tray(AppContext& app, std::string icon_theme_path, ProfileSwitch switch_profile)
    : app_(app),
      switch_profile_(std::move(switch_profile)),
      icon_theme_path_(std::move(icon_theme_path)),
      state_(std::make_shared<State>(app.executor())) {}

void Tray::pick_profile(std::string profile_id, std::function<void()> done) {
  tray::pick_profile(std::move(profile_id), app_, switch_profile_, state_->switches,
                     [&app = app_, done = std::move(done)] { app.executor().run_on_event_loop(done); });
}

std::expected<std::unique_ptr<Tray>, std::string> Tray::create(AppContext& app, GDBusConnection* bus,
                                                               const std::string& icon_theme_path,
                                                               ProfileSwitch switch_profile) {
  std::unique_ptr<Tray> tray(new Tray(app, icon_theme_path, switch_profile));
  if (bus != nullptr) {
    const HostConfig config = read_host_config(app.shared().config.copy().value_or(json(nullptr)));
    StatusNotifierItem::Options options;
    options.id = "main-tray";
    options.icon_name = kIconName;
    options.icon_theme_path = icon_theme_path;
    options.hover_text = "Quillspark";
    options.menu = build_tray_menu(config, "fr");
    options.activate = [&app] { app.show_main_window(); };
    std::weak_ptr<State> state = tray->state_;
    options.item_clicked = [&app, switch_profile = std::move(switch_profile), state](const std::string& id) {
      if (auto alive = state.lock()) handle_menu_item(id, app, switch_profile, alive->switches);
    };
    auto item = StatusNotifierItem::create(bus, std::move(options));
    if (!item) return std::unexpected(item.error());
    tray->state_->item = std::move(*item);
  }
  // Any thread may ask; the icon changes on the event loop, in the order asked.
  std::weak_ptr<State> state = tray->state_;
  app.set_tray_refresh([&app, state] {
    app.executor().run_on_event_loop([&app, state] {
      if (auto alive = state.lock()) refresh_tray(app.shared(), alive->item.get());
    });
  });
  return tray;
}

Tray::~Tray() { app_.set_tray_refresh(nullptr); }

std::expected<std::unique_ptr<Tray>, std::string> start_tray(AppContext& app, std::string icon_theme_path,
                                                             ProfileSwitch switch_profile) {
  // No session bus: nobody could show an icon, yet the application still works.
  GRef<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  return Tray::create(app, bus.get(), icon_theme_path, std::move(switch_profile));
}

}  // namespace qs::tray
