/*
 * Gives each test a context, device slot, registry and event sink of its own, wired together in
 * SetUp(), with helpers to call commands and look at the outcome.
 */
#pragma once

#include <optional>

#include "core/tests/poison.h"
#include "ipc/app_context.h"
#include "ipc/registry.h"
#include "ipc/tests/fake_executor.h"
#include "ipc/tests/recording_sink.h"
#include "mouse/commands.h"
#include "mouse/mouse_knowledge.h"
#include "mouse/tests/mouse_fixture.h"

namespace qs::mouse::testing {

using nlohmann::json;

using ipc::testing::RecordingSink;

// The mouse commands registered on a context of their own.
struct AppTest : MouseTest {
  // Stands before app and registry, which are constructed with it; members are initialised in the
  // order they are declared.
  ipc::testing::FakeExecutor executor;
  AppContext app{executor, sleeper};
  GuardedDevice device;
  MouseKnowledge knowledge;
  ipc::Registry registry{executor};
  RecordingSink sink;

  void SetUp() override {
    MouseTest::SetUp();
    app.attach_events(&sink);
    register_mouse_commands(registry, app, device, knowledge);
  }

  // A new bus for the next case of a table, with the device slot emptied.
  void restart_bus() {
    // The config, the kept tables and the recorded events carry over from the case before.
    fresh_bus();
    (void)device.with([](DeviceSlot& slot) { slot.reset(); });
  }

  void allow_writes(bool on = true) {
    (void)app.shared().config.with([&](json& c) { c = {{"deviceWrites", on}}; });
  }

  ipc::Reply call(std::string_view name, const json& args = json::object()) {
    std::optional<ipc::Reply> reply;
    registry.dispatch(name, args, [&](ipc::Reply r) { reply = std::move(r); });
    // A command may reply during the dispatch or only from queued work, so the queue is run before
    // the reply is looked at.
    executor.drain();
    if (!reply) return std::unexpected(std::string("no reply"));
    return *reply;
  }

  bool slot_filled() {
    // A poisoned slot counts as not filled.
    return device.with([](DeviceSlot& slot) { return slot.has_value(); }).value_or(false);
  }

  void poison_device_slot() { qs::testing::poison(device); }

  std::vector<std::pair<int, int>> progress() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& p : sink.payloads("hid-progress")) out.emplace_back(p["done"].get<int>(), p["total"].get<int>());
    return out;
  }
};

// The reports of a complete write: progress_of(3) gives 1/3, 2/3, 3/3.
inline std::vector<std::pair<int, int>> progress_of(int total) {
  std::vector<std::pair<int, int>> out;
  for (int done = 1; done <= total; ++done) out.emplace_back(done, total);
  return out;
}

}  // namespace qs::mouse::testing
