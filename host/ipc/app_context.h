#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "core/shared.h"
#include "core/sleeper.h"
#include "ipc/event_sink.h"
#include "ipc/executor.h"

namespace qs {

// What the host's modules are handed: `Shared`, the executor, the sleeper, event
// emission and the few application-wide actions. It knows nothing of the window shell:
// the application plugs the shell's actions in, tests plug in their own.
class AppContext final : public ipc::EventSink {
 public:
  AppContext(ipc::Executor& executor, Sleeper& sleeper) : executor_(executor), sleeper_(sleeper) {}

  Shared& shared() { return *shared_; }
  std::shared_ptr<Shared> shared_ref() { return shared_; }
  ipc::Executor& executor() { return executor_; }
  Sleeper& sleeper() { return sleeper_; }

  // Any thread. Events emitted before a sink is attached are lost, as any
  // undeliverable event is.
  void emit(std::string_view name, const nlohmann::json& payload) noexcept override;
  void attach_events(ipc::EventSink* sink) { events_.store(sink); }

  // Event loop only; no-ops until the application plugs them in.
  void show_main_window() const;
  void exit(int code) const;
  // Brings the tray in line with Shared; a no-op until a tray exists. Any thread.
  void refresh_tray();

  struct Actions {
    std::function<void()> show_main_window;
    std::function<void(int)> exit;
  };
  void set_actions(Actions actions) { actions_ = std::move(actions); }
  void set_tray_refresh(std::function<void()> refresh);

 private:
  ipc::Executor& executor_;
  Sleeper& sleeper_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::atomic<ipc::EventSink*> events_{nullptr};
  Actions actions_;
  std::mutex tray_mutex_;
  std::function<void()> tray_refresh_;
};

}  // namespace qs
