#pragma once

#include <functional>

namespace qs::ipc {

// Where work runs: the event loop (the platform's) or a worker thread.
class Executor {
 public:
  virtual ~Executor() = default;
  virtual void run_on_worker(std::function<void()> work) = 0;
  // Safe to call from any thread.
  virtual void run_on_event_loop(std::function<void()> work) = 0;
};

}  // namespace qs::ipc
