#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/fatal.h"
#include "app/remote_requests.h"
#include "app/resident_events.h"
#include "app/window_process.h"
#include "cli/cli_client.h"
#include "cli/cli_main.h"
#include "core/profile_switch.h"
#include "ipc/app_context.h"
#include "ipc/registry.h"
#include "ipc/serial_worker.h"
#include "mouse/commands.h"
#include "mouse/mouse_knowledge.h"
#include "mouse/status_poller.h"
#include "mouse/switch_profile.h"
#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/event_loop.h"
#include "platform/own_executable.h"
#include "platform/resume_watch.h"
#include "platform/single_instance.h"
#include "procwatch/auto_switch.h"
#include "procwatch/maker_program_watch.h"
#include "procwatch/procwatch_commands.h"
#include "storage/storage_commands.h"
#include "system/system_commands.h"
#include "tray/tray.h"
#include "tray/tray_commands.h"
#include "update/checked_ahead.h"
#include "update/update_commands.h"

namespace qs {
namespace {

bool started_hidden(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--hidden") == 0) return true;
  }
  return false;
}

// A later launch only brings the running window forward; its arguments are ignored.
// One the command line started leaves it as it is: the command will reach it.
// Returns whether this process is the first.
bool claim_instance(platform::SingleInstance& instance) {
  const bool for_command = cli::take_started_for_command();
  auto claimed = instance.claim();
  if (!claimed) fatal(claimed.error());
  if (*claimed == platform::SingleInstance::Claim::first) return true;
  if (for_command) return false;
  auto shown = instance.ask({{"cmd", "show"}});
  if (shown && !shown->contains("error")) return false;
  const std::string why = shown ? shown->value("error", "") : shown.error().text;
  std::fprintf(stderr, "Quillspark is already running but did not answer (%s)\n", why.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

// While no window runs, the hourly update check is the resident's.
void check_updates_hourly(AppContext& app, WindowProcess& window, std::shared_ptr<update::CheckedAhead> ahead) {
  platform::run_on_event_loop_after(update::CheckedAhead::kPeriod, [&app, &window, ahead] {
    if (!window.running()) app.executor().run_on_worker([ahead] { ahead->check_now(); });
    check_updates_hourly(app, window, ahead);
  });
}

}  // namespace

void run_app(int argc, char** argv, AppExtras extras) {
  // From here on the arguments are UTF-8 on every platform.
  std::vector<std::string> words{argc > 0 ? argv[0] : "quillspark"};
  std::ranges::move(platform::program_arguments(argc, argv), std::back_inserter(words));
  std::vector<char*> utf8_argv;
  for (std::string& word : words) utf8_argv.push_back(word.data());
  utf8_argv.push_back(nullptr);
  argc = static_cast<int>(words.size());
  argv = utf8_argv.data();
  if (const auto answered = answer_command_line(argc, argv, stdout)) {
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    std::_Exit(written ? *answered : 1);
  }
  if (const auto ran = cli::run_command_line(argc, argv)) std::_Exit(*ran);
  platform::leave_own_console();
  platform::SingleInstance instance(build::kAppIdentifier);
  if (!claim_instance(instance)) std::_Exit(0);

  RealSleeper real_sleeper;
  auto made_executor = platform::make_executor();
  if (!made_executor) fatal(made_executor.error());
  ipc::Executor& executor = **made_executor;
  AppContext app(executor, extras.sleeper ? *extras.sleeper : real_sleeper);
  ipc::Registry registry(executor);
  // One listing for the commands and the automatic switch.
  auto processes = std::make_shared<procwatch::ProcessWatch>();
  GuardedDevice device;
  // What the pages read from the mouse, for the next one, while nothing may have changed it.
  mouse::MouseKnowledge knowledge;
  auto files = storage::register_storage_commands(registry, app);
  procwatch::register_procwatch_commands(registry, processes, [&knowledge] { knowledge.raise(); });
  system::register_system_commands(registry);
  mouse::register_mouse_commands(registry, app, device, knowledge);
  auto updates_ahead = update::register_update_commands(registry, app);
  tray::register_tray_commands(registry, app, [&app, files](const std::string& lang) {
    storage::keep_in_state(app, *files, storage::kUiLangKey, lang);
  });

  // Only this instance writes the data folder, and no save has started yet.
  storage::remove_interrupted_saves();
  // The language the window last told, for the tray and the window's own texts until
  // the page tells it again.
  if (const auto lang = storage::read_state_member(storage::kUiLangKey); lang.is_string()) {
    (void)app.shared().ui_lang.with([&](std::string& held) { held = lang.get<std::string>(); });
  }
  WindowProcess window(app, registry,
                       {platform::companion_program("quillspark-window", build::kHelperDir), extras.window_idle_ms,
                        extras.test_saves});
  ResidentEvents events(app, files, window);
  events.register_commands(registry);
  app.attach_events(&events);
  // The window starts while the resident sets the rest up: the page's first commands
  // wait on the socket until the loop runs.
  if (!started_hidden(argc, argv)) window.show();

  app.set_actions({[&window] { window.show(); }, [](int code) { platform::quit_event_loop(code); }});
  storage::load_config_cache(app.shared());

  ProfileSwitch switch_profile = [&app, &device](std::uint8_t index) {
    (void)mouse::switch_profile(device, app.sleeper(), index);
  };
  auto tray = tray::start_tray(app, switch_profile);
  if (!tray) fatal("error while running Quillspark\n" + tray.error());
  RemoteRequests remote(app, registry, window, **tray);
  instance.listen([&remote](const nlohmann::json& request, RemoteRequests::Respond respond) {
    remote.handle(request, std::move(respond));
  });

  if (auto started = mouse::start_status_poller(app, device); !started) fatal(started.error());
  if (auto started = procwatch::start_auto_switch(app, switch_profile, processes); !started) fatal(started.error());
  if (auto started = procwatch::start_maker_program_watch(
          app.sleeper(), processes, [&window] { return window.alive(); }, [&knowledge] { knowledge.raise(); });
      !started) {
    fatal(started.error());
  }
  check_updates_hourly(app, window, std::move(updates_ahead));
  platform::watch_resumes([&knowledge] { knowledge.raise(); });
  if (extras.after_setup) extras.after_setup(app, window, registry);

  const int exit_code = platform::run_event_loop();
  platform::end_tray_icon();
  // The detached background threads use what lives on this stack until the very end:
  // leave without unwinding it under them.
  std::fflush(nullptr);
  std::_Exit(exit_code);
}

}  // namespace qs
