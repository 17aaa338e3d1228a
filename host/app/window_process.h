#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <cstdint>
#include <string>

#include "ipc/event_sink.h"

namespace qs {

class AppContext;
namespace ipc {
class Registry;
}

// The window's exit status when the system has no web engine to show the page with
// (Windows without the WebView2 Runtime).
inline constexpr int kNoWebEngineExit = 3;

// How the window process is started.
struct WindowLaunch {
  std::filesystem::path program;
  // Hidden this long, the window process ends.
  unsigned idle_ms = 60000;
  // Full-stack tests: its save dialogs wait for an answer through `save`.
  bool test_saves = false;
};

// The window process, seen from the resident: started on demand, handed the page's
// commands to the registry, told the events. It ends by itself once hidden and idle;
// if it crashes, the next request starts a fresh one. Event loop only, except emit.
class WindowProcess final : public ipc::EventSink {
 public:
  using Answer = std::expected<nlohmann::json, std::string>;
  using Done = std::function<void(Answer)>;

  WindowProcess(AppContext& app, const ipc::Registry& registry, WindowLaunch launch);
  ~WindowProcess() override;
  WindowProcess(const WindowProcess&) = delete;
  WindowProcess& operator=(const WindowProcess&) = delete;

  // Shows the window, starting its process when none runs.
  void show();
  // The result of an async function body run in the page; a hidden window is started
  // when none runs.
  void run_script(std::string body, Done done);
  // The window's state with "process": its pid; when none runs, hidden with a null pid.
  void state(Done done);
  // Answers the save dialog waiting in the window (test builds); null when none runs.
  void answer_save(const nlohmann::json& path, Done done);
  // Whether a window process runs and can be talked to.
  bool running() const;
  // Any thread: a window process was started and was not yet seen ending.
  bool alive() const { return alive_.load(); }
  // Why no window can run here, once a start failed or the window found no web engine;
  // nothing while one may. Event loop only.
  const std::optional<std::string>& unavailable() const { return unavailable_; }

  // Any thread; dropped while no window runs.
  void emit(std::string_view name, const nlohmann::json& payload) noexcept override;

 private:
  struct Child;
  std::expected<Child*, std::string> start(bool shown);
  // Sends a request, starting a window (hidden, or shown) when none runs.
  void ask(nlohmann::json message, bool shown, Done done);
  void ended(std::uint64_t generation);

  AppContext& app_;
  const ipc::Registry& registry_;
  WindowLaunch launch_;
  std::unique_ptr<Child> child_;
  std::atomic<bool> alive_{false};
  std::optional<std::string> unavailable_;
};

}  // namespace qs
