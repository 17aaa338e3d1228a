#include <cstdio>
#include <memory>
#include <string>

#include "platform/shell.h"
#include "platform/windows/stdio_peer.h"
#include "window/idle_exit.h"
#include "window/resident_requests.h"
#include "window/window_args.h"

// quillspark-window.exe: the UI in WebView2, started by the resident with its standard
// input and output as the line channel; the resident runs every command and owns the mouse.
namespace qs::window {
namespace {

using platform::Shell;
using platform::StdioPeer;

using nlohmann::json;

int run(int argc, char** argv) {
  auto args = read_window_args(argc, argv);
  if (args && !args->stdio_channel) args = std::unexpected("started without its resident (--channel=stdio)");
  if (!args) {
    std::fprintf(stderr, "quillspark-window: %s\n", args.error().c_str());
    return 2;
  }
  std::string lang = args->lang;
  StdioPeer* resident = nullptr;
  std::unique_ptr<IdleExit> idle;
  platform::ShellOptions options;
  options.ui_lang = [&lang] { return lang; };
  options.run_command = [&](const std::string& name, const json& command_args,
                            std::function<void(platform::CommandReply)> done) {
    // The window's own texts follow the language the page sets.
    if (name == "set_ui_lang" && command_args.contains("lang") && command_args["lang"].is_string()) {
      lang = command_args["lang"].get<std::string>();
    }
    resident->request({{"do", "command"}, {"name", name}, {"args", command_args}}, std::move(done));
  };
  options.visibility_changed = [&idle](bool visible) {
    if (idle) idle->visibility_changed(visible);
  };
  const bool show = args->show;
  options.shown_at_start = show;
  const unsigned idle_ms = args->idle_ms;
  options.setup = [&](Shell& shell) -> std::expected<void, std::string> {
    auto started = StdioPeer::start(
        [&shell](const json& message, StdioPeer::Respond respond) {
          answer_resident(shell, message, std::move(respond));
        },
        // Without its resident the window has nothing to show.
        [&shell] { shell.exit(0); });
    if (!started) return std::unexpected(started.error());
    resident = *started;
    // Hidden and idle, the process ends: the resident starts a fresh one when wanted.
    idle = std::make_unique<IdleExit>(
        idle_ms,
        [&shell](IdleExit::Settled settled) {
          shell.run_script(kSettleScript, [settled](Shell::ScriptResult result) {
            // A page that cannot answer has nothing it could still save.
            settled(!result || *result != json(false));
          });
        },
        [&shell] { shell.exit(0); });
    if (show) {
      shell.show_main_window();
    } else {
      idle->visibility_changed(false);
    }
    return {};
  };
  return platform::run_shell(argc, argv, std::move(options));
}

}  // namespace
}  // namespace qs::window

int main(int argc, char** argv) {
  const int status = qs::window::run(argc, argv);
  std::fflush(nullptr);
  // Leaves without running static destructors under the web engine's threads.
  std::_Exit(status);
}
