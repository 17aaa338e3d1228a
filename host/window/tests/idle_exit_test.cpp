/*
 * Drives IdleExit with a real 1 ms timer on the GLib main loop and a fake page whose answers the
 * test gives by hand.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <vector>

#include "window/idle_exit.h"

namespace qs::window {
namespace {

struct Page {
  std::vector<IdleExit::Settled> asked;
  int left = 0;
};


// Each iteration blocks until something is dispatched, so a question that never comes hangs the
// test instead of failing it.
void spin_until_asked(Page& page, std::size_t times) {
  while (page.asked.size() < times) g_main_context_iteration(nullptr, TRUE);
}

TEST(IdleExitTest, LeavesOnceTheHiddenPageIsIdleAndAsksAgainWhileItIsBusy) {
  Page page;
  IdleExit idle(1, [&page](IdleExit::Settled s) { page.asked.push_back(std::move(s)); }, [&page] { ++page.left; });
  idle.visibility_changed(false);
  spin_until_asked(page, 1);
  // Busy re-arms the timer with min(1, 2000) = 1 ms, hence the quick second question.
  page.asked[0](false);  // a write still running
  EXPECT_EQ(page.left, 0);
  spin_until_asked(page, 2);
  page.asked[1](true);
  EXPECT_EQ(page.left, 1);
}

TEST(IdleExitTest, AWindowShownWhileThePageSettlesStays) {
  Page page;
  IdleExit idle(1, [&page](IdleExit::Settled s) { page.asked.push_back(std::move(s)); }, [&page] { ++page.left; });
  idle.visibility_changed(false);
  spin_until_asked(page, 1);
  idle.visibility_changed(true);
  // An idle answer arriving after the window was shown must be ignored.
  page.asked[0](true);
  EXPECT_EQ(page.left, 0);
  // Hidden again: a new idle time, then it leaves.
  idle.visibility_changed(false);
  spin_until_asked(page, 2);
  page.asked[1](true);
  EXPECT_EQ(page.left, 1);
}

}  // namespace
}  // namespace qs::window
