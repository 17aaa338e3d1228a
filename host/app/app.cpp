#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/command_line.h"
#include "app/fatal.h"
#include "app/remote_requests.h"
#include "build_settings.h"
#include "cli/cli_main.h"
#include "core/profile_switch.h"
#include "ipc/app_context.h"
#include "ipc/registry.h"
#include "mouse/commands.h"
#include "mouse/status_poller.h"
#include "mouse/switch_profile.h"
#include "platform/shell.h"
#include "procwatch/auto_switch.h"
#include "procwatch/procwatch_commands.h"
#include "storage/storage_commands.h"
#include "system/system_commands.h"
#include "tray/icon_theme.h"
#include "tray/tray.h"
#include "tray/tray_commands.h"
#include "update/update_commands.h"

namespace qs {
namespace {

bool started_hidden(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--hidden") == 0) return true;
  }
  return false;
}

// Each module registers its own commands.
void register_commands(ipc::Registry& registry, AppContext& app, GuardedDevice& device,
                       std::shared_ptr<procwatch::ProcessWatch> processes) {
  storage::register_storage_commands(registry, app);
  procwatch::register_procwatch_commands(registry, std::move(processes));
  system::register_system_commands(registry);
  mouse::register_mouse_commands(registry, app, device);
  update::register_update_commands(registry, app);
  tray::register_tray_commands(registry, app);
}

}  // namespace

void run_app(int argc, char** argv, AppExtras extras) {
  if (const auto answered = answer_command_line(argc, argv, stdout)) {
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    std::_Exit(written ? *answered : 1);
  }
  if (const auto ran = cli::run_command_line(argc, argv)) std::_Exit(*ran);
  RealSleeper real_sleeper;
  auto made_executor = ipc::GlibExecutor::create();
  if (!made_executor) fatal(made_executor.error());
  ipc::GlibExecutor& executor = *made_executor;
  AppContext app(executor, extras.sleeper ? *extras.sleeper : real_sleeper);
  ipc::Registry registry(executor);
  // One listing for the commands and the automatic switch.
  auto processes = std::make_shared<procwatch::ProcessWatch>();
  GuardedDevice device;
  register_commands(registry, app, device, processes);

  ProfileSwitch switch_profile = [&app, &device](std::uint8_t index) {
    (void)mouse::switch_profile(device, app.sleeper(), index);
  };

  std::unique_ptr<tray::Tray> tray_icon;
  std::unique_ptr<RemoteRequests> remote;
  const bool hidden = started_hidden(argc, argv);
  platform::ShellOptions options;
  options.app_id = build::kAppIdentifier;
  options.choose_save_path = std::move(extras.choose_save_path);
  options.ui_lang = [&app] { return app.shared().ui_lang.copy().value_or(""); };
  options.setup = [&](platform::Shell& shell) -> std::expected<void, std::string> {
    app.attach_events(&shell.events());
    app.set_actions({[&shell] { shell.show_main_window(); }, [&shell](int code) { shell.exit(code); }});
    storage::load_config_cache(app.shared());
    auto icons = tray::find_icon_theme(tray::icon_theme_roots());
    if (!icons) fatal(icons.error());
    auto tray = tray::start_tray(app, std::move(*icons), switch_profile);
    if (!tray) return std::unexpected(tray.error());
    tray_icon = std::move(*tray);
    shell.add_icon_folder(tray_icon->icon_theme_path());
    remote = std::make_unique<RemoteRequests>(app, registry, shell, *tray_icon);
    shell.serve_requests([&remote](const nlohmann::json& request, platform::Shell::Respond respond) {
      remote->handle(request, std::move(respond));
    });
    if (!hidden) app.show_main_window();
    // The status poller, then the automatic switch thread.
    if (auto started = mouse::start_status_poller(app, device); !started) fatal(started.error());
    if (auto started = procwatch::start_auto_switch(app, switch_profile, processes); !started) {
      fatal(started.error());
    }
    if (extras.after_setup) extras.after_setup(app, shell);
    return {};
  };
  const int status = platform::run_shell(argc, argv, registry, std::move(options));
  // The detached background threads use what lives on this stack until the very end:
  // leave without unwinding it under them.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace qs
