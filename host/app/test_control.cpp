#include "app/test_control.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <glib/gstdio.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/window_process.h"
#include "core/gref.h"
#include "ipc/registry.h"
#include "sim/emulator.h"

namespace qs {
namespace {

using nlohmann::json;

// What the requests reach; lives as long as the process.
struct Reach {
  WindowProcess& window;
  const ipc::Registry& registry;
};

struct Connection {
  Reach* reach;
  GRef<GSocketConnection> socket;
  GRef<GDataInputStream> in;
};

void reply(Connection* c, const json& message) {
  std::string line = message.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(c->socket.get()));
  g_output_stream_write_all(out, line.data(), line.size(), nullptr, nullptr, nullptr);
}

void read_next(Connection* c);

// What the emulated mouse was sent so far.
json mouse_counters() {
  constexpr std::uint8_t kTableCommand = 0x47;
  std::size_t table_frames = 0;
  const auto frames = sim::sent_frames();
  for (const auto& frame : frames) table_frames += frame.bytes[2] == kTableCommand;
  return {{"frames", frames.size()}, {"tableFrames", table_frames}};
}

void on_line(GObject* source, GAsyncResult* result, gpointer data) {
  auto* c = static_cast<Connection*>(data);
  gsize length = 0;
  g_autofree char* line =
      g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result, &length, nullptr);
  if (line == nullptr) {
    delete c;
    return;
  }
  json request = json::parse(line, nullptr, false);
  auto answered = [c](WindowProcess::Answer outcome) {
    reply(c, outcome ? json{{"ok", *outcome}} : json{{"error", outcome.error()}});
    read_next(c);
  };
  if (request.contains("window")) {
    c->reach->window.state(answered);
  } else if (request.contains("eval") && request["eval"].is_string()) {
    c->reach->window.run_script(request["eval"].get<std::string>(), answered);
  } else if (request.contains("mouse")) {
    answered(mouse_counters());
  } else if (request.contains("replug")) {
    sim::replug_all();
    answered(json(nullptr));
  } else if (request.contains("save")) {
    c->reach->window.answer_save(request["save"], answered);
  } else if (request.contains("command") && request["command"].is_string()) {
    c->reach->registry.dispatch(request["command"].get<std::string>(), json::object(),
                                [answered](ipc::Reply outcome) { answered(std::move(outcome)); });
  } else {
    answered(std::unexpected("unknown request"));
  }
}

void read_next(Connection* c) {
  g_data_input_stream_read_line_async(c->in.get(), G_PRIORITY_DEFAULT, nullptr, on_line, c);
}

gboolean on_incoming(GSocketService*, GSocketConnection* socket, GObject*, gpointer data) {
  auto* c = new Connection{static_cast<Reach*>(data), GRef<GSocketConnection>::share(socket),
                           GRef(g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(socket))))};
  read_next(c);
  return TRUE;
}

}  // namespace

bool test_control_requested() { return g_getenv("QUILLSPARK_TEST_CONTROL") != nullptr; }

void start_test_control(AppContext&, WindowProcess& window, const ipc::Registry& registry) {
  const char* path = g_getenv("QUILLSPARK_TEST_CONTROL");
  if (path == nullptr) return;
  g_unlink(path);
  GSocketService* service = g_socket_service_new();
  GRef<GSocketAddress> address(g_unix_socket_address_new(path));
  GError* error = nullptr;
  if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service), address.get(), G_SOCKET_TYPE_STREAM,
                                     G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &error)) {
    std::fprintf(stderr, "test control: %s\n", error->message);
    g_clear_error(&error);
  }
  auto* reach = new Reach{window, registry};
  g_signal_connect(service, "incoming", G_CALLBACK(on_incoming), reach);
  g_socket_service_start(service);
}

}  // namespace qs
