/*
 * Lets one process per folder and name hold a file lock and answer JSON requests from other
 * processes over a Unix socket. claim() takes the lock and binds the socket; connections then
 * queue until listen() supplies the handler and starts the service. An accepted connection becomes
 * a shared Peer, kept alive by its pending read, reply callback or write, and closed when the last
 * of these lets go. On the other side, ask() sends one line and blocks for one line back.
 */
#include "system/single_instance.h"

#include <fcntl.h>
#include <gio/gunixsocketaddress.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

namespace qs::system {
namespace {

using nlohmann::json;

constexpr auto kConnectPause = std::chrono::milliseconds(50);

std::string gerror_text(GError* error) {
  std::string text = error ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

// The dump is compact and escapes line breaks inside strings, so the appended newline is the only
// one and marks the end of the message. Invalid UTF-8 is replaced; the default handler would
// throw.
std::string line_of(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace) + "\n"; }

bool same_user(GSocketConnection* connection, uid_t uid) {
  GRef<GCredentials> credentials(g_socket_get_credentials(g_socket_connection_get_socket(connection), nullptr));
  return credentials && g_credentials_get_unix_user(credentials.get(), nullptr) == uid;
}

// One peer's connection on the holder's side: its request is read in chunks on the
// main loop, then answered once.
struct Peer {
  GRef<GSocketConnection> connection;
  std::shared_ptr<const SingleInstance::Handler> handler;
  GRef<GCancellable> cancellable{g_cancellable_new()};
  std::string received;
  std::string reply;
  std::array<char, 16 * 1024> chunk{};
  guint timeout = 0;

  ~Peer() {
    if (timeout != 0) g_source_remove(timeout);
    g_io_stream_close(G_IO_STREAM(connection.get()), nullptr, nullptr);
  }
};
using PeerRef = std::shared_ptr<Peer>;

// The async write reads straight from peer->reply, so the text lives in the peer, and the
// heap-held PeerRef keeps both alive until the write finishes.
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
  // Without a newline, end is npos, the largest size, so min picks the bytes received so far; with
  // one, it picks the line's length and ignores what follows it.
  const bool too_long = std::min(end, peer->received.size()) > SingleInstance::kLineLimit;
  if (end == std::string::npos && count > 0 && !too_long) {
    read_more(peer);
    return;
  }
  // A whole line, or what came before the peer stopped sending: no more reading.
  if (peer->timeout != 0) g_source_remove(std::exchange(peer->timeout, 0));
  if (end != std::string::npos) peer->received.resize(end);
  if (too_long) {
    answer(peer, {{"error", "request too long"}});
    return;
  }
  // With exceptions off, malformed or empty text yields a discarded value, which is not an object
  // and so gets the same answer as a number or array.
  json request = json::parse(peer->received, nullptr, false);
  if (!request.is_object()) {
    answer(peer, {{"error", "bad request"}});
    return;
  }
  (*peer->handler)(request, [peer](const json& reply) { answer(peer, reply); });
}

// The timer is not restarted here, so the time-out covers the whole request rather than each
// chunk.
void read_more(const PeerRef& peer) {
  GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(peer->connection.get()));
  g_input_stream_read_async(in, peer->chunk.data(), peer->chunk.size(), G_PRIORITY_DEFAULT, peer->cancellable.get(),
                            on_read, new PeerRef(peer));
}

}  // namespace

SingleInstance::SingleInstance(std::filesystem::path folder, std::string name)
    : lock_path_(folder / (name + ".lock")), socket_path_(folder / (name + ".sock")) {}

// lock_ is destroyed only after this body, so the socket file is removed while the lock is still
// held; removing it later could delete the socket a new holder had just bound.
SingleInstance::~SingleInstance() {
  if (service_) {
    g_socket_service_stop(service_.get());
    g_socket_listener_close(G_SOCKET_LISTENER(service_.get()));
    service_.reset();
    std::error_code ignored;
    std::filesystem::remove(socket_path_, ignored);
  }
}

// The lock, not the file's existence, decides who is first: the kernel drops it when the holder
// dies, so a leftover lock file does no harm. Calling again while holding the lock gives
// held_elsewhere, since the second open conflicts with the first.
std::expected<SingleInstance::Claim, std::string> SingleInstance::claim() {
  std::error_code error;
  std::filesystem::create_directories(lock_path_.parent_path(), error);
  if (error) return std::unexpected("cannot create " + lock_path_.parent_path().string() + ": " + error.message());
  // O_CLOEXEC matters because a started program inheriting this descriptor would keep the lock
  // alive after the holder exits.
  UniqueFd lock(::open(lock_path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock) return std::unexpected("cannot open " + lock_path_.string() + ": " + std::strerror(errno));
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    if (cause != EWOULDBLOCK) return std::unexpected("cannot lock " + lock_path_.string() + ": " + std::strerror(cause));
    return Claim::held_elsewhere;
  }
  lock_ = std::move(lock);
  if (auto bound = bind_socket(); !bound) return std::unexpected(bound.error());
  return Claim::first;
}

std::expected<void, std::string> SingleInstance::bind_socket() {
  // The lock is ours: a socket left there belongs to a holder that died.
  ::unlink(socket_path_.c_str());
  service_.reset(g_socket_service_new());
  // A new service starts out active; stopping it lets clients connect and queue from now on
  // without being accepted before a handler exists.
  g_socket_service_stop(service_.get());
  GRef<GSocketAddress> address(g_unix_socket_address_new(socket_path_.c_str()));
  GError* error = nullptr;
  const gboolean added = g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), address.get(),
                                                       G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr,
                                                       nullptr, &error);
  if (!added) return std::unexpected("cannot listen on " + socket_path_.string() + ": " + gerror_text(error));
  // Only this user may connect; the peer check below holds even where modes are ignored.
  ::chmod(socket_path_.c_str(), 0600);
  g_signal_connect(service_.get(), "incoming", G_CALLBACK(on_incoming), this);
  return {};
}

// Does nothing unless claim() got as far as creating the service. The handler is stored before the
// start because on_incoming() turns away connections without one.
void SingleInstance::listen(Handler handler, ListenOptions options) {
  if (!service_) return;
  handler_ = std::make_shared<const Handler>(std::move(handler));
  options_ = options;
  g_socket_service_start(service_.get());
}

gboolean SingleInstance::on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
  auto* self = static_cast<SingleInstance*>(data);
  // Another user's process is not heard at all: the connection closes unread.
  if (!self->handler_ || !same_user(connection, self->options_.peer_uid)) return FALSE;
  auto peer = std::make_shared<Peer>(GRef<GSocketConnection>::share(connection), self->handler_);
  // The pending read holds the peer, and the peer removes this timer when it ends:
  // cancelling the read on time-out ends the peer.
  peer->timeout = g_timeout_add(
      static_cast<guint>(self->options_.read_timeout.count()),
      +[](gpointer waiting) -> gboolean {
        auto* silent = static_cast<Peer*>(waiting);
        // Returning G_SOURCE_REMOVE ends this timer, so its id is cleared first; ~Peer() would
        // otherwise remove a source that no longer exists.
        silent->timeout = 0;
        g_cancellable_cancel(silent->cancellable.get());
        return G_SOURCE_REMOVE;
      },
      peer.get());
  read_more(peer);
  return TRUE;
}

std::expected<json, SingleInstance::AskError> SingleInstance::ask(const json& request,
                                                                  std::chrono::milliseconds connect_wait,
                                                                  std::chrono::seconds reply_wait) const {
  GRef<GSocketAddress> address(g_unix_socket_address_new(socket_path_.c_str()));
  GRef<GSocketClient> client(g_socket_client_new());
  g_socket_client_set_timeout(client.get(), static_cast<guint>(reply_wait.count()));
  const auto give_up = std::chrono::steady_clock::now() + connect_wait;
  GRef<GSocketConnection> connection;
  std::string failure;
  for (;;) {
    GError* error = nullptr;
    connection.reset(g_socket_client_connect(client.get(), G_SOCKET_CONNECTABLE(address.get()), nullptr, &error));
    if (connection) break;
    failure = gerror_text(error);
    // Checked after a failed try, so even a zero connect_wait gets one attempt; with 200 ms, quick
    // failures allow up to five, at about 0, 50, 100, 150 and 200 ms.
    if (std::chrono::steady_clock::now() >= give_up) break;
    std::this_thread::sleep_for(kConnectPause);
  }
  // True marks a request that was never sent; the errors below carry false, as the holder may
  // already have acted on it.
  if (!connection) return std::unexpected(AskError{true, failure});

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
      // End of stream after some bytes still counts as an answer; with none, error stays null and
      // the result is "no answer".
      ok = count == 0 && !received.empty();
      break;
    }
    received.append(chunk.data(), static_cast<std::size_t>(count));
  }
  connection.reset();
  if (!ok) return std::unexpected(AskError{false, error ? gerror_text(error) : "no answer"});
  if (received.size() > kLineLimit) return std::unexpected(AskError{false, "answer too long"});
  json reply = json::parse(received.substr(0, received.find('\n')), nullptr, false);
  if (reply.is_discarded()) return std::unexpected(AskError{false, "unreadable answer"});
  return reply;
}

}  // namespace qs::system
