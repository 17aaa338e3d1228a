#include "app/app.h"

#include <cstring>

#include "app/app_context.h"
#include "ipc/registry.h"
#include "platform/shell.h"

namespace qs {
namespace {

bool started_hidden(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--hidden") == 0) return true;
  }
  return false;
}

void register_commands(ipc::Registry& registry, AppContext& app) {
  (void)registry;
  (void)app;
  // Each module registers its own commands here.
}

}  // namespace

int run_app(int argc, char** argv, AppExtras extras) {
  ipc::GlibExecutor executor;
  AppContext app(executor);
  ipc::Registry registry(executor);
  register_commands(registry, app);

  const bool hidden = started_hidden(argc, argv);
  platform::ShellOptions options;
  options.app_id = "com.dervel.quillspark";
  options.setup = [&](platform::Shell& shell) -> std::expected<void, std::string> {
    app.attach(&shell);
    // 1. configuration cache from config.json (host storage)
    // 2-3. tray icon and its first menu (host services)
    if (!hidden) app.show_main_window();
    // 5. status poller, then the automatic switch thread
    if (extras.after_setup) extras.after_setup(app);
    return {};
  };
  return platform::run_shell(argc, argv, registry, std::move(options));
}

}  // namespace qs
