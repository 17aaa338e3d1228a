#pragma once

#include <string>

#include "ipc/registry.h"

namespace qs::procwatch {

// `running_processes` and `swarm_running`: each takes a fresh look at the system.
void register_procwatch_commands(ipc::Registry& registry, std::string proc_root = "/proc");

}  // namespace qs::procwatch
