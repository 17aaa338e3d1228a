#include "mouse/commands.h"

#include <type_traits>

#include "app/app_context.h"
#include "ipc/registry.h"
#include "mouse/device_slot.h"
#include "mouse/operations.h"
#include "mouse/status.h"
#include "mouse/switch_profile.h"
#include "mouse/write_switch.h"

namespace qs::mouse {
namespace {

using ipc::ArgType;
using ipc::Args;
using ipc::Reply;
using nlohmann::json;

const ipc::ArgSpec kProfile{"profile", ArgType::byte};
const ipc::ArgSpec kKey{"key", ArgType::byte};
const ipc::ArgSpec kBytes{"bytes", ArgType::bytes};

// Runs `op` (Transport& -> std::expected<T, std::string>) on the mouse and turns its
// result into the command's reply.
template <class Op, class ToJson>
Reply on_mouse(AppContext& app, Op op, ToJson to_json) {
  auto result = with_mouse(app.shared().device, [&](OpenMouse& mouse) {
    Transport wire(mouse, app.sleeper());
    return op(wire);
  });
  if (!result) return std::unexpected(result.error());
  if constexpr (std::is_void_v<typename decltype(result)::value_type>) {
    return to_json();
  } else {
    return to_json(*result);
  }
}

json null_reply() { return nullptr; }

OnBlock progress(AppContext& app) {
  return [&app](std::size_t done, std::size_t total) {
    app.emit("hid-progress", {{"done", done}, {"total", total}});
  };
}

}  // namespace

void register_mouse_commands(ipc::Registry& registry, AppContext& app) {
  auto writes_gate = [&app](const Args&) { return writes_refused(app.shared()); };

  registry.add({"device_status", {}, ipc::RunsOn::worker, [&app](const Args&) -> Reply {
                  return device_status_reply(device_status(app.shared(), app.sleeper()));
                }});

  registry.add({"read_button_table", {kProfile}, ipc::RunsOn::worker, [&app](const Args& args) {
                  return on_mouse(
                      app, [&](Transport& wire) { return read_button_table(wire, args.byte("profile")); },
                      [](const Bytes& table) { return json(table); });
                }});

  registry.add({"read_macro_slot", {kProfile, kKey}, ipc::RunsOn::worker, [&app](const Args& args) {
                  return on_mouse(
                      app,
                      [&](Transport& wire) {
                        return read_macro_slot(wire, args.byte("profile"), args.byte("key"));
                      },
                      [](const std::optional<Bytes>& macro) { return macro ? json(*macro) : json(nullptr); });
                }});

  registry.add({"write_button_table", {kProfile, kBytes}, ipc::RunsOn::worker,
                [&app](const Args& args) {
                  return on_mouse(
                      app,
                      [&](Transport& wire) {
                        return write_button_table(wire, args.byte("profile"), args.bytes("bytes"),
                                                  progress(app));
                      },
                      null_reply);
                },
                writes_gate});

  registry.add({"write_macro_slot", {kProfile, kKey, kBytes}, ipc::RunsOn::worker,
                [&app](const Args& args) {
                  return on_mouse(
                      app,
                      [&](Transport& wire) {
                        return write_macro_slot(wire, args.byte("profile"), args.byte("key"),
                                                args.bytes("bytes"), progress(app));
                      },
                      null_reply);
                },
                writes_gate});

  registry.add({"set_active_profile", {kProfile}, ipc::RunsOn::worker, [&app](const Args& args) -> Reply {
                  auto switched = switch_profile(app.shared(), app.sleeper(), args.byte("profile"));
                  if (!switched) return std::unexpected(switched.error());
                  return nullptr;
                }});
}

}  // namespace qs::mouse
