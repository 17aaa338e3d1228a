#include "procwatch/procwatch_commands.h"

#include <algorithm>

#include "procwatch/process_list.h"

namespace qs::procwatch {

using nlohmann::json;

// The maker's own configuration program fights over the mouse.
constexpr std::string_view kSwarmExe = "turtle beach swarm ii.exe";

void register_procwatch_commands(ipc::Registry& registry, std::string proc_root) {
  registry.add({"running_processes", {}, ipc::RunsOn::event_loop,
                [proc_root](const ipc::Args&) -> ipc::Reply {
                  ProcessSnapshot snapshot(proc_root);
                  snapshot.refresh();
                  json list = json::array();
                  for (const RunningProgram& program : snapshot.programs()) {
                    list.push_back({{"exe", program.exe}, {"startedAt", program.started_at}});
                  }
                  return list;
                }});
  registry.add({"swarm_running", {}, ipc::RunsOn::event_loop,
                [proc_root](const ipc::Args&) -> ipc::Reply {
                  ProcessSnapshot snapshot(proc_root);
                  snapshot.refresh();
                  auto programs = snapshot.programs();
                  return std::any_of(programs.begin(), programs.end(),
                                     [](const RunningProgram& p) { return p.exe == kSwarmExe; });
                }});
}

}  // namespace qs::procwatch
