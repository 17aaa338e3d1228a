#pragma once

#include "system/open_url.h"

namespace qs::ipc {
class Registry;
}

namespace qs::system {

// set_autostart, get_autostart and open_url; all run on the event loop.
void register_system_commands(ipc::Registry& registry,
                              UriLauncher launch = launch_with_default_handler);

}  // namespace qs::system
