#pragma once

namespace qs {
class AppContext;
namespace ipc {
class Registry;
}
}  // namespace qs

namespace qs::mouse {

// device_status, read_button_table, read_macro_slot, write_button_table,
// write_macro_slot and set_active_profile: all on workers, the writes behind the
// write switch.
void register_mouse_commands(ipc::Registry& registry, AppContext& app);

}  // namespace qs::mouse
