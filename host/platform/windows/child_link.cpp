/*
 * Exchanges JSON messages, one to a line, with a child process over its standard input and output.
 * A request files its callback under a fresh id and queues its line; the writer thread sends it,
 * and the reader thread posts what comes back to the event loop, where it finds its callback or
 * goes to the handler. The outbox is shared under a lock, while the callbacks and ids belong to
 * the event loop. Whether a pipe breaks or the owner closes or drops the link, it ends in shut.
 */
#include "platform/child_link.h"

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "ipc/message.h"
#include "platform/event_loop.h"
#include "platform/windows/pipe_lines.h"

namespace qs::platform {
namespace {

using nlohmann::json;
using Answer = ChildLink::Answer;

constexpr const char* kEnded = "the other process ended";

// Lines to write, taken by the writer thread in order: a child that stops reading
// holds that thread, never the event loop.
struct Outbox {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::string> lines;
  // Guarded by the mutex, unlike the link's own flag of the same name, so the writer thread can
  // read it.
  bool closed = false;
};

// What the link and its two threads share; the pipes close with the last of them.
struct Link {
  HANDLE to_child = INVALID_HANDLE_VALUE;
  HANDLE from_child = INVALID_HANDLE_VALUE;
  Outbox outbox;
  // Event loop only, from here on.
  ChildLink::Handler handler;
  std::function<void()> on_close;
  std::map<std::int64_t, std::function<void(Answer)>> waiting;
  std::int64_t next_id = 1;
  bool closed = false;

  ~Link() {
    CloseHandle(to_child);
    CloseHandle(from_child);
  }
};

// The message's line, or why the other side would refuse it: such a line is never sent.
std::expected<std::string, std::string> line_of(const json& message) {
  if (deeper_than(message, ipc::kMaxMessageDepth)) return std::unexpected("message " + too_deep_text(ipc::kMessageLimits));
  // Bytes that are not UTF-8 are replaced, as dump would otherwise throw.
  std::string line = message.dump(-1, ' ', false, json::error_handler_t::replace);
  if (line.size() > ipc::kMaxMessageBytes) return std::unexpected("message " + too_large_text(ipc::kMessageLimits));
  return line + "\n";
}

void send(Link& link, std::string line) {
  {
    std::lock_guard lock(link.outbox.mutex);
    if (link.outbox.closed) return;
    link.outbox.lines.push_back(std::move(line));
  }
  link.outbox.ready.notify_one();
}

// Runs on the event loop and works once. The flag is set before any callback runs, so a callback
// that makes a new request is told at once that the other process ended.
void shut(const std::shared_ptr<Link>& link) {
  if (link->closed) return;
  link->closed = true;
  {
    std::lock_guard lock(link->outbox.mutex);
    link->outbox.closed = true;
  }
  link->outbox.ready.notify_one();
  // A read under way ends at once.
  CancelIoEx(link->from_child, nullptr);
  // Moved out first, since a callback may touch the link while the loop runs.
  auto waiting = std::move(link->waiting);
  for (auto& [id, done] : waiting) done(std::unexpected(kEnded));
  if (auto on_close = std::move(link->on_close)) on_close();
}

void answer(Link& link, const json& message) {
  const auto found = link.waiting.find(message["re"].get<std::int64_t>());
  if (found == link.waiting.end()) return;
  auto done = std::move(found->second);
  // Erased before the call, so a second answer to the same id is ignored.
  link.waiting.erase(found);
  if (const auto error = message.find("error"); error != message.end()) {
    done(std::unexpected(error->is_string() ? error->get<std::string>() : error->dump()));
  } else {
    done(message.value("ok", json()));
  }
}

// A message with a whole number in "re" answers a request of ours; others go to the handler. One
// with an integer "id" wants a reply, and for one without, respond does nothing.
void receive(const std::shared_ptr<Link>& link, const json& message) {
  if (link->closed) return;
  if (message.contains("re") && message["re"].is_number_integer()) return answer(*link, message);
  if (!link->handler) return;
  const json id = message.value("id", json());
  ChildLink::Respond respond = [](Answer) {};
  if (id.is_number_integer()) {
    // Weak, so a handler that keeps respond does not keep the pipes open.
    std::weak_ptr<Link> weak = link;
    respond = [weak, id](Answer result) {
      auto alive = weak.lock();
      if (!alive || alive->closed) return;
      auto line = line_of(result ? json{{"re", id}, {"ok", *result}} : json{{"re", id}, {"error", result.error()}});
      // An answer too large or too deep to send becomes an error under the same id, so the asker
      // is not left waiting.
      if (!line) line = line_of({{"re", id}, {"error", line.error()}});
      send(*alive, std::move(*line));
    };
  }
  link->handler(message, std::move(respond));
}

void read_lines(std::shared_ptr<Link> link) {
  for (;;) {
    auto line = read_line(link->from_child, ipc::kMaxMessageBytes, kWaitForever);
    // An overlong line costs only itself; any other error ends the reading and the link.
    if (!line && line.error() == "too long") continue;
    if (!line) break;
    // A line that is no message of ours is skipped; the next may be.
    if (auto message = ipc::read_message(*line)) {
      run_on_event_loop([link, message = std::move(*message)] { receive(link, message); });
    }
  }
  run_on_event_loop([link] { shut(link); });
}

void write_lines(std::shared_ptr<Link> link) {
  std::unique_lock lock(link->outbox.mutex);
  for (;;) {
    link->outbox.ready.wait(lock, [&] { return link->outbox.closed || !link->outbox.lines.empty(); });
    // Tested before the queue is: closing drops the lines still in it.
    if (link->outbox.closed) return;
    std::string line = std::move(link->outbox.lines.front());
    link->outbox.lines.pop_front();
    // Unlocked while writing, so send never waits for a slow child.
    lock.unlock();
    const bool written = write_line(link->to_child, line, kWaitForever).has_value();
    lock.lock();
    if (!written) {
      lock.unlock();
      run_on_event_loop([link] { shut(link); });
      return;
    }
  }
}

class PipeLink final : public ChildLink {
 public:
  explicit PipeLink(std::shared_ptr<Link> link) : link_(std::move(link)) {}
  ~PipeLink() override {
    // Whoever dropped the link no longer waits for anything from it.
    link_->waiting.clear();
    link_->on_close = nullptr;
    link_->handler = nullptr;
    // With these emptied, shut only winds up the threads and calls no one.
    shut(link_);
  }

  void request(json message, std::function<void(Answer)> done) override {
    if (link_->closed) return done(std::unexpected(kEnded));
    const std::int64_t id = link_->next_id++;
    message["id"] = id;
    auto line = line_of(message);
    if (!line) return done(std::unexpected(line.error()));
    // Filed before the line is queued. The first request carries "id": 1, and its answer comes
    // back with "re": 1.
    link_->waiting.emplace(id, std::move(done));
    send(*link_, std::move(*line));
  }
  void notify(json message) override {
    if (auto line = line_of(message); line && !link_->closed) send(*link_, std::move(*line));
  }
  bool open() const override { return !link_->closed; }
  void close() override { shut(link_); }

 private:
  std::shared_ptr<Link> link_;
};

}  // namespace

const std::string_view kChildLinkArgument = "--channel=stdio";

std::expected<std::unique_ptr<ChildLink>, std::string> link_to_child(ChildProcess& child, ChildLink::Handler handler,
                                                                     std::function<void()> on_close) {
  auto link = std::make_shared<Link>();
  link->to_child = child.input().release();
  link->from_child = child.output().release();
  link->handler = std::move(handler);
  link->on_close = std::move(on_close);
  try {
    std::thread(read_lines, link).detach();
    std::thread(write_lines, link).detach();
  } catch (const std::system_error&) {
    return std::unexpected(std::string("failed to spawn thread"));
  }
  return std::make_unique<PipeLink>(std::move(link));
}

}  // namespace qs::platform
