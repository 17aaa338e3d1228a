#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/sleeper.h"
#include "mouse/discovery.h"
#include "mouse/transport.h"
#include "sim/emulator.h"

namespace qs::mouse::testing {

using Sleeps = std::vector<std::uint32_t>;

// Records every wait (as RecordingSleeper) and can run a hook at each one, to act
// while an exchange is in the middle of its pacing.
class TestSleeper final : public Sleeper {
 public:
  void sleep_ms(std::uint32_t ms) override {
    recorded_.sleep_ms(ms);
    if (on_sleep) on_sleep(recorded_.sleeps().size());
  }
  std::uint64_t now_ms() override { return recorded_.now_ms(); }
  void pass(std::uint32_t ms) { recorded_.pass(ms); }
  std::vector<std::uint32_t> sleeps() const { return recorded_.sleeps(); }
  void clear() { recorded_.clear(); }
  // Called with the number of waits so far.
  std::function<void(std::size_t)> on_sleep;

 private:
  RecordingSleeper recorded_;
};

// Each test starts on an empty emulated bus with a factory-fresh mouse, whose slowness
// moves the test's clock instead of taking real time.
struct MouseTest : ::testing::Test {
  TestSleeper sleeper;

  void SetUp() override { fresh_bus(); }

  void fresh_bus() {
    sim::reset();
    sim::spend_time_with([this](std::uint32_t ms) { sleeper.pass(ms); });
  }

  OpenMouse open() {
    auto mouse = open_mouse();
    if (!mouse) ADD_FAILURE() << mouse.error();
    return mouse ? std::move(*mouse) : OpenMouse{};
  }
};

// Frames the bus received, as bytes.
inline std::vector<sim::Frame> frames() {
  std::vector<sim::Frame> out;
  for (const auto& f : sim::sent_frames()) out.push_back(f.bytes);
  return out;
}

inline std::size_t count_frames(const sim::Frame& wanted) {
  return static_cast<std::size_t>(std::ranges::count(frames(), wanted));
}

// n copies of `pattern`, flattened.
inline Sleeps repeat(std::size_t n, const Sleeps& pattern) {
  Sleeps out;
  for (std::size_t i = 0; i < n; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
  return out;
}

inline Sleeps join(std::initializer_list<Sleeps> parts) {
  Sleeps out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace qs::mouse::testing
