/*
 * Answers two commands from the shared process listing, one with the whole list and one with a yes
 * or no. Both handlers co-own the watch, so it lives as long as they stay registered.
 */
#include "procwatch/procwatch_commands.h"

#include "platform/process_list.h"
#include "procwatch/maker_program.h"

namespace qs::procwatch {

using nlohmann::json;

void register_procwatch_commands(ipc::Registry& registry, std::shared_ptr<ProcessWatch> watch,
                                 std::function<void()> swarm_seen) {
  registry.add({"running_processes", {}, ipc::RunsOn::worker, [watch](const ipc::Args&) -> ipc::Reply {
                  // The JSON is built inside the callback because the span belongs to the watch's
                  // list, which another thread may refresh once the lock is released.
                  return watch->refreshed([](std::span<const RunningProgram> programs) {
                    json list = json::array();
                    for (const RunningProgram& program : programs) {
                      list.push_back({{"exe", program.exe}, {"startedAt", program.started_at}});
                    }
                    return list;
                  });
                }});
  registry.add({"swarm_running", {}, ipc::RunsOn::worker,
                [watch, swarm_seen = std::move(swarm_seen)](const ipc::Args&) -> ipc::Reply {
                  const bool running = watch->refreshed(maker_program_running);
                  // The callback may be empty, as it is by default, and calling an empty
                  // std::function throws.
                  if (running && swarm_seen) swarm_seen();
                  return running;
                }});
}

}  // namespace qs::procwatch
