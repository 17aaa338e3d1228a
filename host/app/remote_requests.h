#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <functional>
#include <string>

#include "cli/cli_text.h"

namespace qs {

class AppContext;
class WindowProcess;
namespace ipc {
class Registry;
}
namespace tray {
class Tray;
}

// The holder's side of the command line and of later launches: each request goes
// through what the window and the tray already do (the command registry, the tray's
// profile pick, the page's own configuration checks), never around them.
class RemoteRequests {
 public:
  RemoteRequests(AppContext& app, const ipc::Registry& registry, WindowProcess& window, tray::Tray& tray);

  using Respond = std::function<void(const nlohmann::json& reply)>;
  // On the event loop; `respond` gets {"ok": result} or {"error": text}, once.
  void handle(const nlohmann::json& request, Respond respond);

 private:
  using PageResult = std::expected<nlohmann::json, std::string>;
  using Reply = std::function<void(PageResult)>;
  // Evaluates `expression` on the page's command-line entry (`cli`), waiting a while
  // for the page to finish booting: its window process starts hidden when none runs.
  void ask_page(std::string expression, cli::Lang lang, Reply done, int tries_left);
  void ask_page(std::string expression, cli::Lang lang, Reply done);

  void status(cli::Lang lang, Reply done);
  // What the resident itself knows, where no window can run to tell the page's facts.
  nlohmann::json resident_status() const;
  void profile(const nlohmann::json& request, cli::Lang lang, Reply done);
  void profile_without_window(const nlohmann::json& query, const std::string& missing, Reply done);
  void export_config(const std::string& path, cli::Lang lang, Reply done);
  void import_config(const std::string& path, cli::Lang lang, Reply done);

  AppContext& app_;
  const ipc::Registry& registry_;
  WindowProcess& window_;
  tray::Tray& tray_;
};

}  // namespace qs
