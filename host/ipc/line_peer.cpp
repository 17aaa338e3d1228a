/*
 * Carries JSON messages both ways over one socket with GLib's asynchronous streams. Reading is a
 * chain: read_next starts a read, on_line passes the message to receive, which gives it to answer
 * or to the handler, and then the next read starts. Writing is a second chain, from send through
 * write_next and on_written, with one write under way at a time. Each pending operation owns a
 * reference to State, so State can outlive the LinePeer, and `closed` tells late callbacks to
 * stop.
 */
#include "ipc/line_peer.h"

#include <deque>
#include <map>

#include "core/gref.h"
#include "ipc/message.h"

namespace qs::ipc {

using nlohmann::json;

struct LinePeer::State {
  GRef<GSocketConnection> socket;
  GRef<GDataInputStream> in;
  GRef<GCancellable> cancel{g_cancellable_new()};
  Handler handler;
  std::function<void()> on_close;
  // Requests not yet answered, by id. An entry leaves the map before its callback runs, so no
  // callback runs twice.
  std::map<std::int64_t, std::function<void(Answer)>> waiting;
  std::int64_t next_id = 1;
  // The front line stays here while it is being written, because the stream reads its bytes in
  // place; adding at the back of a deque does not move it.
  std::deque<std::string> outbox;
  bool writing = false;
  bool closed = false;
};

namespace {

using State = LinePeer::State;
using Answer = LinePeer::Answer;
using Respond = LinePeer::Respond;

// The message's line, or why the other side's reader would refuse it: such a line is
// never sent, where it would be dropped unanswered.
std::expected<std::string, std::string> line_of(const json& message) {
  // The depth comes first, since dump() recurses through the value.
  if (deeper_than(message, kMaxMessageDepth)) return std::unexpected("message " + too_deep_text(kMessageLimits));
  // Ill-formed UTF-8 is replaced where dump() would otherwise throw. Line breaks inside texts come
  // out escaped, so the one added below is the only one in the line.
  std::string line = message.dump(-1, ' ', false, json::error_handler_t::replace);
  if (line.size() > kMaxMessageBytes) return std::unexpected("message " + too_large_text(kMessageLimits));
  return line + "\n";
}

// At once, whatever read or write is still under way: those end with an error.
void close_socket(State& state) { g_socket_close(g_socket_connection_get_socket(state.socket.get()), nullptr); }

// The other side is gone: every waiting request fails, then the owner hears of it.
void shut(const std::shared_ptr<State>& state) {
  if (state->closed) return;
  // Set before any callback runs: one that calls request() is refused at once, and one that calls
  // close() finds nothing left to do.
  state->closed = true;
  g_cancellable_cancel(state->cancel.get());
  close_socket(*state);
  // Moved out first, so callbacks cannot change the map this loop walks.
  auto waiting = std::move(state->waiting);
  for (auto& [id, done] : waiting) done(std::unexpected("the other process ended"));
  if (auto on_close = std::move(state->on_close)) on_close();
}

void write_next(const std::shared_ptr<State>& state);

void on_written(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes back the reference write_next allocated, and frees it on every return.
  std::unique_ptr<std::shared_ptr<State>> held(static_cast<std::shared_ptr<State>*>(data));
  const std::shared_ptr<State>& state = *held;
  const bool written = g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, nullptr);
  state->writing = false;
  // After a close the outcome no longer matters, and a cancelled write must not count as a new
  // failure.
  if (state->closed) return;
  if (!written) return shut(state);
  // Only now is the line's memory no longer needed by the write.
  state->outbox.pop_front();
  write_next(state);
}

void write_next(const std::shared_ptr<State>& state) {
  if (state->writing || state->closed || state->outbox.empty()) return;
  state->writing = true;
  const std::string& line = state->outbox.front();
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(state->socket.get()));
  g_output_stream_write_all_async(out, line.data(), line.size(), G_PRIORITY_DEFAULT, state->cancel.get(),
                                  on_written, new std::shared_ptr<State>(state));
}

void send(const std::shared_ptr<State>& state, std::string line) {
  if (state->closed) return;
  state->outbox.push_back(std::move(line));
  write_next(state);
}

void answer(const std::shared_ptr<State>& state, const json& message) {
  const auto id = message["re"].get<std::int64_t>();
  const auto found = state->waiting.find(id);
  // An answer to an unknown id, or a second one to the same, is ignored.
  if (found == state->waiting.end()) return;
  auto done = std::move(found->second);
  state->waiting.erase(found);
  if (const auto error = message.find("error"); error != message.end()) {
    // An error that is no text is passed on as its JSON; below, an answer without "ok" counts as
    // null.
    done(std::unexpected(error->is_string() ? error->get<std::string>() : error->dump()));
  } else {
    done(message.value("ok", json()));
  }
}

void receive(const std::shared_ptr<State>& state, json message) {
  // Answers never reach the handler. A message whose "re" is no integer is handled like any other.
  if (message.contains("re") && message["re"].is_number_integer()) return answer(state, message);
  if (!state->handler) return;
  const json id = message.value("id", json());
  Respond respond = [](Answer) {};
  if (id.is_number_integer()) {
    // Weak, so that a handler may keep `respond` for long without keeping State alive; once State
    // is gone, responding does nothing.
    std::weak_ptr<State> weak = state;
    respond = [weak, id](Answer result) {
      auto alive = weak.lock();
      if (!alive) return;
      auto line = line_of(result ? json{{"re", id}, {"ok", *result}} : json{{"re", id}, {"error", result.error()}});
      // An answer the other side could not read is replaced by the reason.
      if (!line) line = line_of({{"re", id}, {"error", line.error()}});
      send(alive, std::move(*line));
    };
  }
  state->handler(message, std::move(respond));
}

void read_next(const std::shared_ptr<State>& state);

void on_line(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<State>> held(static_cast<std::shared_ptr<State>*>(data));
  const std::shared_ptr<State>& state = *held;
  gsize length = 0;
  g_autofree char* line = g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result, &length, nullptr);
  if (state->closed) return;
  // Null means the end of the stream or a failed read; both count as the other side being gone.
  if (line == nullptr) return shut(state);
  // A line that is no message of ours is skipped; the next may be.
  if (auto message = read_message(std::string_view(line, length))) receive(state, std::move(*message));
  // Started only after the message has been handled, so messages are handled in the order they
  // arrive. If the handler closed the connection, no new read starts.
  read_next(state);
}

void read_next(const std::shared_ptr<State>& state) {
  if (state->closed) return;
  g_data_input_stream_read_line_async(state->in.get(), G_PRIORITY_DEFAULT, state->cancel.get(), on_line,
                                      new std::shared_ptr<State>(state));
}

}  // namespace

std::expected<std::unique_ptr<LinePeer>, std::string> LinePeer::adopt(int fd, Handler handler,
                                                                        std::function<void()> on_close) {
  GError* error = nullptr;
  GRef<GSocket> socket(g_socket_new_from_fd(fd, &error));
  if (!socket) {
    std::string text = error != nullptr ? error->message : "not a socket";
    g_clear_error(&error);
    return std::unexpected(text);
  }
  auto state = std::make_shared<State>();
  state->socket.reset(g_socket_connection_factory_create_connection(socket.get()));
  state->in.reset(g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(state->socket.get()))));
  // Both callbacks are in place before the first read starts.
  state->handler = std::move(handler);
  state->on_close = std::move(on_close);
  read_next(state);
  return std::unique_ptr<LinePeer>(new LinePeer(std::move(state)));
}

LinePeer::~LinePeer() {
  // Whoever dropped the peer no longer waits for anything from it.
  state_->waiting.clear();
  state_->on_close = nullptr;
  state_->handler = nullptr;
  state_->closed = true;
  g_cancellable_cancel(state_->cancel.get());
  close_socket(*state_);
}

void LinePeer::request(json message, std::function<void(Answer)> done) {
  // `done` may run before request() returns: here, and below when the message is too large or too
  // deep.
  if (state_->closed) return done(std::unexpected("the other process ended"));
  const std::int64_t id = state_->next_id++;
  message["id"] = id;
  auto line = line_of(message);
  if (!line) return done(std::unexpected(line.error()));
  // Registered before the line is sent, so that its answer finds it.
  state_->waiting.emplace(id, std::move(done));
  send(state_, std::move(*line));
}

void LinePeer::notify(json message) {
  // A notice over the limits is dropped without a word to the caller.
  if (auto line = line_of(message)) send(state_, std::move(*line));
}

bool LinePeer::open() const { return !state_->closed; }

void LinePeer::close() { shut(state_); }

}  // namespace qs::ipc
