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

struct ListenOptions {
  // A peer that has not sent its whole request by then is dropped.
  std::chrono::milliseconds read_timeout = std::chrono::seconds(10);
  // Only this user's processes are heard.
  uid_t peer_uid = ::getuid();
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
  // or the socket cannot be used.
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
  };
  // Sends `request` to the holder and returns its reply line, parsed. Connecting retries
  // (the holder may be between its lock and its socket) for `connect_wait`; the reply
  // may take up to `reply_wait`.
  std::expected<nlohmann::json, AskError> ask(const nlohmann::json& request,
                                              std::chrono::milliseconds connect_wait = std::chrono::seconds(1),
                                              std::chrono::seconds reply_wait = std::chrono::seconds(60)) const;

  const std::filesystem::path& socket_path() const { return socket_path_; }

 private:
  std::expected<void, std::string> bind_socket();
  static gboolean on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer self);

  std::filesystem::path lock_path_;
  std::filesystem::path socket_path_;
  UniqueFd lock_;  // held locked while this instance is the first
  GRef<GSocketService> service_;
  std::shared_ptr<const Handler> handler_;
  ListenOptions options_;
};

}  // namespace qs::system
