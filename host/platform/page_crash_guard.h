#pragma once

#include <chrono>
#include <optional>

namespace qs::platform {

// Decides what the window does when its page's web process ends: load the page again,
// unless the last end was so recent that reloading would only loop.
class PageCrashGuard {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Next { reload, ask_user };

  explicit PageCrashGuard(Clock::duration too_soon = std::chrono::seconds(10)) : too_soon_(too_soon) {}

  // Called once per end of the page's process, with the time it ended.
  Next page_ended(Clock::time_point at);

 private:
  Clock::duration too_soon_;
  std::optional<Clock::time_point> last_end_;
};

}  // namespace qs::platform
