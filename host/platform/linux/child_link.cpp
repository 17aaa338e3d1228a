/*
 * Carries the child link over one socket: link_to_child takes both descriptors out of the child's
 * pipes, hands one to a LinePeer and wraps that peer in a ChildLink that forwards to it.
 */
#include "platform/child_link.h"

#include <unistd.h>

#include "ipc/line_peer.h"

namespace qs::platform {
namespace {

class SocketLink final : public ChildLink {
 public:
  explicit SocketLink(std::unique_ptr<ipc::LinePeer> peer) : peer_(std::move(peer)) {}
  void request(nlohmann::json message, std::function<void(Answer)> done) override {
    peer_->request(std::move(message), std::move(done));
  }
  void notify(nlohmann::json message) override { peer_->notify(std::move(message)); }
  bool open() const override { return peer_->open(); }
  void close() override { peer_->close(); }

 private:
  std::unique_ptr<ipc::LinePeer> peer_;
};

}  // namespace

const std::string_view kChildLinkArgument = "--channel-fd=0";

std::expected<std::unique_ptr<ChildLink>, std::string> link_to_child(ChildProcess& child, ChildLink::Handler handler,
                                                                     std::function<void()> on_close) {
  // Input and output are one socket: the peer takes one descriptor, the other is closed
  // without shutting the socket down.
  ::close(child.output().release());
  // release leaves the Pipe empty, so dropping the ChildProcess later neither closes the peer's
  // descriptor nor shuts down the socket's writing side under it.
  auto peer = ipc::LinePeer::adopt(child.input().release(), std::move(handler), std::move(on_close));
  if (!peer) return std::unexpected(peer.error());
  return std::make_unique<SocketLink>(std::move(*peer));
}

}  // namespace qs::platform
