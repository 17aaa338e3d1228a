/*
 * Checks the frames Transport sends, the waits between them and the errors it returns, against an
 * emulated dongle with faults switched on. The tests climb from single frames through the status
 * exchange and the acknowledgement wait to whole records read and written in blocks. The recorded
 * waits serve as a trace of the control flow: their number and lengths show which retries and
 * polls took place. Expected traces are put together from the three patterns below.
 */
#include <array>

#include "mouse/operations.h"
#include "mouse/tests/mouse_fixture.h"
#include "sim/factory.h"

namespace qs::mouse::testing {
namespace {

// An acknowledgement on the first poll: 20 ms after the frame, 100 ms before the poll, 90 ms
// between the poll's fetch frame and its reply.
const Sleeps kAckAtOnce{20, 100, 90};
// One poll whose fetch frame went out, whatever the reply said.
const Sleeps kPoll{100, 90};
// One poll whose fetch frame failed all five attempts: each is followed by an 80 ms pause, and the
// 90 ms wait for a reply is never reached.
const Sleeps kFailedPoll{100, 80, 80, 80, 80, 80};

struct TransportTest : MouseTest {
  OpenMouse mouse;
  void SetUp() override {
    MouseTest::SetUp();
    sim::plug(sim::Link::dongle);
    mouse = open();
  }
  // The longest deadline of any operation: these cases never reach it.
  Transport wire() { return Transport(mouse, sleeper, write_budget(kMacroStructSize)); }
  Frame profile_frame() {
    const std::array<std::uint8_t, 2> payload{2, 4};
    return make_frame(mouse.target, cmd::set_profile, Phase::send, payload);
  }
};

TEST_F(TransportTest, FrameCarriesReportTargetCommandPhaseLengthAndPayload) {
  const std::array<std::uint8_t, 3> payload{7, 1, 15};
  const Frame f = make_frame(0x01, cmd::macro_struct, Phase::send, payload);
  Frame expected{};
  expected[0] = 0x06;
  expected[1] = 0x01;
  expected[2] = 0x48;
  expected[3] = 0x06;
  expected[4] = 3;
  expected[5] = 7;
  expected[6] = 1;
  expected[7] = 15;
  // Comparing whole frames also checks that the bytes after the payload are zero.
  EXPECT_EQ(f, expected);
  // Blocks hold 25 bytes: 125 fills five exactly, while 1043 fills 41 and leaves 18 bytes for a
  // 42nd.
  EXPECT_EQ(block_count(125), 5u);
  EXPECT_EQ(block_count(1043), 42u);
}

TEST_F(TransportTest, SetFeatureRetriesFiveTimesWithItsPause) {
  struct Case {
    int failures;
    std::uint32_t pause;
    bool sent;
  };
  // Four failures still leave the fifth attempt to succeed; five use them all up.
  for (const Case c : {Case{0, 80, true}, Case{4, 80, true}, Case{4, 110, true}, Case{5, 80, false},
                       Case{sim::kAlways, 110, false}}) {
    sim::reset();
    sim::plug(sim::Link::dongle);
    mouse = open();
    sleeper.clear();
    sim::set_faults({.failed_sends = c.failures});
    auto result = wire().set_feature(profile_frame(), c.pause);
    EXPECT_EQ(result.has_value(), c.sent) << c.failures;
    // A permanent fault also stops at five attempts. The pause follows the last failure too, so
    // five failures give five waits.
    const std::size_t failed = c.sent ? static_cast<std::size_t>(c.failures) : 5;
    EXPECT_EQ(sleeper.sleeps(), Sleeps(failed, c.pause)) << c.failures;
    // A failed send does not reach the bus, so only the successful attempt is counted.
    EXPECT_EQ(frames().size(), c.sent ? 1u : 0u);
    if (!c.sent) {
      EXPECT_EQ(result.error(), "set_feature cmd 45: ioctl (SFEATURE): Broken pipe");
    }
  }
}

TEST_F(TransportTest, GetFeatureFailsOnceWithoutRetry) {
  // With a single failure queued, a second attempt would succeed; the error therefore proves there
  // was none.
  sim::set_faults({.failed_gets = 1});
  auto reply = wire().get_feature();
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "get_feature: ioctl (GFEATURE): Broken pipe");
  EXPECT_TRUE(sleeper.sleeps().empty());
}

TEST_F(TransportTest, StatusExchangeSendsTheFetchFrameThenReadsAfter90ms) {
  sim::set_battery(57);
  auto reply = wire().status_exchange();
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ((*reply)[7], 57);
  EXPECT_EQ(frames(), std::vector<sim::Frame>{make_frame(0x01, cmd::status, Phase::fetch)});
  EXPECT_EQ(sleeper.sleeps(), Sleeps{90});
}

TEST_F(TransportTest, WaitAckPollsFiveTimesAtMost) {
  struct Case {
    const char* name;
    sim::Faults faults;
    bool acknowledged;
    Sleeps sleeps;
  };
  // Two refusals followed by an acknowledgement make three polls, 20 + 3 * 190 = 590 ms. The ten
  // failed sends are two polls' worth of five attempts each. A five-byte reply ends just before
  // the status byte, which then reads as zero.
  const Case cases[] = {
      {"at once", {}, true, kAckAtOnce},
      {"after two polls", {.ack_after_polls = 2}, true, join({{20}, repeat(3, kPoll)})},
      {"status 0 five times", {.never_ack = true}, false, join({{20}, repeat(5, kPoll)})},
      {"status 2 five times", {.never_ack = true, .busy_status = 2}, false, join({{20}, repeat(5, kPoll)})},
      {"two polls fail to send, third says 1", {.failed_sends = 10}, true,
       join({{20}, kFailedPoll, kFailedPoll, kPoll})},
      {"every get fails", {.failed_gets = sim::kAlways}, false, join({{20}, repeat(5, kPoll)})},
      {"short reply without the status byte", {.short_reply = 5}, false, join({{20}, repeat(5, kPoll)})},
  };
  for (const auto& c : cases) {
    // Sent before the faults are set, so that they hit only the polls, and cleared from the record
    // so that only wait_ack's own waits are compared.
    ASSERT_TRUE(wire().set_feature(profile_frame(), kPause));
    sleeper.clear();
    sim::set_faults(c.faults);
    auto result = wire().wait_ack();
    EXPECT_EQ(result.has_value(), c.acknowledged) << c.name;
    if (!c.acknowledged) {
      EXPECT_EQ(result.error(), "no ACK from the mouse") << c.name;
    }
    EXPECT_EQ(sleeper.sleeps(), c.sleeps) << c.name;
    // Without this, a lasting fault would also affect the frame sent at the start of the next
    // case.
    sim::set_faults({});
  }
}

TEST_F(TransportTest, ReadsATableBlockByBlock) {
  const std::array<std::uint8_t, 1> args{3};
  auto table = wire().read_blocks(cmd::button_table, args, 125);
  ASSERT_TRUE(table) << table.error();
  EXPECT_EQ(*table, sim::factory_memory().tables[3]);
  // Five blocks with two waits each, one after the request and one after the fetch frame.
  EXPECT_EQ(sleeper.sleeps(), Sleeps(10, 90));
  std::vector<sim::Frame> expected;
  // The request carries the block number followed by the caller's arguments, here profile 3; the
  // fetch frame has no payload.
  for (std::uint8_t block = 0; block < 5; ++block) {
    const std::array<std::uint8_t, 2> request{block, 3};
    expected.push_back(make_frame(0x01, cmd::button_table, Phase::send, request));
    expected.push_back(make_frame(0x01, cmd::button_table, Phase::fetch));
  }
  EXPECT_EQ(frames(), expected);
}

TEST_F(TransportTest, ReadsAMacroStructDroppingTheLastBlocksPadding) {
  const std::array<std::uint8_t, 2> args{0, 16};
  auto macro = wire().read_blocks(cmd::macro_struct, args, 1043);
  ASSERT_TRUE(macro) << macro.error();
  EXPECT_EQ(*macro, (sim::factory_memory().slots.at({0, 16})));
  // 42 blocks with two waits each. They bring in 1050 bytes, of which the last 7 are dropped.
  EXPECT_EQ(sleeper.sleeps().size(), 84u);
}

TEST_F(TransportTest, ReadAsksAgainOnlyAfterAWrongEcho) {
  struct Case {
    sim::Faults faults;
    std::string error;  // empty: the read succeeds
    std::size_t requests_of_block0;
  };
  // A wrong echo costs one of three attempts, so two are survived and the third is fatal. A failed
  // get ends the read after one request. Five failed sends use up set_feature's own attempts, so
  // not even the first request reaches the bus.
  const Case cases[] = {
      {{.wrong_echoes = 1}, "", 2},
      {{.wrong_echoes = 2}, "", 3},
      {{.wrong_echoes = 3}, "read cmd 47 block 0: unexpected reply", 3},
      {{.failed_gets = 1}, "get_feature: ioctl (GFEATURE): Broken pipe", 1},
      {{.failed_sends = 5}, "set_feature cmd 47: ioctl (SFEATURE): Broken pipe", 0},
  };
  const std::array<std::uint8_t, 1> args{0};
  const std::array<std::uint8_t, 2> request{0, 0};
  for (const auto& c : cases) {
    sim::reset();
    sim::plug(sim::Link::dongle);
    mouse = open();
    sim::set_faults(c.faults);
    auto table = wire().read_blocks(cmd::button_table, args, 125);
    if (c.error.empty()) {
      ASSERT_TRUE(table) << table.error();
      EXPECT_EQ(*table, sim::factory_memory().tables[0]);
    } else {
      ASSERT_FALSE(table);
      EXPECT_EQ(table.error(), c.error);
    }
    EXPECT_EQ(count_frames(make_frame(0x01, cmd::button_table, Phase::send, request)), c.requests_of_block0)
        << c.error;
  }
}

TEST_F(TransportTest, WritesATableWithTwoAcknowledgementsPerBlock) {
  sim::Bytes table = sim::factory_memory().tables[1];
  table[10] = 0x55;
  std::vector<std::pair<std::size_t, std::size_t>> progress;
  const std::array<std::uint8_t, 1> args{1};
  auto written = wire().write_blocks(cmd::button_table, args, table, kPause,
                                     [&](std::size_t done, std::size_t total) { progress.emplace_back(done, total); });
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(sim::memory().tables[1], table);
  EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
  // Header and data frame of each of the five blocks are acknowledged separately, at the first
  // poll: ten times 210 ms.
  EXPECT_EQ(sleeper.sleeps(), repeat(10, kAckAtOnce));
}

TEST_F(TransportTest, ABlockNeverAcknowledgedIsTriedThreeTimesThenReported) {
  sim::set_faults({.unacked_data_block = 3});
  const sim::Bytes before = sim::memory().tables[0];
  sim::Bytes table = before;
  table[100] ^= 0xFF;
  std::vector<std::size_t> done;
  const std::array<std::uint8_t, 1> args{0};
  auto written = wire().write_blocks(cmd::button_table, args, table, kPause,
                                     [&](std::size_t d, std::size_t) { done.push_back(d); });
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "write cmd 47 block 3/5: no ACK from the mouse");
  // Blocks count from zero, so block 3 is the fourth; progress stops after the three before it.
  EXPECT_EQ(done, (std::vector<std::size_t>{1, 2, 3}));
  const std::array<std::uint8_t, 2> header3{3, 0};
  // Each attempt sends the header again, not just the data frame that went unanswered.
  EXPECT_EQ(count_frames(make_frame(0x01, cmd::button_table, Phase::send, header3)), 3u);
  EXPECT_EQ(sim::memory().tables[0], before) << "an unfinished write is not committed";
  // Each failed attempt: an acknowledged header, an unacknowledged data frame, the pause.
  const Sleeps failed_attempt = join({kAckAtOnce, {20}, repeat(5, kPoll), {80}});
  // The first six acknowledgements are header and data of blocks 0 to 2. The third failed attempt
  // is followed by its pause as well.
  EXPECT_EQ(sleeper.sleeps(), join({repeat(6, kAckAtOnce), repeat(3, failed_attempt)}));
}

TEST_F(TransportTest, MacroWriteEndsWithAnEighteenByteBlock) {
  sim::Bytes macro = sim::factory_memory().slots.at({0, 15});
  macro[4] = 20;
  // The last 18 bytes become 1 to 18, since 1025 is 4 * 256 + 1. None is zero, so they cannot be
  // mistaken for padding.
  for (std::size_t i = 1025; i < 1043; ++i) macro[i] = static_cast<std::uint8_t>(i);
  const std::array<std::uint8_t, 2> args{0, 20};
  auto written = wire().write_blocks(cmd::macro_struct, args, macro, kMacroWritePause, {});
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(sim::memory().slots.at({0, 20}), macro);
  const auto sent = frames();
  // Searches from the end because the status polls for the acknowledgement follow the last data
  // frame.
  const auto last_data = std::find_if(sent.rbegin(), sent.rend(), [](const sim::Frame& f) { return f[2] == 0x48; });
  ASSERT_NE(last_data, sent.rend());
  const sim::Frame& f = *last_data;
  EXPECT_EQ(f[4], 18);
  // The payload starts at byte 5, so 18 bytes end just before byte 23.
  EXPECT_TRUE(std::equal(f.begin() + 5, f.begin() + 23, macro.begin() + 1025));
  EXPECT_TRUE(std::all_of(f.begin() + 23, f.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(sleeper.sleeps(), repeat(84, kAckAtOnce));
}

}  // namespace
}  // namespace qs::mouse::testing
