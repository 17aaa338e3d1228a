#include <gtest/gtest.h>

#include <windows.h>

#include "platform/event_loop.h"
#include "platform/resume_watch.h"
#include "platform/windows/message_loop.h"

namespace qs::platform {
namespace {

TEST(WindowsResumeWatchTest, AWakeFromSleepIsHeardOnTheLoopAndASuspendIsNot) {
  auto executor = make_executor();
  ASSERT_TRUE(executor);
  const DWORD loop_thread = GetCurrentThreadId();
  int resumed = 0;
  watch_resumes([&] {
    EXPECT_EQ(GetCurrentThreadId(), loop_thread);
    ++resumed;
  });
  // Once the watch is set up, a sleep and a wake; the loop's queue keeps their order, so
  // the loop ends after both were heard.
  run_on_event_loop([] {
    PostMessageW(HWND_BROADCAST, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    PostMessageW(HWND_BROADCAST, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    quit_message_loop(0);
  });
  EXPECT_EQ(run_message_loop(), 0);
  EXPECT_EQ(resumed, 1);
}

}  // namespace
}  // namespace qs::platform
