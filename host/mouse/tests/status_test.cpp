/*
 * Runs the status poller against the emulated mouse and watches its three outputs: the shared
 * status cache, the device-status events and the tray refresh. A completed cycle updates all of
 * them, even when there is no mouse. A cycle that cannot have the device slot returns false and
 * leaves all three alone. The last test drives the polling loop itself and stops it from inside a
 * wait.
 */
#include <stop_token>
#include <thread>

#include "mouse/status_poller.h"
#include "mouse/tests/app_fixture.h"
#include "sim/factory.h"

namespace qs::mouse::testing {
namespace {

using sim::Link;

struct PollerTest : AppTest {
  int tray_refreshes = 0;
  void SetUp() override {
    AppTest::SetUp();
    app.set_tray_refresh([this] { ++tray_refreshes; });
  }
  StatusCache cache() { return app.shared().status.copy().value(); }
};

TEST_F(PollerTest, RecordsEachOutcomeThenEmitsAndRefreshesTheTray) {
  EXPECT_TRUE(poll_status_once(app, device));
  const int dongle = sim::plug(Link::dongle);
  sim::set_battery(57);
  EXPECT_TRUE(poll_status_once(app, device));
  EXPECT_EQ(cache().link, StatusLink::dongle);
  EXPECT_EQ(cache().battery, 57);

  // Unplugged between two cycles.
  sim::unplug(dongle);
  EXPECT_TRUE(poll_status_once(app, device));
  EXPECT_EQ(cache().link, StatusLink::none);
  EXPECT_EQ(cache().battery, 57) << "the battery byte is left as it was";
  // The failed cycle also empties the device slot, so the next one has to discover the mouse
  // again.
  EXPECT_FALSE(slot_filled());

  sim::plug(Link::wired);
  sim::set_battery(80);
  // The poll takes the battery from the status reply without asking for an acknowledgement, so
  // this fault does not stop it from reporting 80.
  sim::set_faults({.never_ack = true});
  EXPECT_TRUE(poll_status_once(app, device));
  EXPECT_EQ(cache().link, StatusLink::wired);

  EXPECT_EQ(sink.payloads("device-status"),
            (std::vector<json>{{{"connected", false}},
                               {{"connected", true}, {"battery", 57}, {"via", "dongle"}},
                               {{"connected", false}},
                               {{"connected", true}, {"battery", 80}, {"via", "wired"}}}));
  EXPECT_EQ(tray_refreshes, 4);
}

TEST_F(PollerTest, SkipsACycleWhileAWriteHoldsTheMouse) {
  sim::plug(Link::wired);
  allow_writes();
  // Stays empty if the hook never ran, which a plain bool could not tell apart from a skipped
  // cycle.
  std::optional<bool> ran_during_write;
  sleeper.on_sleep = [&](std::size_t count) {
    if (count != 1) return;
    // The join keeps the write inside its first wait until the cycle has returned. A cycle that
    // waited for the write instead of skipping would hang here.
    std::thread poller([&] { ran_during_write = poll_status_once(app, device); });
    poller.join();
  };
  ASSERT_TRUE(call("write_button_table", {{"profile", 0}, {"bytes", sim::factory_memory().tables[0]}}));
  sleeper.on_sleep = nullptr;
  ASSERT_TRUE(ran_during_write);
  EXPECT_FALSE(*ran_during_write);
  EXPECT_TRUE(sink.payloads("device-status").empty());
  EXPECT_EQ(tray_refreshes, 0);
  EXPECT_EQ(cache().link, StatusLink::none);

  EXPECT_TRUE(poll_status_once(app, device)) << "the next cycle runs once the write has ended";
  EXPECT_EQ(sink.payloads("device-status").size(), 1u);
}

TEST_F(PollerTest, SkipsACycleOnAPoisonedSlot) {
  sim::plug(Link::wired);
  poison_device_slot();
  EXPECT_FALSE(poll_status_once(app, device));
  EXPECT_TRUE(sink.events().empty());
  EXPECT_EQ(tray_refreshes, 0);
  EXPECT_TRUE(frames().empty());
}

TEST_F(PollerTest, FirstCycleAfterFourSecondsThenEveryThirty) {
  std::stop_source stop;
  sleeper.on_sleep = [&](std::size_t count) {
    // The loop waits before each cycle, so a stop during the fourth wait leaves exactly three
    // cycles: after 4000 ms, then after two waits of 30000 ms.
    if (count == 4) stop.request_stop();
  };
  run_status_poller(app, device, stop.get_token());
  // No mouse: each cycle tries a discovery and says not connected.
  EXPECT_EQ(sleeper.sleeps(), (Sleeps{4000, 30000, 30000, 30000}));
  EXPECT_EQ(sink.payloads("device-status"), std::vector<json>(3, {{"connected", false}}));
  EXPECT_EQ(tray_refreshes, 3);
}

}  // namespace
}  // namespace qs::mouse::testing
