/*
 * Puts emulated devices on a bus, calls open_mouse and compares the device it opened, or the error
 * text it returned, with what the bus held. Two tables drive most of it: one for which candidate
 * wins when several are present, one for the message when none is opened. The last two tests
 * change the bus over time, plugging a mouse in after a failed search and pulling one out while it
 * is open.
 */
#include "mouse/tests/mouse_fixture.h"

namespace qs::mouse::testing {
namespace {

using sim::DeviceSpec;
using sim::Link;

struct DiscoveryTest : MouseTest {};

TEST_F(DiscoveryTest, ChoosesTheFirstWiredInterfaceElseTheFirstDongle) {
  const DeviceSpec wired = sim::mouse(Link::wired);
  const DeviceSpec dongle = sim::mouse(Link::dongle);
  const DeviceSpec old_wired{0x10F5, 0x5015};
  const DeviceSpec old_dongle{0x10F5, 0x5017};
  struct Case {
    const char* name;
    std::vector<DeviceSpec> bus;
    int chosen;  // index into bus
    LinkKind link;
    std::uint8_t target;
  };
  const Case cases[] = {
      {"wired alone", {wired}, 0, LinkKind::wired, 0x00},
      {"dongle alone", {dongle}, 0, LinkKind::dongle, 0x01},
      {"dongle listed before wired", {dongle, wired}, 1, LinkKind::wired, 0x00},
      {"wired listed before dongle", {wired, dongle}, 0, LinkKind::wired, 0x00},
      {"two dongles", {old_dongle, dongle}, 0, LinkKind::dongle, 0x01},
      {"two wired after a dongle", {dongle, old_wired, wired}, 1, LinkKind::wired, 0x00},
      {"older ids", {old_dongle, old_wired}, 1, LinkKind::wired, 0x00},
  };
  // SetUp runs once for the whole test, so each case empties the bus itself.
  for (const auto& c : cases) {
    sim::reset();
    std::vector<int> ids;
    // Plug order is the listing order under test; ids turns an index into bus into the id the
    // emulator gave that device.
    for (const auto& device : c.bus) ids.push_back(sim::plug(device));
    auto mouse = open_mouse();
    ASSERT_TRUE(mouse) << c.name << ": " << mouse.error();
    // Comparing with a one-element list also proves that no other candidate was opened on the way.
    // For a dongle followed by two wired mice, only ids[1] may appear.
    EXPECT_EQ(sim::opened_devices(), std::vector<int>{ids[c.chosen]}) << c.name;
    EXPECT_EQ(mouse->link, c.link) << c.name;
    EXPECT_EQ(mouse->target, c.target) << c.name;
  }
}

TEST_F(DiscoveryTest, ReportsWhyNothingWasOpened) {
  struct Case {
    const char* name;
    std::vector<DeviceSpec> bus;
    sim::Faults faults;
    std::string error;
  };
  const Case cases[] = {
      {"empty bus", {}, {}, "KONE XP Air not found"},
      {"right ids, ordinary collections only", {{0x1E7D, 0x2CB2, false}}, {}, "KONE XP Air not found"},
      {"vendor collection, unlisted product", {{0x1E7D, 0x2CB3}}, {}, "KONE XP Air not found"},
      {"library cannot enumerate", {sim::mouse(Link::wired)}, {.enumerate_fails = true},
       "hidapi: Couldn't create udev context"},
      {"chosen interface cannot be opened",
       {{0x1E7D, 0x2CB2, true, true}, sim::mouse(Link::dongle)},
       {},
       "open: Failed to open a device with path '/dev/hidraw2': Permission denied"},
  };
  for (const auto& c : cases) {
    sim::reset();
    for (const auto& device : c.bus) sim::plug(device);
    // Faults are set after the reset and the plugging, so they are in force when open_mouse runs.
    sim::set_faults(c.faults);
    auto mouse = open_mouse();
    ASSERT_FALSE(mouse) << c.name;
    EXPECT_EQ(mouse.error(), c.error) << c.name;
    EXPECT_TRUE(sim::opened_devices().empty()) << c.name << ": no other candidate is tried";
  }
}

TEST_F(DiscoveryTest, FindsAMousePluggedInAfterAFailedSearch) {
  ASSERT_EQ(open_mouse().error(), "KONE XP Air not found");
  sim::plug(Link::dongle);
  auto mouse = open_mouse();
  ASSERT_TRUE(mouse) << mouse.error();
  EXPECT_EQ(mouse->link, LinkKind::dongle);
}

TEST_F(DiscoveryTest, AnUnpluggedMouseFailsItsNextExchange) {
  const int id = sim::plug(Link::wired);
  OpenMouse mouse = open();
  sim::unplug(id);
  Transport wire(mouse, sleeper, kExchangeBudget);
  auto reply = wire.status_exchange();
  ASSERT_FALSE(reply);
  // The status frame fails in set_feature, before any reply is read. The text is that of the last
  // of five attempts, so the budget must outlast their pauses. The command is printed as two hex
  // digits without a prefix.
  EXPECT_EQ(reply.error(), "set_feature cmd 44: ioctl (SFEATURE): No such device");
  EXPECT_EQ(open_mouse().error(), "KONE XP Air not found");
}

}  // namespace
}  // namespace qs::mouse::testing
