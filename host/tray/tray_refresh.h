#pragma once

#include "core/shared.h"
#include "platform/tray_icon.h"

namespace qs::tray {

// Brings the icon in line with Shared: the menu only when its key changed, the hover
// text every time. Takes one lock of Shared at a time. Without an icon it only keeps
// the key.
void refresh_tray(Shared& shared, platform::TrayIcon* icon);

}  // namespace qs::tray
