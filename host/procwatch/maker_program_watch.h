#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "core/sleeper.h"
#include "procwatch/process_watch.h"

namespace qs::procwatch {

inline constexpr std::uint32_t kMakerProgramCheckMs = 5000;

// The page looks for the maker's program while a window runs; with none, the resident
// does, so a run of it that starts and ends while the window process is gone is still
// told (`seen`: it may have changed the mouse).
class MakerProgramWatch {
 public:
  MakerProgramWatch(ProcessWatch& watch, std::function<bool()> window_running, std::function<void()> seen);

  // One look, skipped while a window runs.
  void cycle();
  // Sleeps, then looks, forever.
  [[noreturn]] void run(Sleeper& sleeper);

 private:
  ProcessWatch& watch_;
  std::function<bool()> window_running_;
  std::function<void()> seen_;
};

// Starts the watch on its own thread for the life of the process; `window_running` and
// `seen` are called on it. The error when no thread could be started.
std::expected<void, std::string> start_maker_program_watch(Sleeper& sleeper, std::shared_ptr<ProcessWatch> watch,
                                                           std::function<bool()> window_running,
                                                           std::function<void()> seen);

}  // namespace qs::procwatch
