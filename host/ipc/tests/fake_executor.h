#pragma once

#include <deque>
#include <functional>

#include "ipc/executor.h"

namespace qs::ipc::testing {

// Queues work instead of running it, so a test decides when workers and the event
// loop get to run.
class FakeExecutor final : public Executor {
 public:
  void run_on_worker(std::function<void()> work) override { workers.push_back(std::move(work)); }
  void run_on_event_loop(std::function<void()> work) override { loop.push_back(std::move(work)); }

  void drain() {
    while (!workers.empty() || !loop.empty()) {
      auto& queue = workers.empty() ? loop : workers;
      auto work = std::move(queue.front());
      queue.pop_front();
      work();
    }
  }

  std::deque<std::function<void()>> workers;
  std::deque<std::function<void()>> loop;
};

}  // namespace qs::ipc::testing
