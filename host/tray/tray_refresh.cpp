#include "tray/tray_refresh.h"

#include "core/host_config.h"
#include "platform/system_language.h"
#include "tray/tray_menu.h"

namespace qs::tray {

using nlohmann::json;

void refresh_tray(Shared& shared, platform::TrayIcon* icon) {
  const HostConfig config = read_host_config(shared.config.copy().value_or(json(nullptr)));
  // Until a window tells the UI's language, the one the page starts in.
  std::string lang = shared.ui_lang.copy().value_or("");
  if (lang.empty()) lang = platform::system_language();
  const StatusCache status = shared.status.copy().value_or(StatusCache{});

  std::string key = menu_key(config, lang);
  // Unknown when the stored key is lost: rebuild to be sure.
  const bool rebuild = shared.menu_key
                           .with([&](std::string& stored) {
                             const bool changed = stored != key;
                             stored = std::move(key);
                             return changed;
                           })
                           .value_or(true);
  if (icon == nullptr) return;
  if (rebuild) icon->set_menu(build_tray_menu(config, lang));
  icon->set_hover_text(hover_text(config, lang, status));
}

}  // namespace qs::tray
