/*
 * Registers the command that carries the UI language to the tray: on the event loop the handler
 * stores it in Shared, hands a differing one to `remember`, then refreshes the tray, which reads
 * the stored value back, so the store has to come first.
 */
#include "tray/tray_commands.h"

#include <utility>

#include "ipc/app_context.h"
#include "ipc/registry.h"

namespace qs::tray {

void register_tray_commands(ipc::Registry& registry, AppContext& app,
                            std::function<void(const std::string&)> remember) {
  registry.add({"set_ui_lang", {{"lang", ipc::ArgType::text}}, ipc::RunsOn::event_loop,
                [&app, remember = std::move(remember)](const ipc::Args& args) -> ipc::Reply {
                  const std::string& told = args.text("lang");
                  // A poisoned language keeps its old value; the refresh still runs.
                  const bool changed = app.shared()
                                           .ui_lang.with([&](std::string& lang) { return std::exchange(lang, told) != told; })
                                           .value_or(false);
                  // Called after `with` has returned, outside the closure working on the stored
                  // language. Telling "fr" twice in a row reaches `remember` at most once.
                  if (changed && remember) remember(told);
                  app.refresh_tray();
                  return nullptr;
                }});
}

}  // namespace qs::tray
