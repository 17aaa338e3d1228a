#pragma once

#include <chrono>
#include <thread>

#include "app/sleeper.h"

namespace qs::sim {

// Real waits, scaled: demos and full-stack tests run the same pacing faster.
class ScaledSleeper final : public Sleeper {
 public:
  explicit ScaledSleeper(double scale) : scale_(scale) {}
  void sleep_ms(std::uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms * scale_));
  }

 private:
  double scale_;
};

}  // namespace qs::sim
