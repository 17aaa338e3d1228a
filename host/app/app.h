#pragma once

#include <functional>

#include "build_settings.h"

namespace qs {

class AppContext;
class Sleeper;
class WindowProcess;
namespace ipc {
class Registry;
}

struct AppExtras {
  // Waits of device and background code; a real sleeper when null.
  Sleeper* sleeper = nullptr;
  // Runs at the end of the start-up; the emulator build uses it for its test hooks.
  std::function<void(AppContext&, WindowProcess&, const ipc::Registry&)> after_setup;
  // Hidden this long, the window process ends.
  unsigned window_idle_ms = build::kWindowIdleExitMs;
  // The window's save dialogs wait for the test control's answer.
  bool test_saves = false;
};

// The resident: start-up, then the event loop until the application exits; ends the
// process with the exit code. The window runs in a process of its own, started on demand.
[[noreturn]] void run_app(int argc, char** argv, AppExtras extras = {});

}  // namespace qs
