#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ipc/event_sink.h"
#include "ipc/executor.h"

namespace qs::platform {

// The window shell: one borderless main window showing the embedded UI, and the
// command channel between that UI and whoever runs its commands.
class Shell {
 public:
  virtual ~Shell() = default;
  // Show, un-minimize and focus the main window; each step's failure is ignored.
  virtual void show_main_window() = 0;
  // Ends the event loop; run_shell then returns `code`.
  virtual void exit(int code) = 0;
  virtual ipc::EventSink& events() = 0;
  // A folder holding the hicolor theme with the application's icon, for the window's
  // own icon when the application is not installed.
  virtual void add_icon_folder(const std::string& folder) = 0;

  struct WindowState {
    bool visible = false;
    bool decorated = false;
    int width = 0;
    int height = 0;
    // Context menus the page asked for, those shown, and the labels of the last one shown.
    int menus_requested = 0;
    int menus_shown = 0;
    std::vector<std::string> last_menu;
    // Loads of the page after its web process ended, and whether the window waits for
    // the user's Reload instead.
    int page_reloads = 0;
    bool waiting_for_reload = false;
  };
  virtual WindowState main_window_state() = 0;

  using ScriptResult = std::expected<nlohmann::json, std::string>;
  // Runs the body of an async function in the UI's page; the reply is its JSON result.
  virtual void run_script(const std::string& body, std::function<void(ScriptResult)> done) = 0;
};

// Runs once on the event loop after the main window exists, hidden. An error text
// ends the process with "error while running Quillspark".
using SetupStep = std::function<std::expected<void, std::string>(Shell&)>;

// Emitted once per download of the UI's: {"file": "<name>"} when written, {"file": null}
// when the user cancelled, {"file": null, "error": "<text>"} when it failed.
inline constexpr const char* kDownloadDoneEvent = "download-done";

// Asks where a download the UI offers goes: `done` receives the chosen path, or nothing
// when the user cancelled. Runs on the event loop and must not block it: `done` may be
// called later, on the event loop.
using SaveChooser =
    std::function<void(const std::string& suggested_name, std::function<void(std::optional<std::string>)> done)>;

using CommandReply = std::expected<nlohmann::json, std::string>;
// Runs one of the page's commands; `done` is called once, on the event loop.
using CommandRunner =
    std::function<void(const std::string& name, const nlohmann::json& args, std::function<void(CommandReply)> done)>;

struct ShellOptions {
  std::string app_id;
  SetupStep setup;
  CommandRunner run_command;
  // Each time the main window is shown or hidden, on the event loop.
  std::function<void(bool visible)> visibility_changed;
  // Where downloads go; the system's save dialog when empty.
  SaveChooser choose_save_path;
  // The language the UI last told the host ("en", "fr"); empty before it did. Event loop only.
  std::function<std::string()> ui_lang;
  // Started to be shown at once: a window that cannot run tells the user, not only the log.
  bool shown_at_start = false;
};

// Runs the window until it exits and returns the exit code. The shell and its event
// sink stay alive until the process ends.
int run_shell(int argc, char** argv, ShellOptions options);

}  // namespace qs::platform
