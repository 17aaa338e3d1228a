#pragma once

#include <chrono>
#include <thread>

#include "core/sleeper.h"

namespace qs::sim {

// Real waits, scaled: demos and full-stack tests run the same pacing faster. Its clock
// runs at the same scale, so deadlines keep their proportion to the waits.
class ScaledSleeper final : public Sleeper {
 public:
  explicit ScaledSleeper(double scale) : scale_(scale) {}
  void sleep_ms(std::uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms * scale_));
  }
  std::uint64_t now_ms() override {
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<std::uint64_t>(elapsed.count() / scale_);
  }

 private:
  double scale_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace qs::sim
