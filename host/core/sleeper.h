#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace qs {

// Every wait of device and background code goes through a Sleeper, so tests run at
// once and can assert the exact sleeps requested. Its clock, which the sleeps move
// forward, measures the deadlines of that code.
class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void sleep_ms(std::uint32_t ms) = 0;
  // Milliseconds on a steady clock; only differences mean anything.
  virtual std::uint64_t now_ms() = 0;
};

class RealSleeper final : public Sleeper {
 public:
  void sleep_ms(std::uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  std::uint64_t now_ms() override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
};

// Returns at once and remembers what was asked; its clock moves only by the sleeps
// and by pass(). For tests.
class RecordingSleeper final : public Sleeper {
 public:
  void sleep_ms(std::uint32_t ms) override {
    std::lock_guard lock(mutex_);
    sleeps_.push_back(ms);
    now_ += ms;
  }
  std::uint64_t now_ms() override {
    std::lock_guard lock(mutex_);
    return now_;
  }
  // Time spent elsewhere than in a sleep, such as in a slow device's reply.
  void pass(std::uint32_t ms) {
    std::lock_guard lock(mutex_);
    now_ += ms;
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
  std::uint64_t now_ = 0;
};

}  // namespace qs
