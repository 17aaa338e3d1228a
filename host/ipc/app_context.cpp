/*
 * Passes events and application-wide actions on to whatever has been plugged in, and does nothing
 * where nothing has.
 */
#include "ipc/app_context.h"

namespace qs {

void AppContext::emit(std::string_view name, const nlohmann::json& payload) noexcept {
  if (auto* sink = events_.load()) sink->emit(name, payload);
}

void AppContext::show_main_window() const {
  if (actions_.show_main_window) actions_.show_main_window();
}

void AppContext::exit(int code) const {
  if (actions_.exit) actions_.exit(code);
}

void AppContext::refresh_tray() {
  std::function<void()> refresh;
  {
    std::lock_guard lock(tray_mutex_);
    refresh = tray_refresh_;
  }
  // Called on a copy with the lock released, so a callback that itself calls set_tray_refresh
  // cannot deadlock.
  if (refresh) refresh();
}

void AppContext::set_tray_refresh(std::function<void()> refresh) {
  std::lock_guard lock(tray_mutex_);
  tray_refresh_ = std::move(refresh);
}

}  // namespace qs
