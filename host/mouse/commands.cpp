#include "mouse/commands.h"

#include <memory>
#include <type_traits>

#include "ipc/app_context.h"
#include "ipc/registry.h"
#include "mouse/device_slot.h"
#include "mouse/mouse_knowledge.h"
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

// Runs `op` (Transport& -> std::expected<T, std::string>) on the mouse within
// `budget_ms`, unless `refused` turns it down once the mouse is held, and turns its
// result into the command's reply. The link it runs on is told to `knowledge` first.
template <class Op, class ToJson>
Reply on_mouse(AppContext& app, GuardedDevice& device, MouseKnowledge& knowledge, std::uint32_t budget_ms, Op op,
               ToJson to_json, const Refusal& refused = {}) {
  auto result = with_mouse(
      device,
      [&](OpenMouse& mouse) {
        knowledge.see_link(mouse.opening);
        Transport wire(mouse, app.sleeper(), budget_ms);
        return op(wire);
      },
      refused);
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

json kept_reply(const MouseKnowledge::Kept& kept) {
  json tables = nullptr;
  if (kept.tables) tables = json(*kept.tables);
  return {{"epoch", kept.epoch}, {"tables", tables}};
}

}  // namespace

void register_mouse_commands(ipc::Registry& registry, AppContext& app, GuardedDevice& device,
                             MouseKnowledge& knowledge) {
  // Checked when the write is asked for, and again once it holds the mouse: a write
  // still waiting when the user turns writing off never goes out.
  auto writes_gate = [&app](const Args&) { return writes_refused(app.shared()); };
  const Refusal writes_off = [&app] { return writes_refused(app.shared()); };
  // They all wait for the mouse anyway: one worker serves them in the order called.
  auto lane = std::make_shared<ipc::SerialWorker>(app.executor());

  registry.add({"device_status", {}, ipc::RunsOn::worker,
                [&app, &device](const Args&) -> Reply {
                  return device_status_reply(device_status(device, app.sleeper()));
                },
                {}, lane});

  registry.add({"read_button_table", {kProfile}, ipc::RunsOn::worker,
                [&app, &device, &knowledge](const Args& args) {
                  return on_mouse(
                      app, device, knowledge, read_budget(kButtonTableSize),
                      [&](Transport& wire) {
                        const std::uint64_t under = knowledge.epoch();
                        auto table = read_button_table(wire, args.byte("profile"));
                        if (table) knowledge.keep_table(args.byte("profile"), *table, under);
                        return table;
                      },
                      [](const Bytes& table) { return json(table); });
                },
                {}, lane});

  registry.add({"read_macro_slot", {kProfile, kKey}, ipc::RunsOn::worker,
                [&app, &device, &knowledge](const Args& args) {
                  return on_mouse(
                      app, device, knowledge, read_budget(kMacroStructSize),
                      [&](Transport& wire) {
                        return read_macro_slot(wire, args.byte("profile"), args.byte("key"));
                      },
                      [](const std::optional<Bytes>& macro) { return macro ? json(*macro) : json(nullptr); });
                },
                {}, lane});

  registry.add({"write_button_table", {kProfile, kBytes}, ipc::RunsOn::worker,
                [&app, &device, &knowledge, writes_off](const Args& args) {
                  return on_mouse(
                      app, device, knowledge, write_budget(kButtonTableSize),
                      [&](Transport& wire) {
                        // Even a refused or failed write may leave the table half written.
                        knowledge.forget_table(args.byte("profile"));
                        return write_button_table(wire, args.byte("profile"), args.bytes("bytes"),
                                                  progress(app));
                      },
                      null_reply, writes_off);
                },
                writes_gate, lane});

  registry.add({"write_macro_slot", {kProfile, kKey, kBytes}, ipc::RunsOn::worker,
                [&app, &device, &knowledge, writes_off](const Args& args) {
                  return on_mouse(
                      app, device, knowledge, write_budget(kMacroStructSize),
                      [&](Transport& wire) {
                        return write_macro_slot(wire, args.byte("profile"), args.byte("key"),
                                                args.bytes("bytes"), progress(app));
                      },
                      null_reply, writes_off);
                },
                writes_gate, lane});

  // What the page may take instead of reading the mouse: the link is looked at first, so a
  // mouse gone or opened anew since the tables were read raises the epoch and forgets them.
  registry.add({"kept_tables", {}, ipc::RunsOn::worker,
                [&device, &knowledge](const Args&) -> Reply {
                  (void)device.with([&](DeviceSlot& slot) {
                    knowledge.see_link(slot ? std::optional(slot->opening) : std::nullopt);
                  });
                  return kept_reply(knowledge.kept());
                },
                {}, lane});

  registry.add({"set_active_profile", {kProfile}, ipc::RunsOn::worker,
                [&app, &device](const Args& args) -> Reply {
                  auto switched = switch_profile(device, app.sleeper(), args.byte("profile"));
                  if (!switched) return std::unexpected(switched.error());
                  return nullptr;
                },
                {}, lane});
}

}  // namespace qs::mouse
