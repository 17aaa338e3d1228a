#include <gtest/gtest.h>

#include <algorithm>

#include "ipc/tests/fake_executor.h"
#include "procwatch/procwatch_commands.h"
#include "procwatch/tests/proc_fixture.h"

namespace qs::procwatch {
namespace {

using nlohmann::json;

struct ProcwatchCommandsTest : ::testing::Test {
  testing::ProcFixture proc{1000};
  ipc::testing::FakeExecutor executor;
  ipc::Registry registry{executor};

  ProcwatchCommandsTest() { register_procwatch_commands(registry, proc.root()); }

  json call(std::string_view name) {
    ipc::Reply reply = std::unexpected("no reply");
    registry.dispatch(name, json::object(), [&](ipc::Reply r) { reply = std::move(r); });
    executor.drain();
    EXPECT_TRUE(reply.has_value());
    return reply.value_or(nullptr);
  }
};

TEST_F(ProcwatchCommandsTest, RunningProcessesListsEveryProcess) {
  proc.add_program(1, "/sbin/init", 0);
  proc.add_program(2, "C:\\Games\\Game.EXE", 20);
  json list = call("running_processes");
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, json::parse(R"([{"exe":"game.exe","startedAt":1020},{"exe":"init","startedAt":1000}])"));
}

TEST_F(ProcwatchCommandsTest, SwarmRunningComparesTheWholeLowerCasedName) {
  proc.add_program(1, "/usr/bin/turtle beach swarm ii.exe.bak", 0);
  EXPECT_EQ(call("swarm_running"), false);
  proc.add_program(2, "C:\\Program Files\\Turtle Beach Swarm II.exe", 0);
  EXPECT_EQ(call("swarm_running"), true);
}

TEST_F(ProcwatchCommandsTest, NeverFailEvenWithoutProc) {
  ipc::Registry empty{executor};
  register_procwatch_commands(empty, "/nonexistent");
  empty.dispatch("running_processes", {}, [](ipc::Reply r) { EXPECT_EQ(*r, json::array()); });
  empty.dispatch("swarm_running", {}, [](ipc::Reply r) { EXPECT_EQ(*r, false); });
  executor.drain();
}

}  // namespace
}  // namespace qs::procwatch
