/*
 * Runs the automatic switch end to end: a fixture process tree gives the decision, and the real
 * switching code carries it to an emulated mouse. The first cycle finds the mouse plugged in, the
 * second finds it gone.
 */
#include <gtest/gtest.h>

#include "ipc/tests/recording_sink.h"
#include "mouse/switch_profile.h"
#include "platform/linux/process_list.h"
#include "platform/linux/tests/proc_fixture.h"
#include "procwatch/auto_switch.h"
#include "sim/emulator.h"

namespace qs::procwatch {
namespace {

using nlohmann::json;

// The automatic switch against the emulated mouse, through the real device slot.
TEST(AutoSwitchMouseTest, SwitchesTheEmulatedMouseAndEmptiesTheSlotOnFailure) {
  // The emulator is reached through free functions rather than an object of this test, so it is
  // cleared before use.
  sim::reset();
  const int dongle = sim::plug(sim::Link::dongle);
  platform::testing::ProcFixture proc;
  Shared shared;
  GuardedDevice device;
  RecordingSleeper sleeper;
  ipc::testing::RecordingSink sink;
  ProcessWatch processes(std::make_unique<platform::ProcessSnapshot>(proc.root()));
  // The result is dropped, so a switch that fails does not hold back the event.
  AutoSwitch watch(shared, sink,
                   [&](std::uint8_t index) { (void)mouse::switch_profile(device, sleeper, index); },
                   processes);
  (void)shared.config.with([](json& c) {
    c = json::parse(R"({"autoSwitch": {"enabled": true, "defaultProfileId": "p1"}, "profiles": [
      {"id": "p3", "slot": 3, "apps": ["game.exe"]}, {"id": "p1", "slot": 1}]})");
  });
  auto mouse_open = [&] {
    return device.with([](DeviceSlot& slot) { return slot.has_value(); }).value_or(false);
  };

  proc.add_program(42, "C:\\Games\\Game.EXE", 10);
  watch.cycle();
  // Slots count from 1 and the mouse's profiles from 0, so p3 in slot 3 is profile 2.
  EXPECT_EQ(sim::memory().active, 2);
  EXPECT_TRUE(mouse_open());

  proc.remove(42);
  sim::unplug(dongle);
  watch.cycle();  // the default, with the mouse gone: still announced
  // Still p3's profile: the switch to p1, which would have made it 0, could not reach the
  // unplugged mouse.
  EXPECT_EQ(sim::memory().active, 2);
  EXPECT_FALSE(mouse_open());
  EXPECT_EQ(sink.payloads("auto-switch"), (std::vector<json>{{{"profileId", "p3"}, {"exe", "game.exe"}},
                                              {{"profileId", "p1"}, {"exe", nullptr}}}));
}

}  // namespace
}  // namespace qs::procwatch
