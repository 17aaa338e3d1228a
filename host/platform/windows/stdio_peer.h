#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qs::platform {

// The window's link to the resident on Windows: standard input and output are the two
// anonymous pipes the resident made, one JSON object per line each way, with the
// requests, answers and notices of the resident–window line protocol. Event loop only;
// lines are read on a thread of its own and handed to the event loop.
class StdioPeer {
 public:
  using Answer = std::expected<nlohmann::json, std::string>;
  using Respond = std::function<void(Answer)>;
  using Handler = std::function<void(const nlohmann::json& message, Respond respond)>;

  // Starts reading; `on_close` runs once on the event loop when the resident is gone,
  // after every waiting request has failed. Lives until the process ends.
  static std::expected<StdioPeer*, std::string> start(Handler handler, std::function<void()> on_close);

  void request(nlohmann::json message, std::function<void(Answer)> done);

 private:
  StdioPeer(Handler handler, std::function<void()> on_close);
  void receive(const nlohmann::json& message);
  void send(const nlohmann::json& message);
  void closed();

  Handler handler_;
  std::function<void()> on_close_;
  void* out_ = nullptr;
  bool open_ = true;
  std::int64_t next_id_ = 0;
  std::map<std::int64_t, std::function<void(Answer)>> waiting_;
};

}  // namespace qs::platform
