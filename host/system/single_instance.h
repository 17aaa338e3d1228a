#pragma once

#include <gio/gio.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <unistd.h>

#include "core/gref.h"
#include "core/unique_fd.h"

namespace qs::system {

// A quarter of the descriptors this process may open, at most 1024: the rest stay for
// the mouse, the files and the window, whatever a flood of idle peers does.
std::size_t default_max_peers();

// Says on stderr, once, that peers now wait.
void warn_peers_wait(std::size_t max_peers);

struct PeerGate;

struct ListenOptions {
  // A peer that has not sent its whole request by then is dropped.
  std::chrono::milliseconds read_timeout = std::chrono::seconds(10);
  // Only this user's processes are heard.
  uid_t peer_uid = ::getuid();
  // Peers held at once; later ones wait unaccepted until one ends.
  std::size_t max_peers = default_max_peers();
  // Called the first time `max_peers` is reached.
  std::function<void(std::size_t max_peers)> on_full = warn_peers_wait;
};

struct AskOptions {
  // Connecting retries this long: the holder may be between its lock and its socket.
  std::chrono::milliseconds connect_wait = std::chrono::seconds(1);
  // The reply may take this long.
  std::chrono::seconds reply_wait = std::chrono::seconds(60);
  // Only a holder run by this user is told anything.
  uid_t holder_uid = ::getuid();
};

// One host per user, with or without a session bus: the first launch holds a lock in
// the runtime folder and listens on a socket beside it. Later launches and the command
// line talk to it there: one JSON line asked, one JSON line answered.
class SingleInstance {
 public:
  // Longest request or reply line; a longer one is refused, never read whole.
  static constexpr std::size_t kLineLimit = 1 << 20;

  // `name` names the lock and the socket inside `folder`.
  SingleInstance(std::filesystem::path folder, std::string name);
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance();

  enum class Claim { first, held_elsewhere };
  // first: this process now holds the lock and its socket takes connections (they wait
  // until `listen`). held_elsewhere: another process holds it. An error when the lock
  // or the socket cannot be used, or the folder or the lock is not the user's own.
  std::expected<Claim, std::string> claim();

  using Respond = std::function<void(const nlohmann::json& reply)>;
  using Handler = std::function<void(const nlohmann::json& request, Respond respond)>;
  // On the first launch, once its window exists: each request of a peer runs `handler`
  // on the GLib main loop, which answers through `respond` (once, at any later time).
  // Requests are read without blocking the loop.
  void listen(Handler handler, ListenOptions options = {});

  struct AskError {
    // Nobody listens: no holder runs (or it is still starting).
    bool unreachable = false;
    std::string text;
    // Nothing was sent: the folder, a file in it or the holder is not the user's own.
    bool untrusted = false;
  };
  // Sends `request` to the holder and returns its reply line, parsed. Nothing is sent
  // through a folder, a lock or a socket that is not the user's own, nor to a holder
  // another user runs.
  std::expected<nlohmann::json, AskError> ask(const nlohmann::json& request, AskOptions options = {}) const;

  const std::filesystem::path& socket_path() const { return socket_path_; }

 private:
  std::expected<void, std::string> trusted_files() const;
  std::expected<void, std::string> bind_socket();
  static gboolean on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer self);

  std::filesystem::path lock_path_;
  std::filesystem::path socket_path_;
  UniqueFd lock_;  // held locked while this instance is the first
  GRef<GSocketService> service_;
  std::shared_ptr<const Handler> handler_;
  std::shared_ptr<PeerGate> gate_;  // shared with the peers, which may outlive this
  ListenOptions options_;
};

}  // namespace qs::system
