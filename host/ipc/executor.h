#pragma once

#include <glib.h>

#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace qs::ipc {

// Where work runs: the event loop (GTK main loop) or a worker thread.
class Executor {
 public:
  virtual ~Executor() = default;
  virtual void run_on_worker(std::function<void()> work) = 0;
  // Safe to call from any thread.
  virtual void run_on_event_loop(std::function<void()> work) = 0;
};

// Runs `work` on the thread of GLib's default main context: at once when called there
// while it runs, otherwise queued for it. Never on the calling thread otherwise, even
// before the loop starts or after it ended, when GLib's own invoke would run it there.
void run_on_main_context(std::function<void()> work);

// The GLib main context and a pool of at most kMaxWorkers worker threads. Dropping it
// lets queued work finish on the pool's threads without waiting for it.
class GlibExecutor final : public Executor {
 public:
  static constexpr int kMaxWorkers = 4;

  // "failed to spawn thread" when the pool cannot be made.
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

}  // namespace qs::ipc
