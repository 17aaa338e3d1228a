/*
 * Exchanges JSON lines with the resident over the process's standard handles. A detached thread
 * reads and parses, then posts each object to the event loop, where it either settles the request
 * waiting under its id or goes to the handler. Outgoing lines are written directly by the caller,
 * which blocks until the pipe takes them. End of input and a failed write both end in the same
 * closing step, which fails whatever still waits. The shared state has no lock, so requests and
 * answers must be made on the event loop.
 */
#include "platform/windows/stdio_peer.h"

#include <windows.h>

#include <cstdio>
#include <thread>

#include "platform/event_loop.h"
#include "platform/windows/system_text.h"

namespace qs::platform {
namespace {

using nlohmann::json;

// Beyond this a line is not the resident's: the link is dropped rather than grown.
constexpr std::size_t kMaxLine = 64u << 20;

}  // namespace

StdioPeer::StdioPeer(Handler handler, std::function<void()> on_close)
    : handler_(std::move(handler)), on_close_(std::move(on_close)) {}

std::expected<StdioPeer*, std::string> StdioPeer::start(Handler handler, std::function<void()> on_close) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (in == nullptr || in == INVALID_HANDLE_VALUE || out == nullptr || out == INVALID_HANDLE_VALUE) {
    return std::unexpected("no channel to the resident");
  }
  // The web engine's processes must not hold the pipes: the resident hears this process
  // end when it ends.
  SetHandleInformation(in, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(out, HANDLE_FLAG_INHERIT, 0);
  // Never deleted: the detached thread, posted work and answer callbacks all keep this raw
  // pointer.
  auto* peer = new StdioPeer(std::move(handler), std::move(on_close));
  peer->out_ = out;
  std::thread([peer, in] {
    std::string pending;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(in, chunk, sizeof chunk, &got, nullptr) && got > 0) {
      pending.append(chunk, got);
      std::size_t start = 0;
      // A read may hold several lines or part of one. After `{"a":1}\n{"b"`, the first object is
      // posted, `start` is 8, and `{"b"` stays pending for the next read.
      for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
        // With exceptions off, bad JSON gives a discarded value, which is no object, so the line
        // is skipped.
        json message = json::parse(pending.begin() + start, pending.begin() + end, nullptr, false);
        if (message.is_object()) run_on_event_loop([peer, message = std::move(message)] { peer->receive(message); });
      }
      pending.erase(0, start);
      if (pending.size() > kMaxLine) break;
    }
    run_on_event_loop([peer] { peer->closed(); });
  }).detach();
  return peer;
}

void StdioPeer::request(json message, std::function<void(Answer)> done) {
  if (!open_) return done(std::unexpected("the resident is gone"));
  const std::int64_t id = ++next_id_;
  // Stored before sending, so that a failed write, which closes the link, fails this request too.
  waiting_.emplace(id, std::move(done));
  message["id"] = id;
  send(message);
}

void StdioPeer::receive(const json& message) {
  if (auto re = message.find("re"); re != message.end() && re->is_number_integer()) {
    auto found = waiting_.find(re->get<std::int64_t>());
    if (found == waiting_.end()) return;
    auto done = std::move(found->second);
    // Taken out before `done` runs, which may itself make a new request.
    waiting_.erase(found);
    if (auto error = message.find("error"); error != message.end() && error->is_string()) {
      return done(std::unexpected(error->get<std::string>()));
    }
    return done(message.value("ok", json()));
  }
  const json id = message.value("id", json());
  if (id.is_null()) return handler_(message, [](Answer) {});
  handler_(message, [this, id](Answer answer) {
    send(answer ? json{{"re", id}, {"ok", *answer}} : json{{"re", id}, {"error", answer.error()}});
  });
}

void StdioPeer::send(const json& message) {
  if (!open_) return;
  // Invalid UTF-8 is replaced, since a strict dump would throw.
  std::string line = message.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  const char* at = line.data();
  DWORD left = static_cast<DWORD>(line.size());
  DWORD wrote = 0;
  while (left > 0 && WriteFile(static_cast<HANDLE>(out_), at, left, &wrote, nullptr)) {
    at += wrote;
    left -= wrote;
  }
  if (left > 0) {
    std::fprintf(stderr, "quillspark-window: the resident's pipe: %s\n", last_error_text().c_str());
    closed();
  }
}

void StdioPeer::closed() {
  if (!open_) return;
  // Cleared first: a callback that asks again is refused at once, and a second close does nothing.
  open_ = false;
  auto waiting = std::move(waiting_);
  for (auto& [id, done] : waiting) done(std::unexpected("the resident is gone"));
  if (on_close_) on_close_();
}

}  // namespace qs::platform
