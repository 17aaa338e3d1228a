/*
 * Gives the registry three commands, each a lambda that hands its named arguments to a platform or
 * link function and returns what comes back as the reply.
 */
#include "system/system_commands.h"

#include "ipc/registry.h"
#include "platform/autostart.h"

namespace qs::system {

void register_system_commands(ipc::Registry& registry, UriLauncher launch) {
  using ipc::ArgType;
  registry.add({"set_autostart", {{"enabled", ArgType::boolean}}, ipc::RunsOn::event_loop,
                [](const ipc::Args& args) -> ipc::Reply {
                  // Success carries no value, so the reply is null; a failure passes its error on
                  // unchanged.
                  if (auto set = platform::set_autostart(args.boolean("enabled")); !set) {
                    return std::unexpected(set.error());
                  }
                  return nlohmann::json(nullptr);
                }});
  registry.add({"get_autostart", {}, ipc::RunsOn::event_loop,
                [](const ipc::Args&) -> ipc::Reply { return platform::get_autostart(); }});
  // The closure owns the launcher, which therefore outlives this call.
  registry.add({"open_url", {{"url", ArgType::text}}, ipc::RunsOn::event_loop,
                [launch = std::move(launch)](const ipc::Args& args) {
                  return open_url(args.text("url"), launch);
                }});
}

}  // namespace qs::system
