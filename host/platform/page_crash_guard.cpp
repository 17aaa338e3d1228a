/*
 * Judges each end by its gap from the previous one, whichever answer that got.
 */
#include "platform/page_crash_guard.h"

namespace qs::platform {

PageCrashGuard::Next PageCrashGuard::page_ended(Clock::time_point at) {
  const bool again_soon = last_end_ && at - *last_end_ < too_soon_;
  last_end_ = at;
  return again_soon ? Next::ask_user : Next::reload;
}

}  // namespace qs::platform
