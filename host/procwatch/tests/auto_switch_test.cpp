/*
 * Drives whole cycles of the automatic switch over a fixture process tree, recording the profile
 * indexes it switches to and the events it emits. A test changes the configuration or the
 * processes, runs a cycle and compares that cycle's events, while the switched indexes add up over
 * the test. Together the tests fix when a decision is acted on again, when it is not, and what
 * happens to kept descriptors.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/tests/poison.h"
#include "ipc/tests/recording_sink.h"
#include "platform/linux/process_list.h"
#include "platform/linux/tests/proc_fixture.h"
#include "procwatch/auto_switch.h"

namespace qs::procwatch {
namespace {

using nlohmann::json;
using platform::testing::ProcFixture;

json event(const char* profile, json exe) {
  return {{"exe", std::move(exe)}, {"profileId", profile}};
}

// The order of the members matters: `processes` reads the root of `proc`, and `watch` holds
// references to `shared`, `sink` and `processes`, so those must be built before it and destroyed
// after it.
struct AutoSwitchTest : ::testing::Test {
  ProcFixture proc;
  Shared shared;
  ipc::testing::RecordingSink sink;
  std::vector<int> switched;
  ProcessWatch processes{std::make_unique<platform::ProcessSnapshot>(proc.root())};
  AutoSwitch watch{shared, sink, [this](std::uint8_t index) { switched.push_back(index); }, processes};

  // Replaces the whole configuration, so nothing from an earlier call remains. `profiles` is JSON
  // so that a test can pass something that is no array.
  void configure(bool enabled, json profiles, json default_id = "p1") {
    (void)shared.config.with([&](json& config) {
      config = {{"autoSwitch", {{"enabled", enabled}, {"defaultProfileId", default_id}}},
                {"profiles", std::move(profiles)}};
    });
  }

  // The payloads emitted since the last call.
  std::vector<json> cycle() {
    sink.clear();
    watch.cycle();
    std::vector<json> payloads;
    for (auto& [name, payload] : sink.events()) {
      EXPECT_EQ(name, "auto-switch");
      payloads.push_back(payload);
    }
    return payloads;
  }
};

const json kProfiles = json::array({
    {{"id", "p1"}, {"slot", 1}, {"apps", json::array()}},
    {{"id", "p2"}, {"slot", 2}, {"apps", {"a.exe"}}},
    {{"id", "p3"}, {"slot", 3}, {"apps", {"b.exe"}}},
});

TEST_F(AutoSwitchTest, FollowsProgramsStartingAndEnding) {
  configure(true, kProfiles);
  proc.add_program(100, "/games/a.exe", 100);
  proc.add_program(200, "C:\\games\\B.EXE", 200);

  // Both programs are listed by a profile, and b.exe wins because 200 is later than 100. Its name
  // reaches the event without the folder and in lower case.
  EXPECT_EQ(cycle(), std::vector<json>{event("p3", "b.exe")});
  EXPECT_EQ(cycle(), std::vector<json>{});  // acted on once
  proc.remove(200);
  EXPECT_EQ(cycle(), std::vector<json>{event("p2", "a.exe")});
  proc.remove(100);
  EXPECT_EQ(cycle(), std::vector<json>{event("p1", nullptr)});
  EXPECT_EQ(cycle(), std::vector<json>{});
  // The indexes are the slots less one: p3, p2 and p1 in slots 3, 2 and 1 give 2, 1 and 0.
  EXPECT_EQ(switched, (std::vector<int>{2, 1, 0}));
}

TEST_F(AutoSwitchTest, KeepsDescriptorsOpenOnlyWhileOn) {
  for (int pid = 1; pid <= 20; ++pid) proc.add_program(pid, "/bin/p" + std::to_string(pid), pid);
  const std::size_t before = platform::testing::open_descriptors();
  configure(true, kProfiles);
  cycle();
  // One descriptor is kept for each of the 20 programs, whether or not a profile lists it.
  EXPECT_EQ(platform::testing::open_descriptors(), before + 20);
  configure(false, kProfiles);
  cycle();
  // The cycle with the switch off returns before listing anything, so it is the call to
  // keep_handles that closes them.
  EXPECT_EQ(platform::testing::open_descriptors(), before);
}

TEST_F(AutoSwitchTest, DefaultNamingNoProfileDoesNothing) {
  configure(true, kProfiles, "gone");
  EXPECT_EQ(cycle(), std::vector<json>{});
  EXPECT_TRUE(switched.empty());
}

TEST_F(AutoSwitchTest, OffAndOnAgainActsAgainOnTheSameDecision) {
  configure(true, kProfiles);
  proc.add_program(100, "a.exe", 100);
  EXPECT_EQ(cycle().size(), 1u);
  configure(false, kProfiles);
  EXPECT_EQ(cycle(), std::vector<json>{});
  configure(true, kProfiles);
  EXPECT_EQ(cycle(), std::vector<json>{event("p2", "a.exe")});
  EXPECT_EQ(switched, (std::vector<int>{1, 1}));
}

TEST_F(AutoSwitchTest, NoDecisionKeepsTheLastKey) {
  configure(true, kProfiles);
  EXPECT_EQ(cycle().size(), 1u);  // the default
  // A text in place of the array reads as no profiles, so the switch stays on but there is no
  // decision. Unlike turning it off, this does not clear the last key.
  configure(true, "not profiles");
  EXPECT_EQ(cycle(), std::vector<json>{});
  configure(true, kProfiles);
  EXPECT_EQ(cycle(), std::vector<json>{});  // same decision as before the gap
}

// As the UI layer places them: p5 keeps slot 1, p1 and p0 take slots 2 and 3.
TEST_F(AutoSwitchTest, MissingOrInvalidSlotsSwitchToTheFirstFreeSlots) {
  // The first cycle takes the default p1 in slot 2, index 1. Then z brings p0 in slot 3, index 2,
  // and the later y brings p5 in slot 1, index 0.
  configure(true, json::array({{{"id", "p1"}},
                               {{"id", "p0"}, {"slot", 0}, {"apps", {"z"}}},
                               {{"id", "p5"}, {"slot", 1}, {"apps", {"y"}}}}));
  cycle();
  proc.add_program(5, "z", 5);
  cycle();
  proc.add_program(6, "y", 6);
  cycle();
  EXPECT_EQ(switched, (std::vector<int>{1, 2, 0}));
}

TEST_F(AutoSwitchTest, PoisonedConfigurationSkipsTheCycle) {
  configure(true, kProfiles);
  // After this no copy of the configuration can be had, so the cycle ends before it lists any
  // process.
  qs::testing::poison(shared.config);
  EXPECT_EQ(cycle(), std::vector<json>{});
}

TEST_F(AutoSwitchTest, NullConfigurationTurnsTheSwitchOff) {
  // Nothing was configured, so the stored value is still null, which reads as the switch being
  // off.
  EXPECT_EQ(cycle(), std::vector<json>{});
  EXPECT_TRUE(switched.empty());
}

// Stops the endless loop after a few sleeps.
struct CountingSleeper : Sleeper {
  std::vector<std::uint32_t> sleeps;
  void sleep_ms(std::uint32_t ms) override {
    sleeps.push_back(ms);
    // Thrown from the sleep, which run calls outside its try block, so the exception leaves the
    // loop. Thrown from within a cycle it would be caught and the loop would go on. Stopping at
    // the third sleep leaves two finished cycles.
    if (sleeps.size() == 3) throw std::logic_error("stop");
  }
  std::uint64_t now_ms() override { return 0; }
};

TEST_F(AutoSwitchTest, RunSleepsTwoSecondsBeforeEveryCycle) {
  configure(true, kProfiles);
  CountingSleeper sleeper;
  EXPECT_THROW(watch.run(sleeper), std::logic_error);
  EXPECT_EQ(sleeper.sleeps, (std::vector<std::uint32_t>{2000, 2000, 2000}));
  // No program is running, so the decision is the default p1 in slot 1, index 0.
  EXPECT_EQ(switched, (std::vector<int>{0}));  // two cycles, one decision
}

}  // namespace
}  // namespace qs::procwatch
