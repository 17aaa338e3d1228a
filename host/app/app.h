#pragma once

#include <functional>

namespace qs {

class AppContext;

struct AppExtras {
  // Runs at the end of the setup step; the emulator build uses it for its test hooks.
  std::function<void(AppContext&)> after_setup;
};

// Start-up, then the event loop until the application exits; returns the exit code.
int run_app(int argc, char** argv, AppExtras extras = {});

}  // namespace qs
