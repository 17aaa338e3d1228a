/*
 * Checks which thread runs posted work, and when. Each test makes an executor first, posts work,
 * then runs the message loop on its own thread until a task quits it.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

#include "platform/event_loop.h"
#include "platform/windows/message_loop.h"

namespace qs::platform {
namespace {

TEST(WindowsEventLoopTest, WorkFromAWorkerRunsOnTheLoopThreadInOrder) {
  auto executor = make_executor();
  ASSERT_TRUE(executor);
  const DWORD loop_thread = GetCurrentThreadId();
  std::vector<int> ran;
  // Atomic because the worker writes it; `ran` needs no lock, as its tasks run on the loop thread.
  std::atomic<DWORD> worker_thread{0};
  (*executor)->run_on_worker([&] {
    worker_thread = GetCurrentThreadId();
    for (int i = 1; i <= 3; ++i) {
      run_on_event_loop([&, i] {
        EXPECT_EQ(GetCurrentThreadId(), loop_thread);
        ran.push_back(i);
        // Quits from the last task, so all three have run, and 7 must come back from the loop.
        if (i == 3) quit_message_loop(7);
      });
    }
  });
  EXPECT_EQ(run_message_loop(), 7);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_NE(worker_thread.load(), loop_thread);
}

TEST(WindowsEventLoopTest, WorkPostedOnTheLoopThreadBeforeTheLoopRunsWaitsForIt) {
  auto executor = make_executor();
  ASSERT_TRUE(executor);
  bool ran = false;
  run_on_event_loop([&] {
    ran = true;
    // While the loop runs, work asked on its thread runs at once.
    bool nested = false;
    run_on_event_loop([&] { nested = true; });
    EXPECT_TRUE(nested);
    quit_message_loop(0);
  });
  // Even on the loop's own thread, work posted before the loop starts must not run inside the
  // call.
  EXPECT_FALSE(ran);
  run_message_loop();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace qs::platform
