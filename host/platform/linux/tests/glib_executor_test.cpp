/*
 * Checks which thread run_on_event_loop() uses: a foreign thread's work waits for the loop, the
 * owner's runs at once.
 */
#include <gtest/gtest.h>
#include <glib.h>

#include <optional>
#include <thread>

#include "platform/event_loop.h"

namespace qs::platform {
namespace {

TEST(RunOnEventLoopTest, NeverRunsOnAnotherThreadEvenWhenNobodyRunsTheLoop) {
  std::optional<std::thread::id> ran_on;
  // Joined before the check, so work run on that thread would already show.
  std::thread([&] { run_on_event_loop([&] { ran_on = std::this_thread::get_id(); }); }).join();
  EXPECT_FALSE(ran_on) << "ran on the calling thread";
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(RunOnEventLoopTest, RunsAtOnceOnTheLoopsOwnThread) {
  // Acquiring the context makes this thread its owner.
  ASSERT_TRUE(g_main_context_acquire(nullptr));
  bool ran = false;
  run_on_event_loop([&] { ran = true; });
  g_main_context_release(nullptr);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace qs::platform
