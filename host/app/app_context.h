#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "app/shared.h"
#include "ipc/event_sink.h"
#include "ipc/executor.h"

namespace qs::platform {
class Shell;
}

namespace qs {

// What the host's modules are handed: `Shared`, the executor, event emission and the
// few application-wide actions. Events emitted before the window shell exists are lost,
// as any undeliverable event is.
class AppContext final : public ipc::EventSink {
 public:
  explicit AppContext(ipc::Executor& executor) : executor_(executor) {}

  Shared& shared() { return *shared_; }
  std::shared_ptr<Shared> shared_ref() { return shared_; }
  ipc::Executor& executor() { return executor_; }

  void emit(std::string_view name, const nlohmann::json& payload) noexcept override;

  // Event loop only.
  void show_main_window();
  void exit(int code);

  // Brings the tray in line with Shared; a no-op until a tray exists. Any thread.
  void refresh_tray();
  void set_tray_refresh(std::function<void()> refresh);

  void attach(platform::Shell* shell) { shell_.store(shell); }
  platform::Shell* shell() { return shell_.load(); }

 private:
  ipc::Executor& executor_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::atomic<platform::Shell*> shell_{nullptr};
  std::mutex tray_mutex_;
  std::function<void()> tray_refresh_;
};

}  // namespace qs
