#pragma once

#include <memory>

namespace qs {
class AppContext;
namespace ipc {
class Registry;
}
}  // namespace qs

namespace qs::update {

class Updater;

// `check_update` and `install_update`, on worker threads, with this build's update
// host and the Linux package flow.
void register_update_commands(ipc::Registry& registry, AppContext& app);
void register_update_commands(ipc::Registry& registry, std::shared_ptr<const Updater> updater);

}  // namespace qs::update
