#pragma once

namespace qs {
class AppContext;
struct Shared;
namespace ipc {
class Registry;
}
}  // namespace qs

namespace qs::storage {

// load_config, save_config, load_state and save_state: on one serial worker, in the
// order called; replies come back on the event loop.
void register_storage_commands(ipc::Registry& registry, AppContext& app);

// Start-up: the configuration cache from config.json, null when there is no usable file.
void load_config_cache(Shared& shared);

}  // namespace qs::storage
