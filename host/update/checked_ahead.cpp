/*
 * Keeps at most one answer between threads: check_now asks before it locks, so take never waits
 * for the server, and a new answer replaces the old one.
 */
#include "update/checked_ahead.h"

#include "update/updater.h"

namespace qs::update {

void CheckedAhead::check_now() {
  auto checked = updater_->check();
  if (!checked) return;
  std::lock_guard lock(mutex_);
  answer_.emplace(Clock::now(), std::move(*checked));
}

std::optional<nlohmann::json> CheckedAhead::take() {
  std::lock_guard lock(mutex_);
  // Emptied even when the answer proves stale, as it does at exactly one hour.
  auto answer = std::exchange(answer_, std::nullopt);
  if (!answer || Clock::now() - answer->first >= kPeriod) return std::nullopt;
  return std::move(answer->second);
}

}  // namespace qs::update
