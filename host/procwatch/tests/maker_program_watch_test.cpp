/*
 * Runs the maker-program watch against a faked process directory and checks when it reports the
 * maker's program. The table test calls one cycle per case, with a window flag and a list of
 * programs; the second test drives the endless run with a sleeper that throws to get out. Both
 * count calls of the watch's callback, so a missed report and a repeated one show up alike.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/linux/process_list.h"
#include "platform/linux/tests/proc_fixture.h"
#include "procwatch/maker_program_watch.h"

namespace qs::procwatch {
namespace {

using platform::testing::ProcFixture;

// One row of the table: the faked programs and window state go in, and seen says whether the
// callback must fire. The text in what is printed when the row fails.
struct Case {
  const char* what;
  bool window_running;
  std::vector<std::string> programs;
  bool seen;
};

TEST(MakerProgramWatchTest, TellsTheMakersProgramOnlyWhileNoWindowRuns) {
  const std::vector<Case> cases = {
      {"found under Wine, any case", false, {"/usr/bin/bash", "C:\\Program Files\\Turtle Beach Swarm II.exe"}, true},
      {"found by its Linux path", false, {"/opt/turtle beach swarm ii.exe"}, true},
      {"a name that only starts like it", false, {"/usr/bin/turtle beach swarm ii.exe.bak"}, false},
      {"not running", false, {"/usr/bin/bash"}, false},
      {"the window's page looks itself", true, {"C:\\Turtle Beach Swarm II.exe"}, false},
  };
  for (const Case& c : cases) {
    ProcFixture proc;
    int pid = 1;
    for (const std::string& program : c.programs) proc.add_program(pid++, program, 10);
    // The snapshot is pointed at the fixture's directory, so the programs running on the test
    // machine play no part.
    ProcessWatch processes(std::make_unique<platform::ProcessSnapshot>(proc.root()));
    int seen = 0;
    MakerProgramWatch watch(processes, [&] { return c.window_running; }, [&] { ++seen; });
    watch.cycle();
    // Compares the exact count, so a cycle that reported the same program twice would fail too.
    EXPECT_EQ(seen, c.seen ? 1 : 0) << c.what;
  }
}

// Ends the endless run after a number of sleeps.
class StoppingSleeper final : public Sleeper {
 public:
  explicit StoppingSleeper(std::size_t count) : left_(count) {}
  void sleep_ms(std::uint32_t ms) override {
    // With a count of 3, three sleeps are recorded and the fourth throws before it is recorded.
    if (left_-- == 0) throw std::runtime_error("stop");
    sleeps.push_back(ms);
  }
  std::uint64_t now_ms() override { return 0; }
  std::vector<std::uint32_t> sleeps;

 private:
  std::size_t left_;
};

TEST(MakerProgramWatchTest, LooksAgainAfterEachPeriodForAsLongAsItRuns) {
  ProcFixture proc;
  proc.add_program(7, "C:\\Turtle Beach Swarm II.exe", 10);
  ProcessWatch processes(std::make_unique<platform::ProcessSnapshot>(proc.root()));
  int seen = 0;
  MakerProgramWatch watch(processes, [] { return false; }, [&] { ++seen; });
  StoppingSleeper sleeper(3);
  EXPECT_THROW(watch.run(sleeper), std::runtime_error);
  EXPECT_EQ(sleeper.sleeps, std::vector<std::uint32_t>(3, kMakerProgramCheckMs));
  // The fourth sleep throws, yet there are three looks, so run has to sleep before its first look;
  // looking first would give four.
  EXPECT_EQ(seen, 3) << "each look while it runs may follow a change to the mouse";
}

}  // namespace
}  // namespace qs::procwatch
