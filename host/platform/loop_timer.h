#pragma once

#include <functional>
#include <memory>

namespace qs::platform {

// A one-shot timer of the event loop (GLib's on Linux, the Win32 message loop on
// Windows): `due` runs on the loop thread once `ms` have passed, unless stopped or
// started again first. Event loop only.
class LoopTimer {
 public:
  virtual ~LoopTimer() = default;
  virtual void start(unsigned ms, std::function<void()> due) = 0;
  virtual void stop() = 0;
};

std::unique_ptr<LoopTimer> make_loop_timer();

}  // namespace qs::platform
