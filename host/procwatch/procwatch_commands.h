#pragma once

#include <functional>
#include <memory>

#include "ipc/registry.h"
#include "procwatch/process_watch.h"

namespace qs::procwatch {

// `running_processes` and `swarm_running`: each refreshes the watch on a worker, so
// the event loop never scans /proc. `swarm_seen` is called, on that worker, each time
// the maker's program is found running: it may have changed the mouse.
void register_procwatch_commands(ipc::Registry& registry, std::shared_ptr<ProcessWatch> watch,
                                 std::function<void()> swarm_seen = nullptr);

}  // namespace qs::procwatch
