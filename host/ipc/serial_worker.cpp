/*
 * Funnels jobs through an executor that may have many workers, one drain at a time. The draining
 * flag, guarded by the queue's mutex, goes up with the post that schedules a drain and down when
 * that drain finds no jobs left.
 */
#include "ipc/serial_worker.h"

#include <deque>
#include <mutex>

namespace qs::ipc {

struct SerialWorker::Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> jobs;
  bool draining = false;

  // One worker at a time empties the queue; a job posted meanwhile joins it.
  static void drain(const std::shared_ptr<Queue>& queue) {
    for (;;) {
      std::function<void()> job;
      {
        std::lock_guard lock(queue->mutex);
        // Tested and cleared under one lock, so a job posted now is either seen here or schedules
        // a new drain.
        if (queue->jobs.empty()) {
          queue->draining = false;
          return;
        }
        job = std::move(queue->jobs.front());
        queue->jobs.pop_front();
      }
      // Runs unlocked, so a job may itself post.
      job();
    }
  }
};

SerialWorker::SerialWorker(Executor& executor) : executor_(executor), queue_(std::make_shared<Queue>()) {}

void SerialWorker::post(std::function<void()> job) {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->jobs.push_back(std::move(job));
    if (queue_->draining) return;
    queue_->draining = true;
  }
  // The lambda shares ownership of the queue and never touches the worker object, which may be
  // gone by then.
  executor_.run_on_worker([queue = queue_] { Queue::drain(queue); });
}

}  // namespace qs::ipc
