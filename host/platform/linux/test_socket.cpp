/*
 * Serves JSON over a Unix socket, one message per line. Each connection reads a line, passes it to
 * the shared handler, writes the answer and only then reads on, so its requests are taken in turn.
 * The Connection travels as a raw pointer from callback to callback and is freed when a read
 * yields no line.
 */
#include "platform/test_socket.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <glib/gstdio.h>

#include "core/gref.h"

namespace qs::platform {
namespace {

using nlohmann::json;

struct Connection {
  TestRequestHandler* handler;
  GRef<GSocketConnection> socket;
  GRef<GDataInputStream> in;
};

void reply(Connection* c, const json& message) {
  // Without indentation the answer stays on one line, as newlines inside strings are escaped.
  // Invalid UTF-8 is replaced where dump() would otherwise throw.
  std::string line = message.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(c->socket.get()));
  g_output_stream_write_all(out, line.data(), line.size(), nullptr, nullptr, nullptr);
}

void read_next(Connection* c);

// A line that is not JSON reaches the handler as a discarded value, since parsing is told not to
// throw.
void on_line(GObject* source, GAsyncResult* result, gpointer data) {
  auto* c = static_cast<Connection*>(data);
  gsize length = 0;
  g_autofree char* line =
      g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result, &length, nullptr);
  // Null means the end of the stream or a failed read. No other read is pending then.
  if (line == nullptr) {
    delete c;
    return;
  }
  (*c->handler)(json::parse(line, nullptr, false), [c](const json& answer) {
    reply(c, answer);
    read_next(c);
  });
}

void read_next(Connection* c) {
  g_data_input_stream_read_line_async(c->in.get(), G_PRIORITY_DEFAULT, nullptr, on_line, c);
}

gboolean on_incoming(GSocketService*, GSocketConnection* socket, GObject*, gpointer data) {
  auto* c = new Connection{static_cast<TestRequestHandler*>(data), GRef<GSocketConnection>::share(socket),
                           GRef(g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(socket))))};
  read_next(c);
  return TRUE;
}

}  // namespace

std::expected<void, std::string> serve_test_socket(const std::filesystem::path& path, TestRequestHandler handler) {
  // A socket file left by an earlier run would make the bind fail.
  g_unlink(path.c_str());
  GSocketService* service = g_socket_service_new();
  GRef<GSocketAddress> address(g_unix_socket_address_new(path.c_str()));
  GError* error = nullptr;
  if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service), address.get(), G_SOCKET_TYPE_STREAM,
                                     G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &error)) {
    std::string text = error->message;
    g_clear_error(&error);
    g_object_unref(service);
    return std::unexpected(text);
  }
  // The handler moves to the heap because connections use it after this function has returned.
  g_signal_connect(service, "incoming", G_CALLBACK(on_incoming), new TestRequestHandler(std::move(handler)));
  g_socket_service_start(service);
  return {};
}

}  // namespace qs::platform
