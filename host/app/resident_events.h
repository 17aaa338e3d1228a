#pragma once

#include <nlohmann/json.hpp>

#include <memory>

#include "ipc/event_sink.h"

namespace qs {

class AppContext;
class WindowProcess;
namespace ipc {
class Registry;
class SerialWorker;
}

// The host's events, seen by the resident before the window: a profile made active from
// the tray or by the automatic switch is saved in the configuration (the window may
// not run, or not have booted), and the tray's switch toggle is saved while no window
// would do it. The last automatic choice is kept for the window that opens later
// (the command auto_switch_state).
class ResidentEvents final : public ipc::EventSink {
 public:
  ResidentEvents(AppContext& app, std::shared_ptr<ipc::SerialWorker> files, WindowProcess& window);

  // Any thread.
  void emit(std::string_view name, const nlohmann::json& payload) noexcept override;

  void register_commands(ipc::Registry& registry);

 private:
  void handle(const std::string& name, const nlohmann::json& payload);

  AppContext& app_;
  std::shared_ptr<ipc::SerialWorker> files_;
  WindowProcess& window_;
  // {"profileId", "exe"} of the automatic switch's choice while it holds; event loop only.
  nlohmann::json last_auto_switch_;
};

}  // namespace qs
