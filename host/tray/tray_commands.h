#pragma once

namespace qs {
class AppContext;
namespace ipc {
class Registry;
}
}  // namespace qs

namespace qs::tray {

// set_ui_lang: the language of the tray's texts; never fails.
void register_tray_commands(ipc::Registry& registry, AppContext& app);

}  // namespace qs::tray
