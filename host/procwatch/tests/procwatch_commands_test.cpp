/*
 * Checks the process commands through the registry, from dispatch to reply, over a faked process
 * directory. The fixture registers them once, and its call helper dispatches a command, makes sure
 * it was left to a worker, then drains the executor to get the answer. Programs may be added
 * between calls, since the snapshot reads the same fixture directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "ipc/tests/fake_executor.h"
#include "platform/linux/process_list.h"
#include "platform/linux/tests/proc_fixture.h"
#include "procwatch/procwatch_commands.h"

namespace qs::procwatch {
namespace {

using nlohmann::json;

struct ProcwatchCommandsTest : ::testing::Test {
  platform::testing::ProcFixture proc{1000};
  ipc::testing::FakeExecutor executor;
  // Declared after the executor because it is built from it; members are constructed in the order
  // of their declaration.
  ipc::Registry registry{executor};

  int swarm_seen = 0;

  ProcwatchCommandsTest() {
    register_procwatch_commands(registry, std::make_shared<ProcessWatch>(std::make_unique<platform::ProcessSnapshot>(proc.root())), [this] { ++swarm_seen; });
  }

  // The event loop only hands the command to a worker.
  json call(std::string_view name) {
    // Stays empty until the callback runs, which is how a reply given too early, before the drain,
    // is noticed.
    std::optional<ipc::Reply> reply;
    registry.dispatch(name, json::object(), [&](ipc::Reply r) { reply = std::move(r); });
    EXPECT_FALSE(reply) << name << " ran on the event loop";
    EXPECT_EQ(executor.workers.size(), 1u);
    executor.drain();
    EXPECT_TRUE(reply && reply->has_value());
    // A missing or failed reply becomes JSON null, so the caller's comparison fails instead of
    // reading a value that is not there.
    return reply ? reply->value_or(nullptr) : nullptr;
  }
};

TEST_F(ProcwatchCommandsTest, RunningProcessesListsEveryProcess) {
  proc.add_program(1, "/sbin/init", 0);
  proc.add_program(2, "C:\\Games\\Game.EXE", 20);
  json list = call("running_processes");
  // The test leaves the order of the list open. Sorted, game.exe comes before init, as the objects
  // compare by exe first.
  std::sort(list.begin(), list.end());
  // The start times are the fixture's base plus each program's offset: 1000 + 20 = 1020 and 1000 +
  // 0 = 1000.
  EXPECT_EQ(list, json::parse(R"([{"exe":"game.exe","startedAt":1020},{"exe":"init","startedAt":1000}])"));
}

TEST_F(ProcwatchCommandsTest, SwarmRunningComparesTheWholeLowerCasedName) {
  proc.add_program(1, "/usr/bin/turtle beach swarm ii.exe.bak", 0);
  EXPECT_EQ(call("swarm_running"), false);
  EXPECT_EQ(swarm_seen, 0);
  // Added after the first call, so the second answer turns true only if the command looks at the
  // processes anew.
  proc.add_program(2, "C:\\Program Files\\Turtle Beach Swarm II.exe", 0);
  EXPECT_EQ(call("swarm_running"), true);
  EXPECT_EQ(swarm_seen, 1) << "told, since it may have changed the mouse";
}

TEST_F(ProcwatchCommandsTest, NeverFailEvenWithoutProc) {
  ipc::Registry empty{executor};
  // Leaves out the callback that the fixture passes, so the commands are also registered without
  // one.
  register_procwatch_commands(empty, std::make_shared<ProcessWatch>(std::make_unique<platform::ProcessSnapshot>("/nonexistent")));
  empty.dispatch("running_processes", {}, [](ipc::Reply r) { EXPECT_EQ(*r, json::array()); });
  empty.dispatch("swarm_running", {}, [](ipc::Reply r) { EXPECT_EQ(*r, false); });
  executor.drain();
}

}  // namespace
}  // namespace qs::procwatch
