#pragma once

#include "mouse/open_mouse.h"

namespace qs {
class AppContext;
namespace ipc {
class Registry;
}
}  // namespace qs

namespace qs::mouse {

// device_status, read_button_table, read_macro_slot, write_button_table,
// write_macro_slot and set_active_profile: one worker runs them in the order called,
// each within its deadline; the writes stay behind the write switch, checked when
// asked for and again once they hold the mouse.
void register_mouse_commands(ipc::Registry& registry, AppContext& app, GuardedDevice& device);

}  // namespace qs::mouse
