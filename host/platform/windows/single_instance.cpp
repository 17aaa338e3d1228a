#include "platform/windows/single_instance.h"

#include <sddl.h>

#include <atomic>
#include <thread>

#include "platform/event_loop.h"
#include "platform/system_language.h"
#include "platform/windows/pipe_lines.h"
#include "platform/windows/system_text.h"
#include "platform/windows/user_sid.h"
#include "platform/windows/wide_text.h"

namespace qs::platform {

using nlohmann::json;

namespace {

constexpr std::chrono::milliseconds kConnectPause{50};
constexpr std::chrono::seconds kReplyWrite{10};
constexpr DWORD kPipeBuffer = 64 * 1024;

std::string line_of(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace) + "\n"; }

// One pipe instance that only `sid` may open, never from another machine.
HANDLE create_pipe(const std::wstring& name, const std::wstring& sid, bool first) {
  const std::wstring sddl = L"D:P(A;;GA;;;" + sid + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
    return INVALID_HANDLE_VALUE;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const DWORD open_mode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
  HANDLE pipe = CreateNamedPipeW(name.c_str(), open_mode,
                                 PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                 PIPE_UNLIMITED_INSTANCES, kPipeBuffer, kPipeBuffer, 0, &attributes);
  LocalFree(descriptor);
  return pipe;
}

// One connected peer; its pipe closes with the last holder, answered or not.
struct Peer {
  explicit Peer(HANDLE pipe) : pipe(pipe) {}
  ~Peer() {
    FlushFileBuffers(pipe);
    DisconnectNamedPipe(pipe);
    CloseHandle(pipe);
  }
  HANDLE pipe;
  std::atomic<bool> answered{false};
};

void answer(const std::shared_ptr<Peer>& peer, const json& reply) {
  if (peer->answered.exchange(true)) return;
  // Written on a thread of its own: a peer that reads slowly never holds the event loop.
  std::thread([peer, line = line_of(reply)] { (void)write_line(peer->pipe, line, kReplyWrite); }).detach();
}

}  // namespace

struct SingleInstance::Listener {
  Handler handler;
  std::chrono::milliseconds read_timeout;
  std::wstring pipe_name;
  std::wstring sid;
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);

  ~Listener() { CloseHandle(stop); }

  // Waits for a peer on `pipe`; false once stopped or broken.
  bool connect(HANDLE pipe) const {
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool connected = ConnectNamedPipe(pipe, &overlapped) != FALSE || GetLastError() == ERROR_PIPE_CONNECTED;
    if (!connected && GetLastError() == ERROR_IO_PENDING) {
      HANDLE waits[] = {overlapped.hEvent, stop};
      DWORD ignored = 0;
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
        connected = GetOverlappedResult(pipe, &overlapped, &ignored, FALSE) != FALSE;
      } else {
        CancelIoEx(pipe, &overlapped);
        GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
      }
    }
    CloseHandle(overlapped.hEvent);
    return connected;
  }

  void serve(const std::shared_ptr<Peer>& peer) const {
    auto line = read_line(peer->pipe, kLineLimit, read_timeout);
    if (!line) {
      if (line.error() == "too long") answer(peer, {{"error", "request too long"}});
      return;
    }
    json request = json::parse(*line, nullptr, false);
    if (request.is_discarded()) {
      answer(peer, {{"error", "bad request"}});
      return;
    }
    run_on_event_loop([handler = handler, request = std::move(request), peer] {
      handler(request, [peer](const json& reply) { answer(peer, reply); });
    });
  }

  static void run(std::shared_ptr<Listener> self, HANDLE pipe) {
    while (pipe != INVALID_HANDLE_VALUE && WaitForSingleObject(self->stop, 0) != WAIT_OBJECT_0) {
      if (!self->connect(pipe)) {
        CloseHandle(pipe);
        pipe = WaitForSingleObject(self->stop, 0) == WAIT_OBJECT_0 ? INVALID_HANDLE_VALUE
                                                                    : create_pipe(self->pipe_name, self->sid, false);
        continue;
      }
      auto peer = std::make_shared<Peer>(pipe);
      // The next instance is up before this peer is read, so later peers queue.
      pipe = create_pipe(self->pipe_name, self->sid, false);
      std::thread([self, peer] { self->serve(peer); }).detach();
    }
    if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
  }
};

SingleInstance::SingleInstance(std::string name) : user_sid_(user_sid_text()) {
  const std::wstring id = widen(name) + L"-" + user_sid_;
  mutex_name_ = L"Local\\" + id;
  pipe_name_ = L"\\\\.\\pipe\\" + id;
}

SingleInstance::~SingleInstance() {
  if (listener_) SetEvent(listener_->stop);
  if (first_pipe_ != INVALID_HANDLE_VALUE) CloseHandle(first_pipe_);
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

std::expected<SingleInstance::Claim, std::string> SingleInstance::claim() {
  if (user_sid_.empty()) return std::unexpected(last_error_text());
  // The mutex lives while its holder runs: a crashed holder leaves nothing behind.
  mutex_ = CreateMutexW(nullptr, FALSE, mutex_name_.c_str());
  if (mutex_ == nullptr) return std::unexpected(last_error_text());
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex_);
    mutex_ = nullptr;
    return Claim::held_elsewhere;
  }
  // The first instance of the pipe's name: a pipe made earlier by anybody else fails it.
  first_pipe_ = create_pipe(pipe_name_, user_sid_, true);
  if (first_pipe_ == INVALID_HANDLE_VALUE) {
    return std::unexpected("cannot listen on " + narrow(pipe_name_) + ": " + last_error_text());
  }
  return Claim::first;
}

void SingleInstance::listen(Handler handler, std::chrono::milliseconds read_timeout) {
  listener_ = std::make_shared<Listener>();
  listener_->handler = std::move(handler);
  listener_->read_timeout = read_timeout;
  listener_->pipe_name = pipe_name_;
  listener_->sid = user_sid_;
  std::thread(Listener::run, listener_, std::exchange(first_pipe_, INVALID_HANDLE_VALUE)).detach();
}

std::expected<json, SingleInstance::AskError> SingleInstance::ask(const json& request, AskOptions options) const {
  const auto give_up = std::chrono::steady_clock::now() + options.connect_wait;
  HANDLE pipe = INVALID_HANDLE_VALUE;
  std::string failure;
  for (;;) {
    // Identification only: a server that is not ours could never act as us.
    pipe = CreateFileW(pipe_name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) break;
    const DWORD error = GetLastError();
    failure = system_text(error);
    const auto now = std::chrono::steady_clock::now();
    if (now >= give_up) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - now);
    if (error == ERROR_PIPE_BUSY) {
      WaitNamedPipeW(pipe_name_.c_str(), static_cast<DWORD>(left.count()));
    } else {
      Sleep(static_cast<DWORD>(std::min(left, kConnectPause).count()));
    }
  }
  if (pipe == INVALID_HANDLE_VALUE) return std::unexpected(AskError{true, failure});
  struct Closing {
    HANDLE handle;
    ~Closing() { CloseHandle(handle); }
  } closing{pipe};

  ULONG server = 0;
  if (!GetNamedPipeServerProcessId(pipe, &server) || process_user_sid(server) != user_sid_) {
    return std::unexpected(AskError{false,
                                    in_system_language("{} is served by another user's program",
                                                       "{} est servi par le programme d'un autre utilisateur",
                                                       {narrow(pipe_name_)}),
                                    true});
  }
  if (auto sent = write_line(pipe, line_of(request), options.reply_wait); !sent) {
    return std::unexpected(AskError{false, sent.error()});
  }
  auto line = read_line(pipe, kLineLimit, options.reply_wait);
  if (!line) {
    return std::unexpected(AskError{false, line.error() == "too long" ? "answer too long" : line.error()});
  }
  json reply = json::parse(*line, nullptr, false);
  if (reply.is_discarded()) return std::unexpected(AskError{false, "unreadable answer"});
  return reply;
}

}  // namespace qs::platform
