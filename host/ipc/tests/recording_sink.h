/*
 * Keeps emitted events in memory so that a test can look at them afterwards. One mutex guards the
 * list, and readers get copies, so a test can go through them while other threads still emit.
 */
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ipc/event_sink.h"

namespace qs::ipc::testing {

// Events as the UI would receive them, in order; any thread may emit.
class RecordingSink final : public EventSink {
 public:
  using Event = std::pair<std::string, nlohmann::json>;

  void emit(std::string_view name, const nlohmann::json& payload) noexcept override {
    std::lock_guard lock(mutex_);
    // The name is copied because the view may not outlive the call.
    events_.emplace_back(std::string(name), payload);
  }
  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<nlohmann::json> payloads(std::string_view name) const {
    std::vector<nlohmann::json> out;
    // events() takes the lock itself, so this method must not hold the mutex, which is not
    // recursive.
    for (const auto& [n, p] : events()) {
      if (n == name) out.push_back(p);
    }
    return out;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

}  // namespace qs::ipc::testing
