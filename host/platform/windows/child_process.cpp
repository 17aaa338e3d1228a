/*
 * Starts a child process with its standard streams on pipes or the null device, and reports its
 * end. start builds the child's three handles, limits inheritance to them, launches the program
 * and keeps the process handle in a shared State. wait blocks for the exit code, while on_exit has
 * the system's thread pool watch the process and posts the report to the event loop. The watcher
 * holds State only weakly, so a dropped ChildProcess gets no report.
 */
#include "platform/child_process.h"

#include <windows.h>

#include <atomic>
#include <utility>

#include "platform/event_loop.h"
#include "platform/windows/command_line.h"
#include "platform/windows/pipe_lines.h"
#include "platform/windows/system_text.h"
#include "platform/windows/wide_text.h"

namespace qs::platform {

struct ChildProcess::State {
  HANDLE process = nullptr;
  DWORD pid = 0;
  HANDLE watch = nullptr;  // RegisterWaitForSingleObject's
  // Handed to the wait as its context; on the heap so that its address holds while the callback
  // may run.
  std::weak_ptr<State>* watched = nullptr;
  std::function<void(int)> ended;  // event loop only; dropped with the ChildProcess

  ~State() {
    // Waits for a callback under way, which then no longer reaches this state.
    if (watch != nullptr) UnregisterWaitEx(watch, INVALID_HANDLE_VALUE);
    // Freed after the wait is gone, since the callback copies from it; the process handle, too,
    // must stay open while it is waited on.
    delete watched;
    CloseHandle(process);
  }
};

namespace {

constexpr DWORD kPipeBuffer = 64 * 1024;

// A handle closed when dropped.
struct Owned {
  HANDLE handle = INVALID_HANDLE_VALUE;
  Owned() = default;
  explicit Owned(HANDLE h) : handle(h) {}
  Owned(Owned&& other) noexcept : handle(std::exchange(other.handle, INVALID_HANDLE_VALUE)) {}
  Owned& operator=(Owned&& other) noexcept {
    std::swap(handle, other.handle);
    return *this;
  }
  ~Owned() {
    if (valid()) CloseHandle(handle);
  }
  // Windows calls disagree on the empty handle: CreateFileW returns INVALID_HANDLE_VALUE, others
  // null.
  bool valid() const { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
};

SECURITY_ATTRIBUTES inheritable() { return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE}; }

// Anonymous pipes cannot do overlapped I/O: a pipe of a name no one else knows, this
// process's end overlapped, the child's end plain and inheritable.
std::expected<std::pair<Pipe, Owned>, std::string> make_pipe(bool parent_writes) {
  // Atomic, so that starts on several threads get different names: process 1234 at tick 5000 makes
  // "quillspark-child-1234-0-5000", then "quillspark-child-1234-1-5000".
  static std::atomic<unsigned> made{0};
  const std::wstring name = L"\\\\.\\pipe\\quillspark-child-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(made++) + L"-" + std::to_wstring(GetTickCount64());
  HANDLE parent = CreateNamedPipeW(
      name.c_str(),
      (parent_writes ? PIPE_ACCESS_OUTBOUND : PIPE_ACCESS_INBOUND) | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBuffer, kPipeBuffer, 0,
      nullptr);
  if (parent == INVALID_HANDLE_VALUE) return std::unexpected(last_error_text());
  Pipe ours(parent, parent_writes);
  SECURITY_ATTRIBUTES attributes = inheritable();
  // One instance only: had anyone else opened it first, this open fails.
  Owned child(CreateFileW(name.c_str(),
                          parent_writes ? GENERIC_READ | FILE_WRITE_ATTRIBUTES : GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0,
                          &attributes, OPEN_EXISTING, 0, nullptr));
  if (!child.valid()) return std::unexpected(last_error_text());
  return std::pair{std::move(ours), std::move(child)};
}

std::expected<Owned, std::string> null_device() {
  SECURITY_ATTRIBUTES attributes = inheritable();
  Owned device(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                           OPEN_EXISTING, 0, nullptr));
  if (!device.valid()) return std::unexpected(last_error_text());
  return device;
}

// This process's standard error as the child's, else the null device.
std::expected<Owned, std::string> shared_stderr() {
  // Duplicated because the child needs an inheritable handle, which our own need not be.
  HANDLE own = GetStdHandle(STD_ERROR_HANDLE);
  HANDLE copy = nullptr;
  if (own != nullptr && own != INVALID_HANDLE_VALUE &&
      DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
    return Owned(copy);
  }
  return null_device();
}

// The three handles the child gets, and no others.
struct Inherited {
  LPPROC_THREAD_ATTRIBUTE_LIST list = nullptr;
  std::vector<char> storage;
  // The attribute list keeps a pointer to this array, not a copy, so the object must stay where it
  // is until the process is created.
  HANDLE handles[3];

  std::expected<void, std::string> limit_to(HANDLE in, HANDLE out, HANDLE err) {
    handles[0] = in;
    handles[1] = out;
    handles[2] = err;
    SIZE_T size = 0;
    // Fails on purpose: with no list given, it only tells the size needed.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage.resize(size);
    auto* made = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!InitializeProcThreadAttributeList(made, 1, 0, &size)) return std::unexpected(last_error_text());
    list = made;
    if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles, sizeof handles, nullptr,
                                   nullptr)) {
      return std::unexpected(last_error_text());
    }
    return {};
  }
  ~Inherited() {
    if (list != nullptr) DeleteProcThreadAttributeList(list);
  }
};

}  // namespace

void Pipe::close() {
  if (HANDLE handle = release(); handle != kNoPipe) CloseHandle(handle);
}

std::expected<std::size_t, std::string> Pipe::read_some(std::span<char> buffer) {
  // The qualified name picks the free function; plain read_some would find this method.
  return platform::read_some(handle_, buffer, kWaitForever);
}

std::expected<void, std::string> Pipe::write_all(std::string_view bytes) {
  return platform::write_all(handle_, bytes, kWaitForever);
}

// The child's ends are dropped on return, whether or not the launch worked. After a successful
// launch only the child's side holds them, so once it lets go of its output our reads come to an
// end.
std::expected<std::unique_ptr<ChildProcess>, std::string> ChildProcess::start(const ChildLaunch& launch) {
  Pipe input;
  Pipe output;
  Pipe errors;
  std::expected<Owned, std::string> child_in = Owned();
  std::expected<Owned, std::string> child_out = Owned();
  std::expected<Owned, std::string> child_err = Owned();
  // The value both gives input and output pipes, none gives neither, and any other gives output
  // alone.
  if (launch.stdio == ChildStdio::both) {
    auto pipe = make_pipe(true);
    if (!pipe) return std::unexpected(pipe.error());
    input = std::move(pipe->first);
    child_in = std::move(pipe->second);
  } else {
    child_in = null_device();
  }
  if (launch.stdio != ChildStdio::none) {
    auto pipe = make_pipe(false);
    if (!pipe) return std::unexpected(pipe.error());
    output = std::move(pipe->first);
    child_out = std::move(pipe->second);
  } else {
    child_out = null_device();
  }
  if (launch.capture_stderr) {
    auto pipe = make_pipe(false);
    if (!pipe) return std::unexpected(pipe.error());
    errors = std::move(pipe->first);
    child_err = std::move(pipe->second);
  } else {
    child_err = shared_stderr();
  }
  if (!child_in) return std::unexpected(child_in.error());
  if (!child_out) return std::unexpected(child_out.error());
  if (!child_err) return std::unexpected(child_err.error());

  Inherited inherited;
  if (auto limited = inherited.limit_to(child_in->handle, child_out->handle, child_err->handle); !limited) {
    return std::unexpected(limited.error());
  }
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = child_in->handle;
  startup.StartupInfo.hStdOutput = child_out->handle;
  startup.StartupInfo.hStdError = child_err->handle;
  startup.lpAttributeList = inherited.list;

  const std::wstring program = launch.program.wstring();
  std::vector<std::wstring> arguments{program};
  for (const auto& argument : launch.arguments) arguments.push_back(widen(argument));
  // Not const, as CreateProcessW may write into the line it is given.
  std::wstring line = command_line(arguments);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                      CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                      &startup.StartupInfo, &started)) {
    return std::unexpected(last_error_text());
  }
  // Closing this handle does not stop the thread; the process handle passes to State, which closes
  // it.
  CloseHandle(started.hThread);
  auto state = std::make_shared<State>();
  state->process = started.hProcess;
  state->pid = started.dwProcessId;
  return std::unique_ptr<ChildProcess>(
      new ChildProcess(std::move(state), std::move(input), std::move(output), std::move(errors)));
}

// The child goes on running; only the report is dropped, even one already queued on the event
// loop.
ChildProcess::~ChildProcess() { state_->ended = nullptr; }

std::string ChildProcess::id() const { return std::to_string(state_->pid); }

std::expected<int, std::string> ChildProcess::wait() {
  if (WaitForSingleObject(state_->process, INFINITE) != WAIT_OBJECT_0) return std::unexpected(last_error_text());
  DWORD code = 0;
  if (!GetExitCodeProcess(state_->process, &code)) return std::unexpected(last_error_text());
  // Codes above the range of int turn negative: 0xC0000005 becomes -1073741819.
  return static_cast<int>(code);
}

// A later call only swaps the callback: the system's wait is registered once and fires once. For a
// child that has already ended it fires straight away.
void ChildProcess::on_exit(std::function<void(int exit_code)> ended) {
  state_->ended = std::move(ended);
  if (state_->watch != nullptr) return;
  state_->watched = new std::weak_ptr<State>(state_);
  RegisterWaitForSingleObject(
      &state_->watch, state_->process,
      +[](PVOID context, BOOLEAN) {
        // Runs on a pool thread, so it only copies the weak pointer; holding State here could make
        // this thread the last owner, whose destructor would then wait for this very callback.
        run_on_event_loop([weak = *static_cast<std::weak_ptr<State>*>(context)] {
          auto state = weak.lock();
          if (!state) return;
          DWORD code = 0;
          GetExitCodeProcess(state->process, &code);
          // Moved to a local first, so the callback may drop the ChildProcess while it runs.
          if (auto report = std::move(state->ended)) report(static_cast<int>(code));
        });
      },
      state_->watched, INFINITE, WT_EXECUTEONLYONCE);
}

// May return before the child is gone; wait and on_exit then report 1, unless it had already ended
// by itself.
void ChildProcess::kill() { TerminateProcess(state_->process, 1); }

}  // namespace qs::platform
