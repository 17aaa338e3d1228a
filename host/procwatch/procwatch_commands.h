#pragma once

#include <memory>

#include "ipc/registry.h"
#include "procwatch/process_watch.h"

namespace qs::procwatch {

// `running_processes` and `swarm_running`: each refreshes the watch on a worker, so
// the event loop never scans /proc.
void register_procwatch_commands(ipc::Registry& registry, std::shared_ptr<ProcessWatch> watch);

}  // namespace qs::procwatch
