/*
 * Owns the window process and the link to it. Requests start a child when none can be talked to,
 * while state queries and events leave a missing one missing. Messages from the child are
 * dispatched to the registry, and the replies go back over the same link. The end of a child may
 * be reported by its link and by its exit, so each child carries a generation number that lets the
 * first report clean up and the others pass without effect.
 */
#include "app/window_process.h"

#include <cstdio>
#include <vector>

#include "ipc/app_context.h"
#include "ipc/registry.h"
#include "platform/child_link.h"
#include "platform/child_process.h"
#include "platform/event_loop.h"

namespace qs {

using nlohmann::json;

struct WindowProcess::Child {
  std::unique_ptr<platform::ChildProcess> process;
  // Declared after the process, so it is destroyed first, while the process object it was made
  // from still exists.
  std::unique_ptr<platform::ChildLink> peer;
  std::uint64_t generation = 0;
  std::string pid;
};

namespace {

// Grows with each child started, so no two share a number.
std::uint64_t next_generation = 1;

}  // namespace

WindowProcess::WindowProcess(AppContext& app, const ipc::Registry& registry, WindowLaunch launch)
    : app_(app), registry_(registry), launch_(std::move(launch)) {}

WindowProcess::~WindowProcess() = default;

// A child whose link has closed counts as not running, even before its end has been handled.
bool WindowProcess::running() const { return child_ && child_->peer && child_->peer->open(); }

std::expected<WindowProcess::Child*, std::string> WindowProcess::start(bool shown) {
  std::vector<std::string> args{std::string(platform::kChildLinkArgument),
                                "--idle-ms=" + std::to_string(launch_.idle_ms),
                                "--lang=" + app_.shared().ui_lang.copy().value_or("")};
  if (shown) args.emplace_back("--show");
  if (launch_.test_saves) args.emplace_back("--test-saves");
  auto process = platform::ChildProcess::start(
      {.program = launch_.program, .arguments = args, .stdio = platform::ChildStdio::both});
  if (!process) {
    // Remembered until a later start succeeds. A failed link, further down, is only returned to
    // the caller.
    unavailable_ = process.error();
    return std::unexpected(process.error());
  }
  unavailable_.reset();
  auto child = std::make_unique<Child>();
  child->generation = next_generation++;
  child->pid = (*process)->id();
  const std::uint64_t generation = child->generation;
  auto peer = platform::link_to_child(
      **process,
      [this](const json& message, platform::ChildLink::Respond respond) {
        // Only "command" messages with a text name are accepted; missing arguments become an empty
        // object.
        if (message.value("do", "") != "command" || !message.contains("name") || !message["name"].is_string()) {
          return respond(std::unexpected("unknown request"));
        }
        registry_.dispatch(message["name"].get<std::string>(), message.value("args", json::object()),
                           [respond](ipc::Reply reply) { respond(std::move(reply)); });
      },
      [this, generation] { ended(generation); });
  // The process is already running but unreachable, so it is ended here; child_ has not been
  // touched yet.
  if (!peer) {
    (*process)->kill();
    return std::unexpected(peer.error());
  }
  child->peer = std::move(*peer);
  (*process)->on_exit([this, generation](int) { ended(generation); });
  child->process = std::move(*process);
  child_ = std::move(child);
  alive_ = true;
  return child_.get();
}

void WindowProcess::ended(std::uint64_t generation) {
  // A late report must not hit a successor: if child 1 is reported after child 2 took its place, 1
  // differs from 2 and nothing happens.
  if (!child_ || child_->generation != generation) return;
  // Whether it crashed or left, nothing of it may linger: the next request starts afresh.
  std::unique_ptr<Child> gone = std::move(child_);
  // child_ is already empty here, so a request failed by the close below may start a new child at
  // once.
  alive_ = false;
  gone->process->kill();
  // Its status, when it ended by itself: a window without a web engine never will run here.
  if (gone->process->wait().value_or(0) == kNoWebEngineExit) unavailable_ = "no web engine for the window";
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
    // Retries only when the request failed and the child is gone; an error from a living window
    // starts nothing.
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
  // Copied now, since the child may be gone when the reply arrives.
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
    // Name and payload are copied because the call may run after the caller has returned. Whether
    // a window runs is checked on the event loop, the only place child_ may be touched.
    platform::run_on_event_loop([this, name = std::string(name), payload] {
      if (running()) child_->peer->notify({{"do", "event"}, {"name", name}, {"payload", payload}});
    });
  } catch (...) {
    // An event that cannot be delivered is dropped.
  }
}

}  // namespace qs
