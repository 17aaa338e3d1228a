/*
 * Declares the executor that sends work to a thread pool or to the main loop. It can be moved but
 * not copied, because the pool has a single owner; a moved-from executor holds no pool and must
 * not be given worker work.
 */
#pragma once

#include <glib.h>

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "ipc/executor.h"

namespace qs::platform {

// The GLib default main context and a GThreadPool.
class GlibExecutor final : public ipc::Executor {
 public:
  static std::expected<GlibExecutor, std::string> create();
  GlibExecutor(GlibExecutor&&) noexcept = default;
  GlibExecutor& operator=(GlibExecutor&&) noexcept = default;
  ~GlibExecutor() override = default;

  void run_on_worker(std::function<void()> work) override;
  void run_on_event_loop(std::function<void()> work) override;

 private:
  struct FreePool {
    void operator()(GThreadPool* pool) const;
  };
  explicit GlibExecutor(GThreadPool* pool) : pool_(pool) {}

  std::unique_ptr<GThreadPool, FreePool> pool_;
};

}  // namespace qs::platform
