/*
 * Runs children through GSubprocess while the parent keeps plain descriptors for their streams.
 * start makes the pipes or the socket pair, gives the child's ends to the launcher, spawns, and
 * stores the process in a State that a pending exit watch shares. wait and the watch both turn the
 * outcome into one number through exit_code. Dropping a ChildProcess clears the stored callback,
 * so a watch still pending ends silently.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/gref.h"
#include "core/unique_fd.h"

namespace qs::platform {

struct ChildProcess::State {
  GRef<GSubprocess> process;
  std::string id;
  std::function<void(int)> ended;  // dropped with the ChildProcess
};

namespace {

std::string errno_text() { return std::strerror(errno); }

// The signal case goes first because GLib defines the exit status just for a normal exit; a child
// ended by SIGKILL (9) gives 137.
int exit_code(GSubprocess* process) {
  if (g_subprocess_get_if_signaled(process)) return 128 + g_subprocess_get_term_sig(process);
  return g_subprocess_get_exit_status(process);
}

}  // namespace

void Pipe::close() {
  // Releasing first empties the Pipe, so a second close, such as the destructor's, returns at the
  // next line.
  const int fd = release();
  if (fd < 0) return;
  // Another descriptor of the same socket may stay open: the child must still read the end.
  if (writes_) ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

std::expected<std::size_t, std::string> Pipe::read_some(std::span<char> buffer) {
  for (;;) {
    const ssize_t count = ::read(handle_, buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return std::unexpected(errno_text());
  }
}

std::expected<void, std::string> Pipe::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    // A child gone must be an error here, never a SIGPIPE ending this process.
    ssize_t count = ::send(handle_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // send works on sockets alone; a plain pipe answers ENOTSOCK and takes write instead.
    if (count < 0 && errno == ENOTSOCK) count = ::write(handle_, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(errno_text());
    }
    // A call may take fewer bytes than offered; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return {};
}

std::expected<std::unique_ptr<ChildProcess>, std::string> ChildProcess::start(const ChildLaunch& launch) {
  // GSubprocess gives the child a null standard input by default, so ChildStdio::none has just the
  // output left to silence.
  GRef<GSubprocessLauncher> launcher(g_subprocess_launcher_new(
      launch.stdio == ChildStdio::none ? G_SUBPROCESS_FLAGS_STDOUT_SILENCE : G_SUBPROCESS_FLAGS_NONE));
  Pipe input;
  Pipe output;
  Pipe errors;
  if (launch.capture_stderr) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::unexpected(errno_text());
    errors = Pipe(fds[0], false);
    g_subprocess_launcher_take_stderr_fd(launcher.get(), fds[1]);
  }
  if (launch.stdio == ChildStdio::output) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::unexpected(errno_text());
    output = Pipe(fds[0], false);
    // The launcher owns the child's end and closes it when freed; a copy kept open here would stop
    // read_all from ever seeing the end.
    g_subprocess_launcher_take_stdout_fd(launcher.get(), fds[1]);
  } else if (launch.stdio == ChildStdio::both) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return std::unexpected(errno_text());
    UniqueFd parent(fds[0]);
    UniqueFd child(fds[1]);
    // Input and output each close their own descriptor, and the launcher likewise takes ownership
    // of each one it is given, so both ends are duplicated.
    UniqueFd parent_copy(::fcntl(parent.get(), F_DUPFD_CLOEXEC, 0));
    UniqueFd child_copy(::fcntl(child.get(), F_DUPFD_CLOEXEC, 0));
    if (!parent_copy || !child_copy) return std::unexpected(errno_text());
    input = Pipe(parent.release(), true);
    output = Pipe(parent_copy.release(), false);
    g_subprocess_launcher_take_stdin_fd(launcher.get(), child.release());
    g_subprocess_launcher_take_stdout_fd(launcher.get(), child_copy.release());
  }
  std::vector<std::string> args{launch.program.string()};
  args.insert(args.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<const char*> argv;
  // argv points into the strings of args, which must stay unchanged until the spawn.
  for (const auto& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  GError* error = nullptr;
  GRef<GSubprocess> process(g_subprocess_launcher_spawnv(launcher.get(), argv.data(), &error));
  if (!process) {
    std::string text = error->message;
    g_error_free(error);
    return std::unexpected(text);
  }
  auto state = std::make_shared<State>();
  const char* id = g_subprocess_get_identifier(process.get());
  state->id = id != nullptr ? id : "";
  state->process = std::move(process);
  return std::unique_ptr<ChildProcess>(
      new ChildProcess(std::move(state), std::move(input), std::move(output), std::move(errors)));
}

ChildProcess::~ChildProcess() { state_->ended = nullptr; }

std::string ChildProcess::id() const { return state_->id; }

std::expected<int, std::string> ChildProcess::wait() {
  GError* error = nullptr;
  if (!g_subprocess_wait(state_->process.get(), nullptr, &error)) {
    std::string text = error->message;
    g_error_free(error);
    return std::unexpected(text);
  }
  return exit_code(state_->process.get());
}

void ChildProcess::on_exit(std::function<void(int exit_code)> ended) {
  // Stored in State, not in the watch, so that the destructor can still withdraw it.
  state_->ended = std::move(ended);
  g_subprocess_wait_async(
      state_->process.get(), nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        // The heap-held shared_ptr keeps State alive after the ChildProcess is gone; held frees it
        // on both ways out.
        std::unique_ptr<std::shared_ptr<State>> held(static_cast<std::shared_ptr<State>*>(data));
        if (!g_subprocess_wait_finish(G_SUBPROCESS(source), result, nullptr)) return;
        // Moved to a local before the call, since the callback may drop the ChildProcess, whose
        // destructor clears ended while it runs.
        if (auto report = std::move((*held)->ended)) report(exit_code(G_SUBPROCESS(source)));
      },
      new std::shared_ptr<State>(state_));
}

void ChildProcess::kill() { g_subprocess_force_exit(state_->process.get()); }

}  // namespace qs::platform
