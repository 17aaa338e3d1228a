#pragma once

#include <mutex>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "procwatch/process_list.h"

namespace qs::procwatch {

// The host's one process listing, shared by the automatic switch's thread and the
// commands' workers, each refreshing it under the watch's lock. It keeps descriptors
// open only while told to, that is while the automatic switch is on.
class ProcessWatch {
 public:
  explicit ProcessWatch(std::string proc_root = "/proc") : snapshot_(std::move(proc_root)) {
    snapshot_.keep_descriptors(false);
  }

  // Lists the processes again and hands the list to `use`, with the watch held.
  template <class F>
  auto refreshed(F&& use) -> std::invoke_result_t<F, std::span<const RunningProgram>> {
    std::lock_guard lock(mutex_);
    snapshot_.refresh();
    return std::forward<F>(use)(snapshot_.programs());
  }

  // On: refreshes keep descriptors open, within the process's budget, so the next
  // costs one read per process. Off: they are all closed now and none is kept.
  void keep_descriptors(bool keep) {
    std::lock_guard lock(mutex_);
    snapshot_.keep_descriptors(keep);
  }

 private:
  std::mutex mutex_;
  ProcessSnapshot snapshot_;
};

}  // namespace qs::procwatch
