#pragma once

#include <gio/gio.h>
#include <nlohmann/json.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace qs::ipc {

// Two processes of the application talking over one stream socket, both ways: one JSON
// object per line. A request carries an "id" and gets exactly one answer, {"re": id,
// "ok": value} or {"re": id, "error": text}; a notice has no id and no answer.
// Event loop only; writes queue and never block the loop.
class LinePeer {
 public:
  using Answer = std::expected<nlohmann::json, std::string>;
  using Respond = std::function<void(Answer)>;
  // A request (with a `respond` to call once) or a notice (its `respond` does nothing).
  using Handler = std::function<void(const nlohmann::json& message, Respond respond)>;

  // Takes the connected socket `fd`. `on_close` runs once when the other side is gone
  // (after every request still waiting has been answered with an error).
  static std::expected<std::unique_ptr<LinePeer>, std::string> adopt(int fd, Handler handler,
                                                                      std::function<void()> on_close);
  ~LinePeer();
  LinePeer(const LinePeer&) = delete;
  LinePeer& operator=(const LinePeer&) = delete;

  void request(nlohmann::json message, std::function<void(Answer)> done);
  void notify(nlohmann::json message);
  bool open() const;
  // Ends the connection as if the other side had gone: waiting requests fail, `on_close` runs.
  void close();

  struct State;  // shared with the reads and writes under way

 private:
  explicit LinePeer(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace qs::ipc
