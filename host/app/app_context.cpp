/*
 * Forwards events and window actions to the attached shell, dropping them while there is none, and
 * keeps the tray refresh as a replaceable callback.
 */
#include "app/app_context.h"

#include "platform/shell.h"

namespace qs {

void AppContext::emit(std::string_view name, const nlohmann::json& payload) noexcept {
  if (auto* shell = shell_.load()) shell->events().emit(name, payload);
}

void AppContext::show_main_window() {
  if (auto* shell = shell_.load()) shell->show_main_window();
}

void AppContext::exit(int code) {
  if (auto* shell = shell_.load()) shell->exit(code);
}

void AppContext::refresh_tray() {
  std::function<void()> refresh;
  {
    std::lock_guard lock(tray_mutex_);
    // Copied so that it runs unlocked: a refresh calling set_tray_refresh would otherwise deadlock
    // on tray_mutex_.
    refresh = tray_refresh_;
  }
  if (refresh) refresh();
}

void AppContext::set_tray_refresh(std::function<void()> refresh) {
  std::lock_guard lock(tray_mutex_);
  tray_refresh_ = std::move(refresh);
}

}  // namespace qs
