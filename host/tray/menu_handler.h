#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/profile_switch.h"
#include "ipc/serial_worker.h"

namespace qs {
class AppContext;
}

namespace qs::tray {

// A profile picked by its id, as a click on its item does: on `switches`, the mouse
// switches when the profile is known, then the UI layer is told in every case; `done`
// follows, on that worker.
void pick_profile(std::string profile_id, AppContext& app, const ProfileSwitch& switch_profile,
                  ipc::SerialWorker& switches, std::function<void()> done = nullptr);

// A click on a menu item, on the event loop. A profile item switches the mouse first
// (when its profile is known) and tells the UI layer in every case; both happen on
// `switches`, since the mouse may be busy with a write for seconds.
void handle_menu_item(std::string_view id, AppContext& app, const ProfileSwitch& switch_profile,
                      ipc::SerialWorker& switches);

}  // namespace qs::tray
