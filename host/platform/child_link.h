#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/child_process.h"

namespace qs::platform {

// The resident–window line protocol (ipc/line_peer.h) over a child's standard input
// and output: one JSON object per line both ways, requests with an "id" answered once,
// notices without. Event loop only; writes never block the loop.
class ChildLink {
 public:
  using Answer = std::expected<nlohmann::json, std::string>;
  using Respond = std::function<void(Answer)>;
  // A request (with a `respond` to call once) or a notice (its `respond` does nothing).
  using Handler = std::function<void(const nlohmann::json& message, Respond respond)>;

  virtual ~ChildLink() = default;
  virtual void request(nlohmann::json message, std::function<void(Answer)> done) = 0;
  virtual void notify(nlohmann::json message) = 0;
  virtual bool open() const = 0;
  // Ends the link as if the child had gone: waiting requests fail, `on_close` runs.
  virtual void close() = 0;
};

// Takes the input and output of `child`, started with ChildStdio::both. `on_close`
// runs once on the event loop when the child's side is gone.
std::expected<std::unique_ptr<ChildLink>, std::string> link_to_child(ChildProcess& child, ChildLink::Handler handler,
                                                                     std::function<void()> on_close);

// The argument that tells the child where its link is: "--channel-fd=0" on Linux (one
// socket), "--channel=stdio" on Windows (two pipes).
extern const std::string_view kChildLinkArgument;

}  // namespace qs::platform
