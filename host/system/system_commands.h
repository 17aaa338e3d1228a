#pragma once

#include "platform/open_link.h"
#include "platform/open_link.h"
#include "system/open_url.h"

namespace qs::ipc {
class Registry;
}

namespace qs::system {

// set_autostart, get_autostart and open_url; all run on the event loop.
void register_system_commands(ipc::Registry& registry,
                              UriLauncher launch = platform::open_link);

}  // namespace qs::system
