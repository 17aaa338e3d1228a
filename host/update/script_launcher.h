#pragma once

#include <filesystem>

namespace qs::update {

// Starts `/bin/sh script` in a session of its own, so that it outlives this process,
// and waits until the script prints "started" (its elevated part runs: true) or ends
// without it (elevation declined or failed: false). Blocks while the elevation
// prompt is open.
bool start_update_script(const std::filesystem::path& script);

}  // namespace qs::update
