#include "app/test_control.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <glib/gstdio.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/gref.h"
#include "platform/shell.h"

namespace qs {
namespace {

using nlohmann::json;

struct Connection {
  platform::Shell* shell;
  GRef<GSocketConnection> socket;
  GRef<GDataInputStream> in;
};

// The save dialog now waiting for an answer, if any. Event loop only.
struct WaitingSave {
  std::string suggested;
  std::function<void(std::optional<std::string>)> done;
};
std::optional<WaitingSave> waiting_save;

// Answers the waiting save dialog; the name it suggested, or null when none waited.
json answer_save(const json& path) {
  if (!waiting_save) return nullptr;
  WaitingSave save = std::move(*waiting_save);
  waiting_save.reset();
  save.done(path.is_string() ? std::optional(path.get<std::string>()) : std::nullopt);
  return save.suggested;
}

void reply(Connection* c, const json& message) {
  std::string line = message.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(c->socket.get()));
  g_output_stream_write_all(out, line.data(), line.size(), nullptr, nullptr, nullptr);
}

void read_next(Connection* c);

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
  if (request.contains("window")) {
    auto state = c->shell->main_window_state();
    reply(c, {{"ok",
               {{"visible", state.visible},
                {"decorated", state.decorated},
                {"width", state.width},
                {"height", state.height},
                {"menusRequested", state.menus_requested},
                {"menusShown", state.menus_shown},
                {"lastMenu", state.last_menu},
                {"pageReloads", state.page_reloads},
                {"waitingForReload", state.waiting_for_reload}}}});
    read_next(c);
  } else if (request.contains("eval") && request["eval"].is_string()) {
    c->shell->run_script(request["eval"].get<std::string>(),
                         [c](platform::Shell::ScriptResult outcome) {
                           reply(c, outcome ? json{{"ok", *outcome}}
                                            : json{{"error", outcome.error()}});
                           read_next(c);
                         });
  } else if (request.contains("save")) {
    reply(c, {{"ok", answer_save(request["save"])}});
    read_next(c);
  } else {
    reply(c, {{"error", "unknown request"}});
    read_next(c);
  }
}

void read_next(Connection* c) {
  g_data_input_stream_read_line_async(c->in.get(), G_PRIORITY_DEFAULT, nullptr, on_line, c);
}

gboolean on_incoming(GSocketService*, GSocketConnection* socket, GObject*, gpointer data) {
  auto* c = new Connection{static_cast<platform::Shell*>(data), GRef<GSocketConnection>::share(socket),
                           GRef(g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(socket))))};
  read_next(c);
  return TRUE;
}

}  // namespace

bool test_control_requested() { return g_getenv("QUILLSPARK_TEST_CONTROL") != nullptr; }

platform::SaveChooser test_save_chooser() {
  return [](const std::string& suggested, std::function<void(std::optional<std::string>)> done) {
    // A second dialog while one waits: the first is cancelled, as a new one would replace it.
    if (waiting_save) answer_save(nullptr);
    waiting_save = WaitingSave{suggested, std::move(done)};
  };
}

void start_test_control(AppContext&, platform::Shell& shell) {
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
  g_signal_connect(service, "incoming", G_CALLBACK(on_incoming), &shell);
  g_socket_service_start(service);
}

}  // namespace qs
