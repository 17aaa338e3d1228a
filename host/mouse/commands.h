#pragma once

#include "mouse/open_mouse.h"

namespace qs {
class AppContext;
namespace ipc {
class Registry;
}
}  // namespace qs

namespace qs::mouse {

class MouseKnowledge;

// device_status, read_button_table, read_macro_slot, write_button_table,
// write_macro_slot, set_active_profile and kept_tables: one worker runs them in the
// order called, each within its deadline; the writes stay behind the write switch,
// checked when asked for and again once they hold the mouse. The tables read are kept
// in `knowledge` for the next page.
void register_mouse_commands(ipc::Registry& registry, AppContext& app, GuardedDevice& device,
                             MouseKnowledge& knowledge);

}  // namespace qs::mouse
