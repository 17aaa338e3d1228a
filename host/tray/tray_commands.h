#pragma once

#include <functional>
#include <string>

namespace qs {
class AppContext;
namespace ipc {
class Registry;
}
}  // namespace qs

namespace qs::tray {

// set_ui_lang: the language of the tray's texts; never fails. A language other than the
// one held is handed to `remember`, for the next start.
void register_tray_commands(ipc::Registry& registry, AppContext& app,
                            std::function<void(const std::string&)> remember = nullptr);

}  // namespace qs::tray
