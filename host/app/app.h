#pragma once

#include <functional>

#include "platform/shell.h"

namespace qs {

class AppContext;
class Sleeper;

struct AppExtras {
  // Waits of device and background code; a real sleeper when null.
  Sleeper* sleeper = nullptr;
  // Runs at the end of the setup step; the emulator build uses it for its test hooks.
  std::function<void(AppContext&, platform::Shell&)> after_setup;
  // Where downloads go; the system's save dialog when empty.
  platform::SaveChooser choose_save_path;
};

// Start-up, then the event loop until the application exits; ends the process with
// the exit code.
[[noreturn]] void run_app(int argc, char** argv, AppExtras extras = {});

}  // namespace qs
