#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace qs {

// Every wait of device and background code goes through a Sleeper, so tests run at
// once and can assert the exact sleeps requested.
class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void sleep_ms(std::uint32_t ms) = 0;
};

class RealSleeper final : public Sleeper {
 public:
  void sleep_ms(std::uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

// Returns at once and remembers what was asked; for tests.
class RecordingSleeper final : public Sleeper {
 public:
  void sleep_ms(std::uint32_t ms) override {
    std::lock_guard lock(mutex_);
    sleeps_.push_back(ms);
  }
  std::vector<std::uint32_t> sleeps() const {
    std::lock_guard lock(mutex_);
    return sleeps_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    sleeps_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::uint32_t> sleeps_;
};

}  // namespace qs
