#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace qs::update {

class Updater;

// The hourly check made while no window runs: its offer waits for the window's next
// check, which it answers once (while it is under an hour old) without asking the
// server again, so the window shows it as it opens.
class CheckedAhead {
 public:
  static constexpr std::chrono::hours kPeriod{1};

  explicit CheckedAhead(std::shared_ptr<const Updater> updater) : updater_(std::move(updater)) {}

  // Worker thread: asks the server; a failed check keeps nothing.
  void check_now();
  // The waiting answer, taken; none when there is none or it is stale.
  std::optional<nlohmann::json> take();

 private:
  using Clock = std::chrono::steady_clock;
  std::shared_ptr<const Updater> updater_;
  std::mutex mutex_;
  std::optional<std::pair<Clock::time_point, nlohmann::json>> answer_;
};

}  // namespace qs::update
