#pragma once

#include <functional>
#include <memory>

#include "ipc/executor.h"

namespace qs::ipc {

// Runs jobs on the executor's workers one after another, in the order posted, so
// slow jobs stay off the event loop without overtaking each other.
class SerialWorker {
 public:
  explicit SerialWorker(Executor& executor);
  // Any thread. Jobs still queued when the worker is destroyed run all the same.
  void post(std::function<void()> job);

 private:
  struct Queue;
  Executor& executor_;
  std::shared_ptr<Queue> queue_;
};

}  // namespace qs::ipc
