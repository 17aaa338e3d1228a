#pragma once

namespace qs {
class AppContext;
struct Shared;
namespace ipc {
class Registry;
}
}  // namespace qs

namespace qs::storage {

// load_config, save_config, load_state and save_state; all run on the event loop.
void register_storage_commands(ipc::Registry& registry, AppContext& app);

// Start-up: the configuration cache from config.json, null when there is no usable file.
void load_config_cache(Shared& shared);

}  // namespace qs::storage
