#include "tray/tray_commands.h"

#include "ipc/app_context.h"
#include "ipc/registry.h"

namespace qs::tray {

void register_tray_commands(ipc::Registry& registry, AppContext& app) {
  registry.add({"set_ui_lang", {{"lang", ipc::ArgType::text}}, ipc::RunsOn::event_loop,
                [&app](const ipc::Args& args) -> ipc::Reply {
                  // A poisoned language keeps its old value; the refresh still runs.
                  (void)app.shared().ui_lang.with([&](std::string& lang) { lang = args.text("lang"); });
                  app.refresh_tray();
                  return nullptr;
                }});
}

}  // namespace qs::tray
