/*
 * Checks that posted jobs run in order and never overlap. The first test steps through a fake
 * executor to count the workers taken; the second posts from real worker threads and watches for
 * two jobs running at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "ipc/serial_worker.h"
#include "ipc/tests/fake_executor.h"
#include "platform/linux/glib_executor.h"

namespace qs::ipc {
namespace {

TEST(SerialWorkerTest, OneWorkerRunsTheJobsInOrderAndANewOneStartsOnceItEnds) {
  testing::FakeExecutor executor;
  SerialWorker serial(executor);
  std::vector<int> ran;
  serial.post([&] { ran.push_back(1); });
  serial.post([&] {
    ran.push_back(2);
    // Posted while job 3 is still waiting, so it runs after it, in the same drain.
    serial.post([&] { ran.push_back(4); });  // joins the running queue
  });
  serial.post([&] { ran.push_back(3); });
  // Three posts took a single worker, and nothing ran inside post().
  ASSERT_EQ(executor.workers.size(), 1u);
  EXPECT_TRUE(ran.empty());

  executor.drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));

  serial.post([&] { ran.push_back(5); });
  // The earlier drain has ended, so this post must ask for a worker again.
  EXPECT_EQ(executor.workers.size(), 1u);
  executor.drain();
  EXPECT_EQ(ran.back(), 5);
}

TEST(SerialWorkerTest, JobsPostedFromManyThreadsNeverOverlapOnRealWorkers) {
  platform::GlibExecutor executor = platform::GlibExecutor::create().value();
  SerialWorker serial(executor);
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  std::mutex mutex;
  std::condition_variable done;
  int finished = 0;
  constexpr int kJobs = 400;
  for (int i = 0; i < kJobs; ++i) {
    executor.run_on_worker([&] {
      serial.post([&] {
        // fetch_add returns the count before adding, so anything but 0 means another job is in
        // progress.
        if (running.fetch_add(1) != 0) overlapped = true;
        running.fetch_sub(1);
        std::lock_guard lock(mutex);
        // Counted under the mutex the waiting thread uses, so the last wakeup cannot be missed.
        if (++finished == kJobs) done.notify_one();
      });
    });
  }
  std::unique_lock lock(mutex);
  done.wait(lock, [&] { return finished == kJobs; });
  EXPECT_FALSE(overlapped);
}

}  // namespace
}  // namespace qs::ipc
