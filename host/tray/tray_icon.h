#pragma once

#include <string>

#include "tray/tray_menu.h"

namespace qs::tray {

// What the refresh changes on the icon; used on the event loop only.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  virtual void set_menu(const TrayMenu& menu) = 0;
  virtual void set_hover_text(const std::string& text) = 0;
};

}  // namespace qs::tray
