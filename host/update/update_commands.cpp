/*
 * Connects the updater to the program's command registry. The overload taking an AppContext builds
 * the real Updater and a CheckedAhead around it, then passes both to the other overload, which
 * adds the two commands. Both handlers share ownership of the updater, so it lives as long as they
 * do.
 */
#include "update/update_commands.h"

#include "ipc/app_context.h"
#include "ipc/registry.h"
#include "platform/own_executable.h"
#include "platform/update_install.h"
#include "update/checked_ahead.h"
#include "update/private_folder.h"
#include "update/updater.h"

namespace qs::update {
namespace {

// The updater calls the last entry from the worker that runs install_update, so the exit is handed
// over to the event loop. app is captured by reference and must outlive the updater.
InstallEnv install_env(AppContext& app) {
  return {platform::update_folder_root(), platform::own_executable, platform::own_process_id(),
          platform::start_update_script,
          [&app] { app.executor().run_on_event_loop([&app] { app.exit(0); }); }};
}

}  // namespace

std::shared_ptr<CheckedAhead> register_update_commands(ipc::Registry& registry, AppContext& app) {
  // Done before the commands exist, so it cannot remove a folder that an install of this run has
  // just made.
  remove_earlier_update_folders(platform::update_folder_root());
  auto updater = std::make_shared<const Updater>(build_update_settings(), native_package_format(),
                                                 install_env(app));
  auto ahead = std::make_shared<CheckedAhead>(updater);
  register_update_commands(registry, std::move(updater), ahead);
  return ahead;
}

void register_update_commands(ipc::Registry& registry, std::shared_ptr<const Updater> updater,
                              std::shared_ptr<CheckedAhead> ahead) {
  registry.add({"check_update", {}, ipc::RunsOn::worker, [updater, ahead](const ipc::Args&) -> ipc::Reply {
                  // ahead may be null. An answer it holds is used up by take(), and the next check
                  // asks the server again.
                  if (auto answered = ahead ? ahead->take() : std::nullopt) return *answered;
                  return updater->check();
                }});
  registry.add({"install_update", {{"url", ipc::ArgType::text}}, ipc::RunsOn::worker,
                [updater](const ipc::Args& args) -> ipc::Reply {
                  if (auto installed = updater->install(args.text("url")); !installed) {
                    return std::unexpected(installed.error());
                  }
                  return nullptr;
                }});
}

}  // namespace qs::update
