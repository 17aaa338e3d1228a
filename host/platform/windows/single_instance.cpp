/*
 * Lets one process hold a per-user claim on a name, and lets others send it a JSON request over a
 * named pipe and wait for a JSON reply. claim takes a mutex and creates the first pipe instance;
 * listen hands that pipe to a Listener thread and does nothing unless claim succeeded before. Each
 * connected peer is read on a thread of its own, its request is handled on the event loop, and the
 * reply is written on a further thread. Shared pointers keep the Peer and Listener alive across
 * these threads, and a semaphore bounds how many peers are held.
 */
#include "platform/single_instance.h"

#include <windows.h>

#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <utility>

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

// The dump has no line breaks and escapes those inside strings, so the final "\n" is the only one
// and marks the end of the message. Invalid UTF-8 is replaced instead of throwing.
std::string line_of(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace) + "\n"; }

// One pipe instance that only `sid` may open, never from another machine.
HANDLE create_pipe(const std::wstring& name, const std::wstring& sid, bool first) {
  // A protected access list with a single entry: full access for `sid`, and nothing inherited.
  const std::wstring sddl = L"D:P(A;;GA;;;" + sid + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
    return INVALID_HANDLE_VALUE;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  // With the first-instance flag, creation fails if the name already exists. Later instances must
  // go without it, as they are made while earlier ones may still be open.
  const DWORD open_mode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
  HANDLE pipe = CreateNamedPipeW(name.c_str(), open_mode,
                                 PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                 PIPE_UNLIMITED_INSTANCES, kPipeBuffer, kPipeBuffer, 0, &attributes);
  LocalFree(descriptor);
  return pipe;
}

// One connected peer; its pipe closes, and its place among the peers held frees, with
// its last holder, answered or not.
struct Peer {
  Peer(HANDLE pipe, std::shared_ptr<const void> listener, HANDLE slots)
      : pipe(pipe), listener(std::move(listener)), slots(slots) {}
  ~Peer() {
    // Waits until the peer has read what was written, because disconnecting discards unread bytes.
    // The slot is released last, when the pipe is closed; `listener` is destroyed only after this
    // body, so `slots` is still open here.
    FlushFileBuffers(pipe);
    DisconnectNamedPipe(pipe);
    CloseHandle(pipe);
    ReleaseSemaphore(slots, 1, nullptr);
  }
  HANDLE pipe;
  std::shared_ptr<const void> listener;  // keeps `slots` open
  HANDLE slots;
  std::atomic<bool> answered{false};
};

void answer(const std::shared_ptr<Peer>& peer, const json& reply) {
  // Only the first answer goes out, whichever thread it comes from; later ones are dropped.
  if (peer->answered.exchange(true)) return;
  // Written on a thread of its own: a peer that reads slowly never holds the event loop.
  std::thread([peer, line = line_of(reply)] { (void)write_line(peer->pipe, line, kReplyWrite); }).detach();
}

// Serves the pipe on a thread of its own, which may outlive the instance.
struct Listener : std::enable_shared_from_this<Listener> {
  SingleInstance::Handler handler;
  ListenOptions options;
  std::wstring pipe_name;
  std::wstring sid;
  // Manual-reset: once set it stays set, so every later wait and stopped() sees it.
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // One count per peer that may be held; while none is left no pipe instance waits, so
  // later peers find the pipe busy and wait.
  HANDLE slots;
  bool warned = false;

  Listener(SingleInstance::Handler heard, ListenOptions listen, std::wstring name, std::wstring user)
      : handler(std::move(heard)), options(std::move(listen)), pipe_name(std::move(name)), sid(std::move(user)) {
    // At least 1, since with no slot at all no peer could ever connect, and small enough for a
    // LONG.
    const auto most = static_cast<LONG>(std::clamp<std::size_t>(options.max_peers, 1, 1 << 20));
    slots = CreateSemaphoreW(nullptr, most, most, nullptr);
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  ~Listener() {
    CloseHandle(slots);
    CloseHandle(stop);
  }

  bool stopped() const { return WaitForSingleObject(stop, 0) == WAIT_OBJECT_0; }

  // Waits for a free place among the peers held; false once stopped.
  bool take_slot() {
    // Tried without waiting first, so that on_full is called only when the places have run out,
    // and once at most per Listener.
    if (WaitForSingleObject(slots, 0) == WAIT_OBJECT_0) return true;
    if (!std::exchange(warned, true) && options.on_full) options.on_full(options.max_peers);
    HANDLE waits[] = {stop, slots};
    return WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
  }

  // Waits for a peer on `pipe`; false once stopped or broken.
  bool connect(HANDLE pipe) const {
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // ERROR_PIPE_CONNECTED means that the peer came between the pipe's creation and this call,
    // which counts as connected.
    bool connected = ConnectNamedPipe(pipe, &overlapped) != FALSE || GetLastError() == ERROR_PIPE_CONNECTED;
    if (!connected && GetLastError() == ERROR_IO_PENDING) {
      HANDLE waits[] = {overlapped.hEvent, stop};
      DWORD ignored = 0;
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
        connected = GetOverlappedResult(pipe, &overlapped, &ignored, FALSE) != FALSE;
      } else {
        // The cancelled operation must have ended before `overlapped` leaves the stack.
        CancelIoEx(pipe, &overlapped);
        GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
      }
    }
    CloseHandle(overlapped.hEvent);
    return connected;
  }

  void serve(const std::shared_ptr<Peer>& peer) const {
    // A peer that times out or leaves before a whole line gets no answer; its pipe just closes
    // when the last holder lets go.
    auto line = read_line(peer->pipe, SingleInstance::kLineLimit, options.read_timeout);
    if (!line) {
      if (line.error() == "too long") answer(peer, {{"error", "request too long"}});
      return;
    }
    // Parsing without exceptions gives a discarded value for malformed text. That is not an object
    // either, so bad JSON and, say, a bare number both get "bad request".
    json request = json::parse(*line, nullptr, false);
    if (!request.is_object()) {
      answer(peer, {{"error", "bad request"}});
      return;
    }
    // The reply callback holds the peer, so the handler may keep it and answer later. If it drops
    // the callback unused, the pipe closes without a reply.
    run_on_event_loop([handler = handler, request = std::move(request), peer] {
      handler(request, [peer](const json& reply) { answer(peer, reply); });
    });
  }

  // `pipe`, made by the claim, is the first to wait for a peer.
  void run(HANDLE pipe) {
    while (take_slot()) {
      if (pipe == INVALID_HANDLE_VALUE) pipe = create_pipe(pipe_name, sid, false);
      if (pipe == INVALID_HANDLE_VALUE || !connect(pipe)) {
        // No Peer took over the slot, so it is given back here. A broken instance is then closed
        // and the next pass creates a new one.
        ReleaseSemaphore(slots, 1, nullptr);
        if (pipe == INVALID_HANDLE_VALUE || stopped()) break;
        CloseHandle(std::exchange(pipe, INVALID_HANDLE_VALUE));
        continue;
      }
      // The pipe and the slot now belong to the Peer, whose destructor gives both back. The
      // exchange makes the next pass create a fresh instance.
      auto peer = std::make_shared<Peer>(std::exchange(pipe, INVALID_HANDLE_VALUE), shared_from_this(), slots);
      std::thread([self = shared_from_this(), peer] { self->serve(peer); }).detach();
    }
    if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
  }
};

}  // namespace

std::size_t default_max_peers() { return 1024; }

void warn_peers_wait(std::size_t max_peers) {
  std::fprintf(stderr, "quillspark: %zu connections to the command pipe at once; later ones wait\n", max_peers);
}

struct SingleInstance::State {
  std::wstring mutex_name;
  std::wstring pipe_name;
  std::wstring user_sid = user_sid_text();
  HANDLE mutex = nullptr;
  HANDLE first_pipe = INVALID_HANDLE_VALUE;  // made by claim, served by listen
  std::shared_ptr<Listener> listener;

  ~State() {
    // Stops the accepting thread without joining it. Peers already connected are still served, so
    // the handler may be called after the SingleInstance is gone.
    if (listener) SetEvent(listener->stop);
    if (first_pipe != INVALID_HANDLE_VALUE) CloseHandle(first_pipe);
    if (mutex != nullptr) CloseHandle(mutex);
  }
};

SingleInstance::SingleInstance(std::string name) : state_(std::make_unique<State>()) {
  const std::wstring id = widen(name) + L"-" + state_->user_sid;
  // Local names belong to one logon session, while pipe names are shared by the whole machine. The
  // SID keeps the names of different users apart.
  state_->mutex_name = L"Local\\" + id;
  state_->pipe_name = L"\\\\.\\pipe\\" + id;
}

SingleInstance::SingleInstance(std::unique_ptr<State> state) : state_(std::move(state)) {}

SingleInstance::~SingleInstance() = default;

std::expected<SingleInstance::Claim, std::string> SingleInstance::claim() {
  State& state = *state_;
  if (state.user_sid.empty()) return std::unexpected(last_error_text());
  // The mutex lives while its holder runs: a crashed holder leaves nothing behind.
  state.mutex = CreateMutexW(nullptr, FALSE, state.mutex_name.c_str());
  if (state.mutex == nullptr) return std::unexpected(last_error_text());
  // CreateMutexW also succeeds when the mutex exists, and only the last error tells. The handle is
  // closed at once: kept open, it would keep the name alive after the real holder ended.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(std::exchange(state.mutex, nullptr));
    return Claim::held_elsewhere;
  }
  // The first instance of the pipe's name: a pipe made earlier by anybody else fails it.
  state.first_pipe = create_pipe(state.pipe_name, state.user_sid, true);
  if (state.first_pipe == INVALID_HANDLE_VALUE) {
    return std::unexpected("cannot listen on " + narrow(state.pipe_name) + ": " + last_error_text());
  }
  return Claim::first;
}

void SingleInstance::listen(Handler handler, ListenOptions options) {
  State& state = *state_;
  if (state.first_pipe == INVALID_HANDLE_VALUE) return;
  state.listener = std::make_shared<Listener>(std::move(handler), std::move(options), state.pipe_name, state.user_sid);
  // The thread takes over the pipe, so ~State no longer closes it and a second call to listen
  // returns at the check above.
  std::thread([listener = state.listener, pipe = std::exchange(state.first_pipe, INVALID_HANDLE_VALUE)] {
    listener->run(pipe);
  }).detach();
}

std::expected<json, SingleInstance::AskError> SingleInstance::ask(const json& request, AskOptions options) const {
  const State& state = *state_;
  const auto give_up = std::chrono::steady_clock::now() + options.connect_wait;
  HANDLE pipe = INVALID_HANDLE_VALUE;
  std::string failure;
  for (;;) {
    // Identification only: a server that is not ours could never act as us.
    pipe = CreateFileW(state.pipe_name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) break;
    const DWORD error = GetLastError();
    failure = system_text(error);
    const auto now = std::chrono::steady_clock::now();
    // Tested after the attempt, so even a connect_wait of zero tries once.
    if (now >= give_up) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - now);
    // Busy means that the pipe exists but no instance is free, so the wait can end as soon as one
    // is. Other errors, such as a pipe not yet created, are retried every 50 ms. Another client
    // may be faster, so the loop always opens anew.
    if (error == ERROR_PIPE_BUSY) {
      WaitNamedPipeW(state.pipe_name.c_str(), static_cast<DWORD>(left.count()));
    } else {
      Sleep(static_cast<DWORD>(std::min(left, kConnectPause).count()));
    }
  }
  if (pipe == INVALID_HANDLE_VALUE) return std::unexpected(AskError{true, failure});
  struct Closing {
    HANDLE handle;
    ~Closing() { CloseHandle(handle); }
  } closing{pipe};

  // The server's user is checked before the request is written, so another user's program never
  // receives it.
  ULONG server = 0;
  if (!GetNamedPipeServerProcessId(pipe, &server) || process_user_sid(server) != state.user_sid) {
    return std::unexpected(AskError{false,
                                    in_system_language("{} is served by another user's program",
                                                       "{} est servi par le programme d'un autre utilisateur",
                                                       {narrow(state.pipe_name)}),
                                    true});
  }
  // reply_wait applies to the write and to the read separately: with 5 s, the two together may
  // take up to 10 s.
  if (auto sent = write_line(pipe, line_of(request), options.reply_wait); !sent) {
    return std::unexpected(AskError{false, sent.error()});
  }
  auto line = read_line(pipe, kLineLimit, options.reply_wait);
  if (!line) {
    return std::unexpected(AskError{false, line.error() == "too long" ? "answer too long" : line.error()});
  }
  json reply = json::parse(*line, nullptr, false);
  // Any valid JSON value is accepted as a reply, not only an object.
  if (reply.is_discarded()) return std::unexpected(AskError{false, "unreadable answer"});
  return reply;
}

}  // namespace qs::platform
