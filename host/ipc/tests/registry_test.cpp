/*
 * Exercises command dispatch from argument decoding to the reply, and the poisoning lock that
 * handlers share. The fixture registers small commands that echo, fail, throw or run on a worker,
 * over an executor that runs nothing until told to. Tests that only need the outcome use call(),
 * which drains that executor; tests about when and where something runs dispatch directly and look
 * at its two queues.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "core/guarded.h"
#include "ipc/registry.h"
#include "ipc/tests/fake_executor.h"

namespace qs::ipc {
namespace {

using nlohmann::json;

// The executor is declared before the registry because the registry is built from it. Handlers
// capture the fixture to reach the cache and the run counter.
struct RegistryTest : ::testing::Test {
  testing::FakeExecutor executor;
  Registry registry{executor};
  Guarded<json> cache;
  int worker_runs = 0;

  RegistryTest() {
    registry.add({"echo",
                  {{"url", ArgType::text},
                   {"enabled", ArgType::boolean},
                   {"count", ArgType::integer},
                   {"profile", ArgType::byte},
                   {"bytes", ArgType::bytes},
                   {"cfg", ArgType::object},
                   {"value", ArgType::any}},
                  RunsOn::event_loop,
                  [](const Args& a) -> Reply {
                    // Each argument is decoded and put back under its own name, so the reply can
                    // be compared with the input.
                    return json{{"url", a.text("url")},     {"enabled", a.boolean("enabled")},
                                {"count", a.integer("count")}, {"profile", a.byte("profile")},
                                {"bytes", a.bytes("bytes")}, {"cfg", a.value("cfg")},
                                {"value", a.value("value")}};
                  }});
    registry.add({"fails", {}, RunsOn::event_loop,
                  [](const Args&) -> Reply { return std::unexpected("KONE XP Air not found"); }});
    registry.add({"cached", {}, RunsOn::event_loop, [this](const Args&) -> Reply {
                    return cache.copy();
                  }});
    registry.add({"throws", {}, RunsOn::event_loop, [this](const Args&) -> Reply {
                    // Throws while the cache is held, which poisons it for the later "cached"
                    // calls.
                    return cache.with([](json&) -> json { throw std::runtime_error("boom"); });
                  }});
    registry.add({"slow", {{"profile", ArgType::byte}}, RunsOn::worker,
                  [this](const Args& a) -> Reply {
                    // Counts handler runs, so a test can prove that a refused call never got this
                    // far.
                    ++worker_runs;
                    return json(a.byte("profile"));
                  },
                  [](const Args& a) -> std::optional<std::string> {
                    // This is the command's gate, which is asked before a worker is taken; profile
                    // 9 stands for a refused call.
                    if (a.byte("profile") == 9) return "device writes are disabled (Options)";
                    return std::nullopt;
                  }});
  }

  // The outer optional stays empty if no reply came at all; the inner Reply holds a value or an
  // error text. Draining runs worker jobs first, then the loop work they queued, so worker
  // commands have replied too.
  std::optional<Reply> call(std::string_view name, const json& args) {
    std::optional<Reply> reply;
    registry.dispatch(name, args, [&](Reply r) { reply = std::move(r); });
    executor.drain();
    return reply;
  }
};

// Values sit at the edges where that matters: 255 is the largest byte, -3 shows that integers may
// be negative, and null is a valid value for an argument of any type. The member "unnamed" is not
// declared by the command.
const json kGoodEcho = {{"url", "https://x/"}, {"enabled", true}, {"count", -3},
                        {"profile", 255},     {"bytes", {0, 6, 255}}, {"cfg", {{"a", 1}}},
                        {"value", nullptr},   {"unnamed", "ignored"}};

TEST_F(RegistryTest, DecodesEveryArgumentTypeAndIgnoresOtherMembers) {
  auto reply = call("echo", kGoodEcho);
  ASSERT_TRUE(reply && *reply) << reply->error();
  json expected = kGoodEcho;
  expected.erase("unnamed");
  EXPECT_EQ(**reply, expected);
}

TEST_F(RegistryTest, RefusesBadArgumentsWithTheirNameAndTheCommand) {
  struct Case {
    const char* member;
    json value;  // null removes the member
  };
  // Each row spoils one member of the good arguments: 256 and -1 lie just outside a byte, and 300
  // does the same inside a byte list. The last row removes "value", since even an argument of any
  // type must be present, although null is accepted for it.
  const Case cases[] = {
      {"profile", 256},   {"profile", -1},         {"profile", "1"},   {"profile", 1.5},
      {"bytes", {1, 300}}, {"bytes", "00 01"},     {"bytes", {1, -1}}, {"url", 5},
      {"enabled", "true"}, {"count", 2.5},         {"cfg", json::array()}, {"url", nullptr},
      {"value", nullptr},
  };
  for (const auto& c : cases) {
    // A fresh copy for each row keeps one bad member from hiding another.
    json args = kGoodEcho;
    if (c.value.is_null()) {
      args.erase(c.member);
    } else {
      args[c.member] = c.value;
    }
    auto reply = call("echo", args);
    ASSERT_TRUE(reply);
    ASSERT_FALSE(*reply) << c.member << " = " << c.value;
    EXPECT_NE(reply->error().find(std::string("`") + c.member + "`"), std::string::npos)
        << reply->error();
    EXPECT_NE(reply->error().find("echo"), std::string::npos) << reply->error();
  }
}

TEST_F(RegistryTest, ArgumentsThatAreNotAnObjectCountAsMissing) {
  auto reply = call("echo", json::array());
  ASSERT_TRUE(reply && !*reply);
  // The array holds no members, so the first declared argument is the one reported.
  EXPECT_EQ(reply->error(), "command echo is missing its argument `url`");
}

TEST_F(RegistryTest, UnknownCommandIsNotFound) {
  // Names are matched with case: "echo" is registered, "Echo" is not.
  auto reply = call("Echo", json::object());
  ASSERT_TRUE(reply && !*reply);
  EXPECT_EQ(reply->error(), "command Echo not found");
}

TEST_F(RegistryTest, ErrorTextsPassUnchanged) {
  auto reply = call("fails", json::object());
  ASSERT_TRUE(reply && !*reply);
  EXPECT_EQ(reply->error(), "KONE XP Air not found");
}

TEST_F(RegistryTest, EventLoopCommandsReplyBeforeDispatchReturns) {
  std::optional<Reply> reply;
  // Dispatches directly, because call() would drain the executor and hide a late reply.
  registry.dispatch("fails", json::object(), [&](Reply r) { reply = std::move(r); });
  EXPECT_TRUE(reply.has_value());
  EXPECT_TRUE(executor.workers.empty());
}

TEST_F(RegistryTest, WorkerCommandsRunOffTheLoopAndReplyThroughIt) {
  std::optional<Reply> reply;
  registry.dispatch("slow", {{"profile", 3}}, [&](Reply r) { reply = std::move(r); });
  EXPECT_FALSE(reply);
  ASSERT_EQ(executor.workers.size(), 1u);
  // Runs the worker's part by hand, which must leave the reply waiting in the loop queue.
  executor.workers.front()();
  executor.workers.pop_front();
  EXPECT_EQ(worker_runs, 1);
  EXPECT_FALSE(reply) << "the reply must go through the event loop";
  ASSERT_EQ(executor.loop.size(), 1u);
  executor.loop.front()();
  ASSERT_TRUE(reply && *reply);
  EXPECT_EQ(**reply, 3);
}

TEST_F(RegistryTest, GateRefusesBeforeAWorkerIsTaken) {
  std::optional<Reply> reply;
  registry.dispatch("slow", {{"profile", 9}}, [&](Reply r) { reply = std::move(r); });
  // Nothing has been drained yet, so the refusal came from within dispatch.
  ASSERT_TRUE(reply && !*reply);
  EXPECT_EQ(reply->error(), "device writes are disabled (Options)");
  EXPECT_TRUE(executor.workers.empty());
  EXPECT_EQ(worker_runs, 0);
}

TEST_F(RegistryTest, BadArgumentsRunNoCodeOfTheCommand) {
  // 999 does not fit a byte, so decoding fails before the handler can count a run.
  auto reply = call("slow", {{"profile", 999}});
  ASSERT_TRUE(reply && !*reply);
  EXPECT_EQ(worker_runs, 0);
}

TEST_F(RegistryTest, ThrowingHolderPoisonsTheLockForGood) {
  auto thrown = call("throws", json::object());
  ASSERT_TRUE(thrown && !*thrown);
  EXPECT_EQ(thrown->error(), "boom");
  // Asked twice to show that a refused access does not clear the poison.
  for (int i = 0; i < 2; ++i) {
    auto reply = call("cached", json::object());
    ASSERT_TRUE(reply && !*reply);
    EXPECT_EQ(reply->error(), "lock");
  }
}

TEST(GuardedTest, TryWithReportsBusyAndPoisoned) {
  Guarded<int> value(1);
  EXPECT_EQ(value.try_with([](int& v) { return v; }), 1);
  // The inner try_with meets the lock its own caller holds and must report busy instead of
  // waiting. The outer result says that with() got the lock, the inner one carries the busy error.
  auto nested = value.with([&](int&) { return value.try_with([](int& v) { return v; }); });
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->error(), TryLockFailure::busy);
  // The exception still reaches the caller of with(); the poisoning shows only on the next access.
  EXPECT_THROW(value.with([](int& v) {
    v = 7;
    throw std::runtime_error("x");
  }),
               std::runtime_error);
  EXPECT_EQ(value.try_with([](int& v) { return v; }).error(), TryLockFailure::poisoned);
}

}  // namespace
}  // namespace qs::ipc
