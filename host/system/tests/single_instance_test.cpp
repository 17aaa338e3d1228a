#include "system/single_instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "app/tests/temp_dir.h"

namespace qs::system {
namespace {

using Claim = SingleInstance::Claim;

// A later launch's claim, made on a thread while this one runs the main loop the
// holder answers on.
std::expected<Claim, std::string> claim_beside_loop(SingleInstance& later) {
  std::expected<Claim, std::string> result = std::unexpected("not run");
  std::atomic<bool> done = false;
  std::thread thread([&] {
    result = later.claim();
    done = true;
    g_main_context_wakeup(nullptr);
  });
  while (!done) g_main_context_iteration(nullptr, TRUE);
  thread.join();
  return result;
}

TEST(SingleInstanceTest, LaterLaunchesAskTheHolderToShowUntilItEnds) {
  testing::TempDir dir;
  int shown = 0;
  {
    SingleInstance first(dir.path() / "runtime", "app");
    ASSERT_EQ(first.claim(), Claim::first);
    first.listen([&] { ++shown; });
    for (int launch = 1; launch <= 2; ++launch) {
      SingleInstance later(dir.path() / "runtime", "app");
      EXPECT_EQ(claim_beside_loop(later), Claim::handed_over);
      EXPECT_EQ(shown, launch);
    }
  }
  // The holder is gone: the next launch is the first again.
  SingleInstance next(dir.path() / "runtime", "app");
  EXPECT_EQ(next.claim(), Claim::first);
}

TEST(SingleInstanceTest, ASocketLeftByADeadHolderIsReplaced) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "app.sock") << "stale";
  SingleInstance first(dir.path(), "app");
  EXPECT_EQ(first.claim(), Claim::first);
}

TEST(SingleInstanceTest, AnUnusableFolderIsAnError) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "file") << "x";
  SingleInstance instance(dir.path() / "file", "app");
  auto claimed = instance.claim();
  ASSERT_FALSE(claimed);
  EXPECT_NE(claimed.error().find("cannot create"), std::string::npos) << claimed.error();
}

}  // namespace
}  // namespace qs::system
