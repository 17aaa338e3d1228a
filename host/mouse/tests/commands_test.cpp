/*
 * Drives the mouse commands by name through the registry against a simulated mouse, then checks
 * replies, frames sent, simulated memory, progress events and whether the device slot is still
 * filled. A test goes through call(), which runs the queued work before it returns; where the
 * moment between queueing and running matters, it dispatches by hand and drains the executor
 * itself. Tests that plug a mouse in for each case call restart_bus() first, so that no device or
 * fault is left from the previous one. The last test uses real threads in place of the fake
 * executor.
 */
#include <atomic>
#include <functional>
#include <thread>

#include "mouse/operations.h"
#include "mouse/tests/app_fixture.h"
#include "sim/factory.h"

namespace qs::mouse::testing {
namespace {

using sim::Link;

json table_for(std::uint8_t profile) { return json(sim::factory_memory().tables[profile]); }

// Takes the factory macro of profile 0, key 15 and readdresses it through bytes 3 and 4, the two
// that write_macro_slot compares with its arguments. With key 30 the record still agrees with its
// address, so only the slot limit can refuse it.
json macro_for(std::uint8_t profile, std::uint8_t key) {
  sim::Bytes macro = sim::factory_memory().slots.at({0, 15});
  macro[3] = profile;
  macro[4] = key;
  return json(macro);
}

struct CommandsTest : AppTest {};

TEST_F(CommandsTest, ReadsTablesAndMacroSlotsKeepingTheMouseOpen) {
  sim::plug(Link::wired);
  auto table = call("read_button_table", {{"profile", 2}});
  // The message is evaluated only when the check fails, so error() is never called on a reply that
  // holds a value.
  ASSERT_TRUE(table) << table.error();
  EXPECT_EQ(*table, table_for(2));
  auto macro = call("read_macro_slot", {{"profile", 0}, {"key", 16}});
  ASSERT_TRUE(macro) << macro.error();
  EXPECT_EQ(*macro, json(sim::factory_memory().slots.at({0, 16})));
  // This slot is empty in the factory memory: the command succeeds and replies with null, so a
  // caller can tell an empty slot from a failed read.
  auto empty = call("read_macro_slot", {{"profile", 1}, {"key", 3}});
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_TRUE(empty->is_null());
  EXPECT_TRUE(slot_filled());
  EXPECT_EQ(sim::opened_devices().size(), 1u) << "one discovery for all three";
  EXPECT_TRUE(sink.events().empty()) << "reads report no progress";
}

// The tables read are kept for the next page under the link's epoch; a write forgets its
// table until it is read back, and a mouse opened anew gives nothing.
TEST_F(CommandsTest, KeptTablesFollowReadsWritesAndTheLink) {
  const int wired = sim::plug(Link::wired);
  allow_writes();
  auto kept = [&] {
    auto reply = call("kept_tables");
    EXPECT_TRUE(reply) << reply.error();
    return reply ? *reply : json();
  };
  const json none = kept();
  EXPECT_TRUE(none["tables"].is_null());
  json tables = json::array();
  // All five profiles have to be read, since kept() gives no tables while one is unknown.
  for (int profile = 0; profile < 5; ++profile) {
    auto read = call("read_button_table", {{"profile", profile}});
    ASSERT_TRUE(read) << read.error();
    tables.push_back(*read);
  }
  const json all = kept();
  EXPECT_EQ(all["tables"], tables);
  EXPECT_EQ(kept(), all) << "asked again, nothing changed";
  const std::size_t frames_before = sim::sent_frames().size();
  (void)kept();
  EXPECT_EQ(sim::sent_frames().size(), frames_before) << "nothing is read from the mouse";

  auto table = sim::factory_memory().tables[1];
  // Byte 20 is not one of the header bytes the write checks (0 and 2), so the table is accepted.
  // The new value tells the table read back later from the one kept before.
  table[20] = 0x99;
  ASSERT_TRUE(call("write_button_table", {{"profile", 1}, {"bytes", table}}));
  // Only profile 1 was forgotten, yet that one gap withholds all five.
  EXPECT_TRUE(kept()["tables"].is_null());
  ASSERT_TRUE(call("read_button_table", {{"profile", 1}}));
  tables[1] = table;
  EXPECT_EQ(kept()["tables"], tables);
  // A write of our own is not a change from outside, so the epoch stays and the other four tables
  // remain valid.
  EXPECT_EQ(kept()["epoch"], all["epoch"]);

  // Unplugged and plugged back: the status probe sees it go, the next one opens it anew.
  sim::unplug(wired);
  sim::plug(Link::wired);
  ASSERT_TRUE(call("device_status"));
  ASSERT_TRUE(call("device_status"));
  const json after = kept();
  EXPECT_TRUE(after["tables"].is_null());
  // Only growth is checked, because losing the link and opening the mouse anew can each raise the
  // number.
  EXPECT_GT(after["epoch"].get<int>(), all["epoch"].get<int>());
}

TEST_F(CommandsTest, WritesReportEachAcknowledgedBlock) {
  sim::plug(Link::dongle);
  allow_writes();
  auto table = sim::factory_memory().tables[4];
  table[50] = 0x42;
  auto wrote_table = call("write_button_table", {{"profile", 4}, {"bytes", table}});
  ASSERT_TRUE(wrote_table) << wrote_table.error();
  EXPECT_TRUE(wrote_table->is_null());
  EXPECT_EQ(sim::memory().tables[4], table);
  // 125 bytes take 5 blocks and the macro's 1043 take 42. Both counts fit 25 bytes a block: 41
  // full blocks carry 1025 bytes and the last one 18.
  EXPECT_EQ(progress(), progress_of(5));

  // Key 29 is the highest slot a write accepts.
  auto wrote_macro = call("write_macro_slot", {{"profile", 2}, {"key", 29}, {"bytes", macro_for(2, 29)}});
  ASSERT_TRUE(wrote_macro) << wrote_macro.error();
  EXPECT_EQ(json(sim::memory().slots.at({2, 29})), macro_for(2, 29));
  // The sink still holds the reports of the table write, so the macro's 42 are expected after
  // those 5.
  auto expected = progress_of(5);
  for (auto p : progress_of(42)) expected.push_back(p);
  EXPECT_EQ(progress(), expected);
}

TEST_F(CommandsTest, RecordsAreWrittenUncheckedBeyondTheirHeader) {
  sim::plug(Link::wired);
  allow_writes();
  auto table = sim::factory_memory().tables[0];
  table[1] = 0x7C;
  // Bytes 1 and 123 are outside the header check, so the record must arrive as given. XOR with
  // 0xFF changes the byte whatever it held before.
  table[123] ^= 0xFF;
  ASSERT_TRUE(call("write_button_table", {{"profile", 0}, {"bytes", table}}));
  EXPECT_EQ(sim::memory().tables[0], table);
}

TEST_F(CommandsTest, SetsTheActiveProfile) {
  sim::plug(Link::dongle);
  auto reply = call("set_active_profile", {{"profile", 3}});
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_TRUE(reply->is_null());
  EXPECT_EQ(sim::memory().active, 3);
  // The payload is the profile followed by the mode byte. The frame's target is 0x01 because the
  // mouse is on its dongle, and being the first frame on the bus it shows that nothing was sent
  // ahead of it.
  const std::array<std::uint8_t, 2> payload{3, 4};
  EXPECT_EQ(frames().front(), make_frame(0x01, cmd::set_profile, Phase::send, payload));
  EXPECT_TRUE(sink.events().empty());
}

TEST_F(CommandsTest, RefusalsCloseTheMouseAndTheNextCommandFindsItAgain) {
  auto table = sim::factory_memory().tables[2];
  // Each variant below breaks a single rule and keeps the others, so its refusal has one possible
  // cause: a table of 124 bytes, a table with the macro kind 8 in byte 0, a macro whose byte 3
  // names another profile, a macro one byte short.
  auto short_table = table;
  short_table.resize(short_table.size() - 1);
  auto wrong_kind = table;
  wrong_kind[0] = 8;
  auto macro_wrong_profile = macro_for(1, 5);
  macro_wrong_profile[3] = 2;
  auto macro_short = macro_for(1, 5);
  macro_short.erase(macro_short.size() - 1);
  struct Case {
    const char* command;
    json args;
    std::string error;
  };
  const std::string not_table = "refused: not a button table for this profile";
  const std::string not_macro = "refused: not a macro struct for this slot";
  const Case cases[] = {
      {"write_button_table", {{"profile", 3}, {"bytes", table}}, not_table},
      {"write_button_table", {{"profile", 2}, {"bytes", short_table}}, not_table},
      {"write_button_table", {{"profile", 2}, {"bytes", wrong_kind}}, not_table},
      {"write_macro_slot", {{"profile", 1}, {"key", 30}, {"bytes", macro_for(1, 30)}}, not_macro},
      {"write_macro_slot", {{"profile", 1}, {"key", 5}, {"bytes", macro_wrong_profile}}, not_macro},
      {"write_macro_slot", {{"profile", 1}, {"key", 6}, {"bytes", macro_for(1, 5)}}, not_macro},
      {"write_macro_slot", {{"profile", 1}, {"key", 5}, {"bytes", macro_short}}, not_macro},
      {"set_active_profile", {{"profile", 5}}, "profile out of range"},
  };
  for (const auto& c : cases) {
    restart_bus();
    sim::plug(Link::wired);
    allow_writes();
    // Opens the mouse before the refused command, so that its closing can be observed. The frame
    // count is taken afterwards and leaves this read out.
    ASSERT_TRUE(call("read_button_table", {{"profile", 0}}));
    const auto frames_before = frames().size();
    auto reply = call(c.command, c.args);
    ASSERT_FALSE(reply) << c.command;
    EXPECT_EQ(reply.error(), c.error) << c.command;
    EXPECT_EQ(frames().size(), frames_before) << c.command << " sends nothing";
    EXPECT_FALSE(slot_filled()) << c.command;
    ASSERT_TRUE(call("read_button_table", {{"profile", 0}}));
    // One opening for the read before the refusal and one for the read after it.
    EXPECT_EQ(sim::opened_devices().size(), 2u) << c.command << ": the next command rediscovers";
  }
  EXPECT_TRUE(progress().empty());
}

TEST_F(CommandsTest, WriteSwitchOffRefusesBeforeAnyWorkerEvenWithoutAMouse) {
  // Only the boolean true turns writing on. A null config, a missing key, the string "true", the
  // number 1 and a config that is an array all count as off.
  const json configs[] = {nullptr, json::object(), {{"deviceWrites", false}}, {{"deviceWrites", "true"}},
                          {{"deviceWrites", 1}}, json::array({true})};
  const std::pair<const char*, json> writes[] = {
      {"write_button_table", {{"profile", 0}, {"bytes", table_for(0)}}},
      {"write_macro_slot", {{"profile", 0}, {"key", 15}, {"bytes", macro_for(0, 15)}}},
  };
  for (const auto& config : configs) {
    (void)app.shared().config.with([&](json& c) { c = config; });
    for (const auto& [command, args] : writes) {
      std::optional<ipc::Reply> reply;
      // Dispatched without call(), whose drain would hide whether the reply came during the
      // dispatch itself.
      registry.dispatch(command, args, [&](ipc::Reply r) { reply = std::move(r); });
      ASSERT_TRUE(reply) << command << " answers at once, on the event loop";
      EXPECT_TRUE(executor.workers.empty());
      ASSERT_FALSE(*reply);
      EXPECT_EQ(reply->error(), "device writes are disabled (Options)") << config;
    }
  }
  EXPECT_TRUE(frames().empty());
}

TEST_F(CommandsTest, WriteSwitchOffLeavesAnOpenMouseAlone) {
  sim::plug(Link::wired);
  ASSERT_TRUE(call("read_button_table", {{"profile", 0}}));
  allow_writes(false);
  EXPECT_EQ(call("write_button_table", {{"profile", 0}, {"bytes", table_for(0)}}).error(),
            "device writes are disabled (Options)");
  // The switch is checked before the device slot is touched, so this refusal leaves the mouse
  // open, unlike one for a bad record header.
  EXPECT_TRUE(slot_filled());
}

TEST_F(CommandsTest, WithoutAMouseEveryCommandFailsWithTheDiscoveryError) {
  allow_writes();
  // Three of these would be refused even with a mouse: table 0 sent to profile 3, key 30 and
  // profile 5. Their getting the discovery error shows that the mouse is looked for before the
  // arguments are checked.
  const std::pair<const char*, json> commands[] = {
      {"read_button_table", {{"profile", 0}}},
      {"read_macro_slot", {{"profile", 0}, {"key", 15}}},
      {"write_button_table", {{"profile", 3}, {"bytes", table_for(0)}}},
      {"write_macro_slot", {{"profile", 0}, {"key", 30}, {"bytes", macro_for(0, 30)}}},
      {"set_active_profile", {{"profile", 5}}},
  };
  for (const auto& [command, args] : commands) {
    auto reply = call(command, args);
    ASSERT_FALSE(reply) << command;
    EXPECT_EQ(reply.error(), "KONE XP Air not found") << command;
  }
}

TEST_F(CommandsTest, APoisonedDeviceSlotReadsAsLock) {
  // With a mouse plugged in, the failures below can only come from the poisoned slot.
  sim::plug(Link::wired);
  allow_writes();
  poison_device_slot();
  const std::pair<const char*, json> commands[] = {
      {"read_button_table", {{"profile", 0}}},
      {"read_macro_slot", {{"profile", 0}, {"key", 15}}},
      {"write_button_table", {{"profile", 0}, {"bytes", table_for(0)}}},
      {"write_macro_slot", {{"profile", 0}, {"key", 15}, {"bytes", macro_for(0, 15)}}},
      {"set_active_profile", {{"profile", 1}}},
  };
  for (const auto& [command, args] : commands) {
    auto reply = call(command, args);
    ASSERT_FALSE(reply) << command;
    EXPECT_EQ(reply.error(), "lock") << command;
  }
  // The status command has no error of its own for this: it succeeds and reports the mouse as not
  // connected.
  auto status = call("device_status");
  ASSERT_TRUE(status);
  EXPECT_FALSE((*status)["connected"].get<bool>());
  EXPECT_TRUE(frames().empty());
}

TEST_F(CommandsTest, AFailedWriteStopsReportingAtTheLastAcknowledgedBlock) {
  sim::plug(Link::wired);
  allow_writes();
  sim::set_faults({.unacked_data_block = 3});
  auto reply = call("write_button_table", {{"profile", 1}, {"bytes", table_for(1)}});
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "write cmd 47 block 3/5: no ACK from the mouse");
  EXPECT_EQ(progress(), (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}}));
  // A write that fails midway empties the slot, just as a refused one does.
  EXPECT_FALSE(slot_filled());
}

// A mouse that answers slowly or not at all holds its operation to that operation's
// deadline; a write still waiting its turn when writing is turned off sends nothing.
TEST_F(CommandsTest, FaultyMiceAndLateSwitchesKeepTheMouseSafe) {
  struct Case {
    const char* name;
    const char* command;
    json args;
    sim::Faults faults;
    // Called between the dispatch and the drain, while the command is queued but has not run.
    std::function<void(AppTest&)> while_queued;
    std::optional<std::string> error;  // nothing: the command succeeds
    // In milliseconds; 0 for the writes that must be refused without any exchange.
    std::uint32_t budget;
  };
  // The write passes the check made at dispatch and is refused by the one made when its turn
  // comes.
  const auto turn_writes_off = [](AppTest& t) { t.allow_writes(false); };
  const std::string off = "device writes are disabled (Options)";
  // The status probe has no error even on a stalling link, since it reports a silent mouse as not
  // connected.
  const Case cases[] = {
      {"a stalling link on a read", "read_button_table", {{"profile", 1}},
       {.failed_sends = sim::kAlways, .slow_ms = 5000}, {}, kNoAnswer, read_budget(kButtonTableSize)},
      {"frames taken slowly, never acknowledged", "write_button_table", {{"profile", 1}, {"bytes", table_for(1)}},
       {.slow_ms = 2000, .never_ack = true}, {}, kNoAnswer, write_budget(kButtonTableSize)},
      {"a profile switch slow to be acknowledged", "set_active_profile", {{"profile", 2}},
       {.slow_ms = 1500, .never_ack = true}, {}, kNoAnswer, kExchangeBudget},
      {"a status probe on a stalling link", "device_status", json::object(),
       {.failed_sends = sim::kAlways, .slow_ms = 4000}, {}, std::nullopt, kExchangeBudget},
      {"slow, yet answering in time", "read_macro_slot", {{"profile", 0}, {"key", 15}},
       {.slow_ms = 300}, {}, std::nullopt, read_budget(kMacroStructSize)},
      {"a table write queued as writing is turned off", "write_button_table",
       {{"profile", 1}, {"bytes", table_for(1)}}, {}, turn_writes_off, off, 0},
      {"a macro write queued as writing is turned off", "write_macro_slot",
       {{"profile", 1}, {"key", 4}, {"bytes", macro_for(1, 4)}}, {}, turn_writes_off, off, 0},
  };
  for (const auto& c : cases) {
    restart_bus();
    sim::plug(Link::wired);
    allow_writes();
    // The mouse is opened before the faults are set, so they meet the command under test and not
    // the discovery.
    ASSERT_TRUE(call("read_button_table", {{"profile", 0}})) << c.name;
    sim::set_faults(c.faults);
    const auto frames_before = frames().size();
    // Read after the mouse is open, so discovery does not count against the budget. With slow_ms
    // at 1500, the profile switch may end up to 1700 ms past kExchangeBudget.
    const auto started = sleeper.now_ms();

    std::optional<ipc::Reply> reply;
    registry.dispatch(c.command, c.args, [&](ipc::Reply r) { reply = std::move(r); });
    ASSERT_FALSE(reply) << c.name << ": waits for a worker";
    if (c.while_queued) c.while_queued(*this);
    executor.drain();
    ASSERT_TRUE(reply) << c.name;

    if (c.error) {
      ASSERT_FALSE(*reply) << c.name;
      EXPECT_EQ(reply->error(), *c.error) << c.name;
    } else {
      EXPECT_TRUE(*reply) << c.name << ": " << reply->error();
    }
    // Past its deadline an operation finishes at most the one exchange under way.
    EXPECT_LE(sleeper.now_ms() - started, c.budget + c.faults.slow_ms + 200) << c.name;
    if (c.while_queued) {
      EXPECT_EQ(frames().size(), frames_before) << c.name << " sends nothing";
      EXPECT_EQ(sim::memory(), sim::factory_memory()) << c.name;
      EXPECT_TRUE(slot_filled()) << c.name << " leaves the mouse open";
    } else if (c.error) {
      EXPECT_FALSE(slot_filled()) << c.name << ": the next operation finds the mouse again";
    }
  }
  // Covers all the cases at once, as the sink is not cleared between them: reads report nothing,
  // and no write here had a block acknowledged.
  EXPECT_TRUE(progress().empty());
}

TEST_F(CommandsTest, DeviceStatusNeverFails) {
  struct Case {
    const char* name;
    std::optional<Link> link;
    sim::Faults faults;
    json expected;
  };
  const json absent = {{"connected", false}, {"simulated", false}, {"name", "KONE XP Air"},
                       {"via", nullptr},     {"battery", nullptr}};
  // A mouse that never acknowledges still counts as connected, because the probe takes any reply.
  // A failed exchange and a failed enumeration look the same to the caller as no mouse at all.
  const Case cases[] = {
      {"no mouse", std::nullopt, {}, absent},
      {"dongle", Link::dongle, {},
       {{"connected", true}, {"simulated", false}, {"name", "KONE XP Air"}, {"via", "dongle"}, {"battery", 57}}},
      {"not acknowledging still answers", Link::wired, {.never_ack = true},
       {{"connected", true}, {"simulated", false}, {"name", "KONE XP Air"}, {"via", "wired"}, {"battery", 57}}},
      {"exchange fails", Link::wired, {.failed_gets = 1}, absent},
      {"enumeration fails", Link::wired, {.enumerate_fails = true}, absent},
  };
  for (const auto& c : cases) {
    restart_bus();
    if (c.link) sim::plug(*c.link);
    sim::set_battery(57);
    sim::set_faults(c.faults);
    auto reply = call("device_status");
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(*reply, c.expected) << c.name;
    // A failed exchange empties the slot and a failed discovery leaves it empty, so it is filled
    // exactly when the reply says connected.
    EXPECT_EQ(slot_filled(), c.expected["connected"].get<bool>()) << c.name;
  }
  EXPECT_TRUE(sink.events().empty()) << "the command emits nothing";
}

// Runs each worker on its own thread; replies queue for the test to run.
class ThreadExecutor final : public ipc::Executor {
 public:
  // Destroying a std::thread that is still joinable ends the process, so the workers are joined
  // first.
  ~ThreadExecutor() override { join(); }
  void run_on_worker(std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    threads_.emplace_back([this, work = std::move(work)] {
      // Counted before the work begins, so the test can see that a worker is running while it is
      // still blocked on the device slot.
      ++started;
      work();
    });
  }
  void run_on_event_loop(std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    loop_.push_back(std::move(work));
  }
  void join() {
    // Runs without mutex_: a worker needs that lock to queue its reply, and waiting for it with
    // the lock held would never end. Call it once no further worker will be started.
    for (auto& t : threads_) {
      if (t.joinable()) t.join();
    }
  }
  void run_loop() {
    // Meant for after join(), when no worker adds to the list; the work itself must not queue
    // more, as that could invalidate the loop.
    for (auto& work : loop_) work();
    loop_.clear();
  }
  std::atomic<int> started{0};

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
  std::vector<std::function<void()>> loop_;
};

TEST_F(CommandsTest, ParallelWritesRunOneAfterTheOther) {
  sim::plug(Link::dongle);
  ThreadExecutor threads;
  // The fixture's own context and registry are bound to its fake executor, so this test builds a
  // second set around the threads.
  AppContext parallel(threads, sleeper);
  GuardedDevice parallel_device;
  MouseKnowledge parallel_knowledge;
  parallel.attach_events(&sink);
  ipc::Registry parallel_registry(threads);
  register_mouse_commands(parallel_registry, parallel, parallel_device, parallel_knowledge);
  (void)parallel.shared().config.with([](json& c) { c = {{"deviceWrites", true}}; });

  auto table = sim::factory_memory().tables[1];
  table[20] = 0x99;
  std::vector<ipc::Reply> replies;
  // Both are asked for while the slot is taken: one worker waits for it, the other
  // write waits behind that worker.
  (void)parallel_device.with([&](DeviceSlot&) {
    // Both dispatches happen while this callback holds the slot, so the first write cannot reach
    // the mouse before the second is queued.
    parallel_registry.dispatch("write_button_table", {{"profile", 1}, {"bytes", table}},
                               [&](ipc::Reply r) { replies.push_back(std::move(r)); });
    parallel_registry.dispatch("write_macro_slot", {{"profile", 3}, {"key", 7}, {"bytes", macro_for(3, 7)}},
                               [&](ipc::Reply r) { replies.push_back(std::move(r)); });
    while (threads.started < 1) std::this_thread::yield();
  });
  // Once the worker has ended, both replies are in the queue and the count of started workers is
  // final.
  threads.join();
  EXPECT_EQ(threads.started, 1) << "one worker for both";
  threads.run_loop();

  ASSERT_EQ(replies.size(), 2u);
  for (const auto& r : replies) EXPECT_TRUE(r) << r.error();
  EXPECT_EQ(sim::memory().tables[1], table);
  EXPECT_EQ(json(sim::memory().slots.at({3, 7})), macro_for(3, 7));
  // Either write may go first, but the 47 reports must form two whole runs: 1/5 to 5/5 and then
  // 1/42 to 42/42, or the other way round.
  auto table_first = progress_of(5);
  for (auto p : progress_of(42)) table_first.push_back(p);
  auto macro_first = progress_of(42);
  for (auto p : progress_of(5)) macro_first.push_back(p);
  const auto seen = progress();
  EXPECT_TRUE(seen == table_first || seen == macro_first) << "progress interleaved: " << seen.size();
}

}  // namespace
}  // namespace qs::mouse::testing
