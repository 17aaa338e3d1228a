#include "platform/page_crash_guard.h"

#include <gtest/gtest.h>

namespace qs::platform {
namespace {

using namespace std::chrono_literals;
using Next = PageCrashGuard::Next;

// A fake clock: the guard only sees the times it is handed.
const PageCrashGuard::Clock::time_point kStart{1000s};

TEST(PageCrashGuard, ReloadsOncePerEndAndAsksWhenTheNextComesWithinTenSeconds) {
  PageCrashGuard guard;
  EXPECT_EQ(guard.page_ended(kStart), Next::reload);
  EXPECT_EQ(guard.page_ended(kStart + 9999ms), Next::ask_user);
}

TEST(PageCrashGuard, ReloadsAgainOnceTenSecondsHavePassed) {
  PageCrashGuard guard;
  EXPECT_EQ(guard.page_ended(kStart), Next::reload);
  EXPECT_EQ(guard.page_ended(kStart + 10s), Next::reload);
  EXPECT_EQ(guard.page_ended(kStart + 25s), Next::reload);
}

TEST(PageCrashGuard, CountsFromTheLastEndSoAReloadByTheUserIsJudgedTheSameWay) {
  PageCrashGuard guard;
  EXPECT_EQ(guard.page_ended(kStart), Next::reload);
  EXPECT_EQ(guard.page_ended(kStart + 3s), Next::ask_user);
  // The user pressed Reload a while later; that page ends at once: asked again, no loop.
  EXPECT_EQ(guard.page_ended(kStart + 8s), Next::ask_user);
  // Long after, a single end reloads by itself again.
  EXPECT_EQ(guard.page_ended(kStart + 60s), Next::reload);
}

}  // namespace
}  // namespace qs::platform
