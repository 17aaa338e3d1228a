/*
 * Starts three timers before the loop runs and checks which callbacks fire, and in what order.
 */
#include "platform/loop_timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/event_loop.h"
#include "platform/windows/message_loop.h"

namespace qs::platform {
namespace {

TEST(WindowsLoopTimerTest, FiresOnceOnTheLoopUnlessStoppedOrStartedAgain) {
  auto executor = make_executor();
  ASSERT_TRUE(executor);
  std::vector<int> fired;
  auto stopped = make_loop_timer();
  auto restarted = make_loop_timer();
  auto last = make_loop_timer();
  stopped->start(1, [&] { fired.push_back(1); });
  // Stopped before the loop runs, so 1 must never appear.
  stopped->stop();
  restarted->start(1, [&] { fired.push_back(2); });
  // Starting again replaces both delay and callback: 3 fires and 2 does not.
  restarted->start(5, [&] { fired.push_back(3); });
  // The longest delay, 40 against 5, ends the loop after the others had their chance.
  last->start(40, [&] {
    fired.push_back(4);
    quit_message_loop(0);
  });
  EXPECT_EQ(run_message_loop(), 0);
  EXPECT_EQ(fired, (std::vector<int>{3, 4}));
}

}  // namespace
}  // namespace qs::platform
