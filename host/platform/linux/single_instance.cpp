/*
 * Lets one process hold a locked file and listen on a Unix socket, while others send it a line of
 * JSON and read a line back. claim takes the lock and binds the socket; connections then wait in
 * the kernel's queue until listen starts accepting. An accepted connection becomes a Peer, owned
 * by its pending read or write and by the reply function given to the handler; when the last of
 * these goes, the connection closes and its place in the PeerGate is free. ask is the blocking
 * client side and needs no claim.
 */
#include "platform/linux/single_instance.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include "core/gref.h"
#include "core/unique_fd.h"
#include "platform/linux/runtime_trust.h"

namespace qs::platform {
namespace {

using nlohmann::json;

// The pause between two attempts of ask to connect, so that waiting for a holder does not spin.
constexpr auto kConnectPause = std::chrono::milliseconds(50);

// Takes over the error and frees it, so the caller must not use it afterwards. A null error is
// allowed.
std::string gerror_text(GError* error) {
  std::string text = error ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

// dump writes a line break inside a string as an escape, so the one added here is the only raw one
// and the reader can take it as the end.
std::string line_of(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace) + "\n"; }

// The user running the process at the other end, as the kernel tells it.
std::optional<uid_t> peer_user(GSocketConnection* connection) {
  GRef<GCredentials> credentials(g_socket_get_credentials(g_socket_connection_get_socket(connection), nullptr));
  if (!credentials) return std::nullopt;
  const uid_t uid = g_credentials_get_unix_user(credentials.get(), nullptr);
  // A uid that cannot be read comes as -1, which must not pass for a user.
  return uid == static_cast<uid_t>(-1) ? std::nullopt : std::optional(uid);
}

}  // namespace

// Counts the peers held: at the limit the service stops accepting, and starts again as
// soon as one ends.
struct PeerGate {
  GSocketService* service;  // null once the instance is gone
  std::size_t max_peers;
  std::function<void(std::size_t)> on_full;
  std::size_t held = 0;
  bool warned = false;

  // With max_peers at 2, the first peer leaves the service running and the second stops it; the
  // next leave brings held back to 1 and starts it again. service needs no null test, as peers
  // enter from on_incoming, while the service still exists.
  void enter() {
    if (++held < max_peers) return;
    g_socket_service_stop(service);
    // exchange returns the old flag, so the callback is told once in the gate's life, however
    // often the limit is reached.
    if (!std::exchange(warned, true) && on_full) on_full(max_peers);
  }
  // The peer may end after the instance has gone, when there is no service left to start. Starting
  // one that already runs changes nothing.
  void leave() {
    if (--held < max_peers && service != nullptr) g_socket_service_start(service);
  }
};

namespace {

// One peer's connection on the holder's side: its request is read in chunks on the
// main loop, then answered once.
struct Peer {
  GRef<GSocketConnection> connection;
  std::shared_ptr<const SingleInstance::Handler> handler;
  std::shared_ptr<PeerGate> gate;
  GRef<GCancellable> cancellable{g_cancellable_new()};
  std::string received;
  // A member, not a local, because the asynchronous write reads from it after answer has returned.
  // chunk is one for the same reason: the pending read fills it.
  std::string reply;
  std::array<char, 16 * 1024> chunk{};
  guint timeout = 0;

  Peer(GRef<GSocketConnection> accepted, std::shared_ptr<const SingleInstance::Handler> heard,
       std::shared_ptr<PeerGate> held)
      : connection(std::move(accepted)), handler(std::move(heard)), gate(std::move(held)) {
    gate->enter();
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  // The timer holds a bare pointer to this peer, so it has to go before the peer does.
  ~Peer() {
    if (timeout != 0) g_source_remove(timeout);
    g_io_stream_close(G_IO_STREAM(connection.get()), nullptr, nullptr);
    gate->leave();
  }
};
using PeerRef = std::shared_ptr<Peer>;

// The new PeerRef keeps the peer, and so its reply buffer, alive until the write is done; dropping
// it there normally closes the connection. A second call for the same peer would overwrite a
// buffer still being written.
void answer(const PeerRef& peer, const json& reply) {
  peer->reply = line_of(reply);
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(peer->connection.get()));
  g_output_stream_write_all_async(
      out, peer->reply.data(), peer->reply.size(), G_PRIORITY_DEFAULT, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<PeerRef> held(static_cast<PeerRef*>(data));
        g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, nullptr);
      },
      new PeerRef(peer));
}

void read_more(const PeerRef& peer);

void on_read(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PeerRef> held(static_cast<PeerRef*>(data));
  PeerRef peer = *held;
  const gssize count = g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr);
  if (count < 0) return;  // dropped: silent too long, or gone
  peer->received.append(peer->chunk.data(), static_cast<std::size_t>(count));
  const auto end = peer->received.find('\n');
  // Without a line break end is npos, the largest value, so the size received is measured; with
  // one, the length of the line. A break at 10 in 500 received bytes counts as 10.
  const bool too_long = std::min(end, peer->received.size()) > SingleInstance::kLineLimit;
  // A count of 0 is the end of the stream: what has arrived is then taken as the request, even
  // without a line break.
  if (end == std::string::npos && count > 0 && !too_long) {
    read_more(peer);
    return;
  }
  // A whole line, or what came before the peer stopped sending: no more reading.
  if (peer->timeout != 0) g_source_remove(std::exchange(peer->timeout, 0));
  // Anything sent after the first line is dropped, as a connection carries a single request.
  if (end != std::string::npos) peer->received.resize(end);
  if (too_long) {
    answer(peer, {{"error", "request too long"}});
    return;
  }
  // With exceptions off unreadable text gives a discarded value, which is no object either, so the
  // one test below catches both cases.
  json request = json::parse(peer->received, nullptr, false);
  if (!request.is_object()) {
    answer(peer, {{"error", "bad request"}});
    return;
  }
  (*peer->handler)(request, [peer](const json& reply) { answer(peer, reply); });
}

// Gives the read its own reference to the peer, which on_read takes back. Reads must follow one
// another, as they share chunk.
void read_more(const PeerRef& peer) {
  GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(peer->connection.get()));
  g_input_stream_read_async(in, peer->chunk.data(), peer->chunk.size(), G_PRIORITY_DEFAULT, peer->cancellable.get(),
                            on_read, new PeerRef(peer));
}

}  // namespace

std::size_t default_max_peers() {
  constexpr std::size_t kMost = 1024;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMost;
  // A quarter of the open-file limit, leaving the rest to the process: 1024 gives 256, and 8192
  // gives 2048, cut to 1024. The lower bound matters for a limit under 4: with 0, PeerGate would
  // stop at the first peer and not start again.
  return std::clamp<std::size_t>(limit.rlim_cur / 4, 1, kMost);
}

void warn_peers_wait(std::size_t max_peers) {
  std::fprintf(stderr, "quillspark: %zu connections to the command socket at once; later ones wait\n", max_peers);
}

struct SingleInstance::State {
  std::filesystem::path lock_path;
  std::filesystem::path socket_path;
  InstancePlace place;
  UniqueFd lock;  // held locked while this instance is the first
  GRef<GSocketService> service;
  std::shared_ptr<const Handler> handler;
  std::shared_ptr<PeerGate> gate;  // shared with the peers, which may outlive this
  ListenOptions options;

  // The gate is cut off first, since peers that outlive this would otherwise restart a freed
  // service. The socket file is removed only if this instance made a service, so one that merely
  // asked leaves the holder's socket alone. The lock is a member and is released after this body,
  // so no other process can bind a new socket before the old one is removed.
  ~State() {
    if (gate) gate->service = nullptr;
    if (service) {
      g_socket_service_stop(service.get());
      g_socket_listener_close(G_SOCKET_LISTENER(service.get()));
      service.reset();
      std::error_code ignored;
      std::filesystem::remove(socket_path, ignored);
    }
  }

  // The folder comes first: where others can write, the owner of a file proves little, as the file
  // can be replaced.
  std::expected<void, std::string> trusted_files() const {
    if (auto folder = check_runtime_folder(lock_path.parent_path(), ::getuid()); !folder) return folder;
    if (auto own_lock = check_own_file(lock_path, ::getuid()); !own_lock) return own_lock;
    return check_own_file(socket_path, ::getuid());
  }

  std::expected<void, std::string> bind_socket() {
    // The lock is ours: a socket left there belongs to a holder that died.
    ::unlink(socket_path.c_str());
    service.reset(g_socket_service_new());
    // A new service accepts from the start; it is stopped until listen has set the handler and the
    // gate.
    g_socket_service_stop(service.get());
    // Peers over the limit wait in the kernel's queue, not in this process.
    g_socket_listener_set_backlog(G_SOCKET_LISTENER(service.get()), 128);
    GRef<GSocketAddress> address(g_unix_socket_address_new(socket_path.c_str()));
    GError* error = nullptr;
    const gboolean added = g_socket_listener_add_address(G_SOCKET_LISTENER(service.get()), address.get(),
                                                         G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr,
                                                         nullptr, &error);
    if (!added) return std::unexpected("cannot listen on " + socket_path.string() + ": " + gerror_text(error));
    // Only this user may connect; the peer check below holds even where modes are ignored.
    ::chmod(socket_path.c_str(), 0600);
    // The State sits behind a unique_ptr, so this pointer stays good when the SingleInstance is
    // moved.
    g_signal_connect(service.get(), "incoming", G_CALLBACK(on_incoming), this);
    return {};
  }

  static gboolean on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
    auto* self = static_cast<State*>(data);
    // Another user's process is not heard at all: the connection closes unread.
    if (!self->handler || peer_user(connection) != self->place.peer_user) return FALSE;
    auto peer = std::make_shared<Peer>(GRef<GSocketConnection>::share(connection), self->handler, self->gate);
    // The pending read holds the peer, and the peer removes this timer when it ends:
    // cancelling the read on time-out ends the peer.
    peer->timeout = g_timeout_add(
        static_cast<guint>(self->options.read_timeout.count()),
        +[](gpointer waiting) -> gboolean {
          auto* silent = static_cast<Peer*>(waiting);
          // Returning G_SOURCE_REMOVE ends the timer, so its id is cleared first; otherwise ~Peer
          // would remove it a second time.
          silent->timeout = 0;
          g_cancellable_cancel(silent->cancellable.get());
          return G_SOURCE_REMOVE;
        },
        peer.get());
    read_more(peer);
    return TRUE;
  }
};

namespace {

std::unique_ptr<SingleInstance::State> state_in(std::string name, InstancePlace place) {
  auto state = std::make_unique<SingleInstance::State>();
  state->lock_path = place.folder / (name + ".lock");
  state->socket_path = place.folder / (name + ".sock");
  // Comes last, because the two paths above still read place.folder.
  state->place = std::move(place);
  return state;
}

}  // namespace

SingleInstance single_instance_in(std::string name, InstancePlace place) {
  return SingleInstance(state_in(std::move(name), std::move(place)));
}

// GLib gives XDG_RUNTIME_DIR here, or the user's cache folder when that is unset.
SingleInstance::SingleInstance(std::string name)
    : SingleInstance(state_in(std::move(name), {.folder = g_get_user_runtime_dir()})) {}

SingleInstance::SingleInstance(std::unique_ptr<State> state) : state_(std::move(state)) {}

SingleInstance::~SingleInstance() = default;

// Losing the race is a normal outcome, held_elsewhere; the error string is for a folder, lock or
// socket that cannot be used.
std::expected<SingleInstance::Claim, std::string> SingleInstance::claim() {
  State& state = *state_;
  std::error_code error;
  const auto folder = state.lock_path.parent_path();
  // A folder made here is this user's alone.
  if (std::filesystem::create_directories(folder, error)) ::chmod(folder.c_str(), 0700);
  if (error) return std::unexpected("cannot create " + folder.string() + ": " + error.message());
  // A folder that was already there keeps its mode, so it is judged here, before the lock file is
  // created in it.
  if (auto trusted = state.trusted_files(); !trusted) return std::unexpected(trusted.error());
  // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise hold the
  // lock after this process has ended.
  UniqueFd lock(::open(state.lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock) return std::unexpected("cannot open " + state.lock_path.string() + ": " + std::strerror(errno));
  // The kernel drops the lock when its holder ends, even by a crash, so a lock file left on disk
  // blocks nobody.
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    if (cause != EWOULDBLOCK) {
      return std::unexpected("cannot lock " + state.lock_path.string() + ": " + std::strerror(cause));
    }
    return Claim::held_elsewhere;
  }
  // The lock has to be held before bind_socket, which deletes the socket it finds.
  state.lock = std::move(lock);
  if (auto bound = state.bind_socket(); !bound) return std::unexpected(bound.error());
  return Claim::first;
}

// Does nothing unless claim has made the service. on_full is copied into the gate before options
// is moved away, and accepting starts last, when handler, gate and options are all set.
void SingleInstance::listen(Handler handler, ListenOptions options) {
  State& state = *state_;
  if (!state.service) return;
  state.handler = std::make_shared<const Handler>(std::move(handler));
  state.gate = std::make_shared<PeerGate>(PeerGate{state.service.get(), options.max_peers, options.on_full});
  state.options = std::move(options);
  g_socket_service_start(state.service.get());
}

// Blocks the calling thread. In the AskError the first value is true only when no connection was
// made, and the third is given as true when an ownership check refused.
std::expected<json, SingleInstance::AskError> SingleInstance::ask(const json& request, AskOptions options) const {
  const State& state = *state_;
  // No folder yet: nobody runs. One that is there must be trusted before a word is sent.
  if (std::error_code none; std::filesystem::exists(state.lock_path.parent_path(), none)) {
    if (auto trusted = state.trusted_files(); !trusted) return std::unexpected(AskError{false, trusted.error(), true});
  }
  GRef<GSocketAddress> address(g_unix_socket_address_new(state.socket_path.c_str()));
  GRef<GSocketClient> client(g_socket_client_new());
  // GLib counts this timeout in whole seconds and takes 0 as none, so it is rounded up: 300 ms
  // becomes 1 second, where rounding down would wait for ever.
  const auto reply_seconds = std::chrono::ceil<std::chrono::seconds>(options.reply_wait);
  g_socket_client_set_timeout(client.get(), static_cast<guint>(reply_seconds.count()));
  const auto give_up = std::chrono::steady_clock::now() + options.connect_wait;
  GRef<GSocketConnection> connection;
  std::string failure;
  // The deadline is looked at after a failed attempt, so even a connect_wait of zero tries once. A
  // longer one gives a holder that is still starting the time to bind its socket.
  for (;;) {
    GError* error = nullptr;
    connection.reset(g_socket_client_connect(client.get(), G_SOCKET_CONNECTABLE(address.get()), nullptr, &error));
    if (connection) break;
    failure = gerror_text(error);
    if (std::chrono::steady_clock::now() >= give_up) break;
    std::this_thread::sleep_for(kConnectPause);
  }
  if (!connection) return std::unexpected(AskError{true, failure});
  if (auto holder = check_holder(state.socket_path, peer_user(connection.get()), state.place.holder_user); !holder) {
    return std::unexpected(AskError{false, holder.error(), true});
  }

  const std::string line = line_of(request);
  std::string received;
  GError* error = nullptr;
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection.get()));
  bool ok = g_output_stream_write_all(out, line.data(), line.size(), nullptr, nullptr, &error);
  GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection.get()));
  std::array<char, 16 * 1024> chunk{};
  while (ok && received.find('\n') == std::string::npos && received.size() <= kLineLimit) {
    const gssize count = g_input_stream_read(in, chunk.data(), chunk.size(), nullptr, &error);
    if (count <= 0) {
      // An answer that ends without a line break is accepted if something came; a connection
      // closed without a byte is a failure. A negative count leaves ok false, with error set.
      ok = count == 0 && !received.empty();
      break;
    }
    received.append(chunk.data(), static_cast<std::size_t>(count));
  }
  connection.reset();
  if (!ok) return std::unexpected(AskError{false, error ? gerror_text(error) : "no answer"});
  if (received.size() > kLineLimit) return std::unexpected(AskError{false, "answer too long"});
  // Without a line break find gives npos, and substr then takes the whole text.
  json reply = json::parse(received.substr(0, received.find('\n')), nullptr, false);
  if (reply.is_discarded()) return std::unexpected(AskError{false, "unreadable answer"});
  return reply;
}

}  // namespace qs::platform
