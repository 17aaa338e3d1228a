#include "app/window_process.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "core/gref.h"
#include "ipc/app_context.h"
#include "ipc/line_peer.h"
#include "ipc/registry.h"
#include "platform/event_loop.h"

namespace qs {

using nlohmann::json;

struct WindowProcess::Child {
  GRef<GSubprocess> process;
  std::unique_ptr<ipc::LinePeer> peer;
  std::uint64_t generation = 0;
  std::string pid;
};

namespace {

std::uint64_t next_generation = 1;

struct Ended {
  WindowProcess* owner;
  std::uint64_t generation;
};

}  // namespace

WindowProcess::WindowProcess(AppContext& app, const ipc::Registry& registry, WindowLaunch launch)
    : app_(app), registry_(registry), launch_(std::move(launch)) {}

WindowProcess::~WindowProcess() = default;

bool WindowProcess::running() const { return child_ && child_->peer && child_->peer->open(); }

std::expected<WindowProcess::Child*, std::string> WindowProcess::start(bool shown) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return std::unexpected("no socket for the window");
  GRef<GSubprocessLauncher> launcher(g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE));
  // The child's end becomes its descriptor 3; ours stays here alone.
  g_subprocess_launcher_take_fd(launcher.get(), fds[1], 3);
  std::vector<std::string> args{launch_.program.string(), "--channel-fd=3",
                                "--idle-ms=" + std::to_string(launch_.idle_ms),
                                "--lang=" + app_.shared().ui_lang.copy().value_or("")};
  if (shown) args.emplace_back("--show");
  if (launch_.test_saves) args.emplace_back("--test-saves");
  std::vector<const char*> argv;
  for (const auto& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  GError* error = nullptr;
  GRef<GSubprocess> process(g_subprocess_launcher_spawnv(launcher.get(), argv.data(), &error));
  if (!process) {
    std::string text = error != nullptr ? error->message : "cannot start the window";
    g_clear_error(&error);
    ::close(fds[0]);
    return std::unexpected(text);
  }
  auto child = std::make_unique<Child>();
  child->generation = next_generation++;
  child->pid = g_subprocess_get_identifier(process.get()) ? g_subprocess_get_identifier(process.get()) : "";
  const std::uint64_t generation = child->generation;
  auto peer = ipc::LinePeer::adopt(
      fds[0],
      [this](const json& message, ipc::LinePeer::Respond respond) {
        if (message.value("do", "") != "command" || !message.contains("name") || !message["name"].is_string()) {
          return respond(std::unexpected("unknown request"));
        }
        registry_.dispatch(message["name"].get<std::string>(), message.value("args", json::object()),
                           [respond](ipc::Reply reply) { respond(std::move(reply)); });
      },
      [this, generation] { ended(generation); });
  if (!peer) {
    g_subprocess_force_exit(process.get());
    return std::unexpected(peer.error());
  }
  child->peer = std::move(*peer);
  g_subprocess_wait_async(
      process.get(), nullptr,
      +[](GObject*, GAsyncResult*, gpointer data) {
        std::unique_ptr<Ended> ended(static_cast<Ended*>(data));
        ended->owner->ended(ended->generation);
      },
      new Ended{this, generation});
  child->process = std::move(process);
  child_ = std::move(child);
  alive_ = true;
  return child_.get();
}

void WindowProcess::ended(std::uint64_t generation) {
  if (!child_ || child_->generation != generation) return;
  // Whether it crashed or left, nothing of it may linger: the next request starts afresh.
  std::unique_ptr<Child> gone = std::move(child_);
  alive_ = false;
  g_subprocess_force_exit(gone->process.get());
  // What it was still asked fails now, also while a process it started keeps the socket open.
  gone->peer->close();
}

void WindowProcess::ask(json message, bool shown, Done done) {
  if (!running()) {
    auto started = start(shown);
    if (!started) return done(std::unexpected(started.error()));
  }
  child_->peer->request(std::move(message), std::move(done));
}

void WindowProcess::show() {
  if (!running()) {
    if (auto started = start(true); !started) std::fprintf(stderr, "Quillspark: %s\n", started.error().c_str());
    return;
  }
  // A window that was leaving just then is started again, shown.
  child_->peer->request({{"do", "show"}}, [this](Answer shown) {
    if (!shown && !running()) show();
  });
}

void WindowProcess::run_script(std::string body, Done done) {
  ask({{"do", "eval"}, {"body", std::move(body)}}, false, std::move(done));
}

void WindowProcess::state(Done done) {
  if (!running()) {
    return done(json{{"visible", false}, {"decorated", false}, {"width", 0}, {"height", 0},
                     {"menusRequested", 0}, {"menusShown", 0}, {"lastMenu", json::array()},
                     {"pageReloads", 0}, {"waitingForReload", false}, {"process", nullptr}});
  }
  const std::string pid = child_->pid;
  child_->peer->request({{"do", "state"}}, [pid, done = std::move(done)](Answer state) {
    if (state && state->is_object()) (*state)["process"] = pid.empty() ? json(nullptr) : json(std::stoi(pid));
    done(std::move(state));
  });
}

void WindowProcess::answer_save(const json& path, Done done) {
  if (!running()) return done(json(nullptr));
  child_->peer->request({{"do", "save"}, {"path", path}}, std::move(done));
}

void WindowProcess::emit(std::string_view name, const json& payload) noexcept {
  try {
    platform::run_on_event_loop([this, name = std::string(name), payload] {
      if (running()) child_->peer->notify({{"do", "event"}, {"name", name}, {"payload", payload}});
    });
  } catch (...) {
    // An event that cannot be delivered is dropped.
  }
}

}  // namespace qs
