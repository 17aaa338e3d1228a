#include <fcntl.h>

#include <cstdio>
#include <memory>
#include <string>

#include "build_settings.h"
#include "ipc/line_peer.h"
#include "platform/shell.h"
#include "window/idle_exit.h"
#include "window/resident_requests.h"
#include "window/test_saves.h"
#include "window/window_args.h"

// The window process: the UI in GTK + WebKitGTK, started by the resident, which runs
// every command and owns the mouse.
namespace qs::window {
namespace {

using nlohmann::json;
using ipc::LinePeer;

int run(int argc, char** argv) {
  auto read = read_window_args(argc, argv);
  if (!read) {
    std::fprintf(stderr, "quillspark-window: %s\n", read.error().c_str());
    return 2;
  }
  // The web engine's processes must not inherit the channel: the resident hears this
  // process end when it ends.
  if (::fcntl(read->channel_fd, F_SETFD, FD_CLOEXEC) != 0) {
    std::fprintf(stderr, "quillspark-window: no channel to the resident\n");
    return 2;
  }
  const WindowArgs args = *read;
  std::string lang = args.lang;
  std::unique_ptr<LinePeer> resident;
  std::unique_ptr<IdleExit> idle;

  platform::ShellOptions options;
  options.app_id = build::kAppIdentifier;
  if (args.test_saves) options.choose_save_path = test_save_chooser();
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
  options.setup = [&](platform::Shell& shell) -> std::expected<void, std::string> {
    auto adopted = LinePeer::adopt(
        args.channel_fd,
        [&shell, &args](const json& message, LinePeer::Respond respond) {
          answer_resident(shell, message, std::move(respond), args.test_saves ? answer_save : nullptr);
        },
        // Without its resident the window has nothing to show.
        [&shell] { shell.exit(0); });
    if (!adopted) return std::unexpected(adopted.error());
    resident = std::move(*adopted);
    idle = std::make_unique<IdleExit>(
        args.idle_ms,
        [&shell](IdleExit::Settled settled) {
          shell.run_script(kSettleScript, [settled](platform::Shell::ScriptResult result) {
            // A page that cannot answer has nothing it could still save.
            settled(!result || *result != json(false));
          });
        },
        [&shell] { shell.exit(0); });
    if (args.show) {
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
  // Leaves without running static destructors under WebKit's threads.
  std::_Exit(status);
}
