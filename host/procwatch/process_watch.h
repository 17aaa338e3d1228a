#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/process_list.h"

namespace qs::procwatch {

using platform::RunningProgram;

// The host's one process listing, shared by the automatic switch's thread and the
// commands' workers, each refreshing it under the watch's lock. It keeps descriptors
// open only while told to, that is while the automatic switch is on.
class ProcessWatch {
 public:
  explicit ProcessWatch(std::unique_ptr<platform::ProcessList> list = platform::system_process_list())
      : list_(std::move(list)) {
    list_->keep_handles(false);
  }

  // Lists the processes again and hands the list to `use`, with the watch held.
  template <class F>
  auto refreshed(F&& use) -> std::invoke_result_t<F, std::span<const platform::RunningProgram>> {
    std::lock_guard lock(mutex_);
    list_->refresh();
    return std::forward<F>(use)(list_->programs());
  }

  // On: refreshes keep handles open (on Linux descriptors, within the process's budget),
  // so the next costs less. Off: they are all closed now and none is kept.
  void keep_handles(bool keep) {
    std::lock_guard lock(mutex_);
    list_->keep_handles(keep);
  }

 private:
  std::mutex mutex_;
  std::unique_ptr<platform::ProcessList> list_;
};

}  // namespace qs::procwatch
