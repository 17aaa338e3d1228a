#pragma once

#include <memory>

namespace qs {
class AppContext;
namespace ipc {
class Registry;
}
}  // namespace qs

namespace qs::update {

class CheckedAhead;
class Updater;

// `check_update` and `install_update`, on worker threads, with this build's update
// host and the platform's package flow, once the folders earlier installs left are
// removed. Returns the check the resident makes ahead of the window, whose answer
// `check_update` hands on.
std::shared_ptr<CheckedAhead> register_update_commands(ipc::Registry& registry, AppContext& app);
void register_update_commands(ipc::Registry& registry, std::shared_ptr<const Updater> updater,
                              std::shared_ptr<CheckedAhead> ahead = nullptr);

}  // namespace qs::update
