/*
 * Checks which thread run_on_main_context uses: the one iterating the default context, or the
 * caller itself when it owns that context.
 */
#include <gtest/gtest.h>
#include <glib.h>

#include <optional>
#include <thread>

#include "ipc/executor.h"

namespace qs::ipc {
namespace {

TEST(RunOnMainContextTest, NeverRunsOnAnotherThreadEvenWhenNobodyRunsTheLoop) {
  std::optional<std::thread::id> ran_on;
  std::thread([&] { run_on_main_context([&] { ran_on = std::this_thread::get_id(); }); }).join();
  EXPECT_FALSE(ran_on) << "ran on the calling thread";
  // This thread plays the loop here, iterating without blocking until nothing is pending.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(RunOnMainContextTest, RunsAtOnceOnTheLoopsOwnThread) {
  // Owning the context makes this thread the loop's own, so no iteration is needed.
  ASSERT_TRUE(g_main_context_acquire(nullptr));
  bool ran = false;
  run_on_main_context([&] { ran = true; });
  g_main_context_release(nullptr);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace qs::ipc
