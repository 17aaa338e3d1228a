#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace qs::platform {

// At most this many peers are held at once: a flood of idle ones never takes what the
// mouse, the files and the window need.
std::size_t default_max_peers();

// Says on stderr, once, that peers now wait.
void warn_peers_wait(std::size_t max_peers);

struct ListenOptions {
  // A peer that has not sent its whole request by then is dropped.
  std::chrono::milliseconds read_timeout = std::chrono::seconds(10);
  // Peers held at once; later ones wait unaccepted until one ends.
  std::size_t max_peers = default_max_peers();
  // Called the first time `max_peers` is reached, on the thread that accepts peers.
  std::function<void(std::size_t max_peers)> on_full = warn_peers_wait;
};

struct AskOptions {
  // Connecting retries this long: the holder may be between its claim and its channel.
  std::chrono::milliseconds connect_wait = std::chrono::seconds(1);
  // The reply may take this long.
  std::chrono::milliseconds reply_wait = std::chrono::seconds(60);
};

// One host per user: the first launch holds a guard only this user's session sees and
// serves a channel only this user may open (Linux: a lock and a socket in the runtime
// folder; Windows: a named mutex and a named pipe carrying the user's SID). Later
// launches and the command line talk to it there: one JSON line asked, one answered.
class SingleInstance {
 public:
  // Longest request or reply line; a longer one is refused, never read whole.
  static constexpr std::size_t kLineLimit = 1 << 20;

  // `name` names the guard and the channel in this user's own place.
  explicit SingleInstance(std::string name);
  // Each platform makes its own state; its tests place it elsewhere through this.
  struct State;
  explicit SingleInstance(std::unique_ptr<State> state);
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance();

  enum class Claim { first, held_elsewhere };
  // first: this process now holds the guard and its channel takes connections (they
  // wait until `listen`). held_elsewhere: another process of this user holds it. An
  // error when the guard or the channel cannot be used or is not the user's own.
  std::expected<Claim, std::string> claim();

  using Respond = std::function<void(const nlohmann::json& reply)>;
  using Handler = std::function<void(const nlohmann::json& request, Respond respond)>;
  // On the first launch, once its window exists: each request runs `handler` on the
  // event loop, which answers through `respond` (once, at any later time). Requests are
  // read without blocking the loop; another user's process is never heard.
  void listen(Handler handler, ListenOptions options = {});

  struct AskError {
    // Nobody listens: no holder runs (or it is still starting).
    bool unreachable = false;
    std::string text;
    // Nothing was sent: the channel, or the holder behind it, is not the user's own.
    bool untrusted = false;
  };
  // Sends `request` to the holder and returns its reply line, parsed.
  std::expected<nlohmann::json, AskError> ask(const nlohmann::json& request, AskOptions options = {}) const;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace qs::platform
