#pragma once

#include <windows.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace qs::platform {

// One host per user on Windows: the first launch holds a named mutex of the user's
// session and serves a named pipe that only this user may open, remote clients refused.
// Later launches and the command line talk to it there, one JSON line asked and one
// answered, as over the Linux socket.
class SingleInstance {
 public:
  // Longest request or reply line; a longer one is refused, never read whole.
  static constexpr std::size_t kLineLimit = 1 << 20;

  // `name` names the mutex and the pipe, with the user's SID.
  explicit SingleInstance(std::string name);
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance();

  enum class Claim { first, held_elsewhere };
  // first: this process now holds the mutex and its pipe takes connections (they wait
  // until `listen`). held_elsewhere: another process of this user holds it.
  std::expected<Claim, std::string> claim();

  using Respond = std::function<void(const nlohmann::json& reply)>;
  using Handler = std::function<void(const nlohmann::json& request, Respond respond)>;
  // Each request runs `handler` on the event loop, which answers through `respond`
  // (once, at any later time). Peers are read on a thread of their own; one that has
  // not sent its whole request within `read_timeout` is dropped.
  void listen(Handler handler, std::chrono::milliseconds read_timeout = std::chrono::seconds(10));

  struct AskError {
    bool unreachable = false;  // nobody listens: no holder runs (or it is still starting)
    std::string text;
    bool untrusted = false;  // nothing was sent: the pipe's server is not this user's
  };
  struct AskOptions {
    std::chrono::milliseconds connect_wait = std::chrono::seconds(1);
    std::chrono::milliseconds reply_wait = std::chrono::seconds(60);
  };
  // Sends `request` to the holder and returns its reply line, parsed.
  std::expected<nlohmann::json, AskError> ask(const nlohmann::json& request, AskOptions options) const;

  const std::wstring& pipe_name() const { return pipe_name_; }

 private:
  struct Listener;

  std::wstring mutex_name_;
  std::wstring pipe_name_;
  std::wstring user_sid_;
  HANDLE mutex_ = nullptr;
  HANDLE first_pipe_ = INVALID_HANDLE_VALUE;  // made by claim, served by listen
  std::shared_ptr<Listener> listener_;       // shared with its thread, which may outlive this
};

}  // namespace qs::platform
