/*
 * Tests the process listing on fake /proc trees and on the real one. Most cases fill a
 * ProcFixture, refresh a ProcessSnapshot and compare its programs by name and start time; changing
 * the tree between two refreshes shows what the snapshot picks up. Others count this process's
 * descriptors under a lowered limit, or follow a real child through exec and exit. A snapshot's
 * list is read only after refresh().
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>

#include "core/tests/temp_dir.h"
#include "core/unique_fd.h"
#include "platform/linux/process_list.h"
#include "platform/linux/tests/proc_fixture.h"

namespace qs::platform {
namespace {

using testing::open_descriptors;
using testing::ProcFixture;

// Refreshes first, so each call shows the tree as it is now. Fits only trees where program names
// differ.
std::map<std::string, std::int64_t> listed(ProcessSnapshot& snapshot) {
  snapshot.refresh();
  std::map<std::string, std::int64_t> out;
  for (const auto& p : snapshot.programs()) {
    // The map would hide a second entry of the same name, so a duplicate is reported before it is
    // overwritten.
    EXPECT_FALSE(out.contains(p.exe)) << p.exe;
    out[p.exe] = p.started_at;
  }
  return out;
}

// The name is what follows the last slash or backslash of argv[0], in lower case. Where that
// leaves nothing, as with "/opt/dir/", comm takes its place, also in lower case: "Fallback" gives
// "fallback".
TEST(ProgramNameTest, Table) {
  struct Case {
    std::string argv0, comm, name;
  };
  // Some literals are split because a hex escape runs on through every hex digit: "\x89CRAN" would
  // take the C into the escape.
  const Case cases[] = {
      {"/usr/bin/bash", "bash", "bash"},
      {"C:\\Games\\Game.EXE", "wine64-preload", "game.exe"},
      {"Z:/mixed\\Dir/Tool.Exe", "x", "tool.exe"},
      {"firefox", "firefox", "firefox"},
      {"", "kworker/0:1", "kworker/0:1"},  // kernel threads have no argv
      {"/opt/dir/", "Fallback", "fallback"},
      {"\xC3\x89" "CRAN.EXE", "x", "\xC3\xA9" "cran.exe"},  // Unicode lower case
      {"bad\xFF" "Name", "x", "bad\xEF\xBF\xBD" "name"},    // invalid byte replaced
      {"Turtle Beach Swarm II.exe", "x", "turtle beach swarm ii.exe"},
  };
  for (const auto& c : cases) EXPECT_EQ(program_name(c.argv0, c.comm), c.name) << c.argv0;
}

TEST(ProcessSnapshotTest, ReadsNamesAndStartTimes) {
  // Start times are boot time plus seconds since boot: 1'700'000'000 + 3600 gives 1'700'003'600
  // for process 4242.
  ProcFixture proc(1'700'000'000);
  proc.add_program(1, "/sbin/init", 0);
  proc.add_program(4242, "C:\\Games\\Game.EXE", 3600);
  proc.add(77, "", 5, "kthreadd");
  // Fields have to be counted from the last ")". Counted from the first, " (name)" would be one
  // field too many, and the 0 before the start ticks would be read instead of them.
  proc.add(90, "/usr/bin/odd", 7, "odd) (name");  // ")" inside the kernel's name
  ProcessSnapshot snapshot(proc.root());

  auto programs = listed(snapshot);
  EXPECT_EQ(programs, (std::map<std::string, std::int64_t>{{"init", 1'700'000'000},
                                                           {"game.exe", 1'700'003'600},
                                                           {"kthreadd", 1'700'000'005},
                                                           {"odd", 1'700'000'007}}));
}

// A process can end between the reading of its two files; with either one missing it is left out
// and the rest are still listed.
TEST(ProcessSnapshotTest, SkipsProcessesThatVanishWhileRead) {
  ProcFixture proc;
  proc.add_program(10, "/bin/kept", 1);
  proc.add_program(11, "/bin/no-stat", 1);
  proc.remove_file(11, "stat");
  proc.add_program(12, "/bin/no-cmdline", 1);
  proc.remove_file(12, "cmdline");
  ProcessSnapshot snapshot(proc.root());

  EXPECT_EQ(listed(snapshot), (std::map<std::string, std::int64_t>{{"kept", 1}}));
}

// One snapshot is refreshed twice, so whatever it keeps from the first pass must neither hold on
// to process 10 nor hide process 12.
TEST(ProcessSnapshotTest, RefreshFollowsProcessesStartingAndEnding) {
  ProcFixture proc;
  proc.add_program(10, "/bin/a", 1);
  proc.add_program(11, "/bin/b", 2);
  ProcessSnapshot snapshot(proc.root());
  EXPECT_EQ(listed(snapshot).size(), 2u);

  proc.remove(10);
  proc.add_program(12, "/bin/c", 3);
  EXPECT_EQ(listed(snapshot), (std::map<std::string, std::int64_t>{{"b", 2}, {"c", 3}}));
}

TEST(ProcessSnapshotTest, RefreshSeesArgvRewrittenInPlace) {
  ProcFixture proc;
  proc.add_program(10, "wine64-preloader", 1);
  ProcessSnapshot snapshot(proc.root());
  EXPECT_EQ(listed(snapshot), (std::map<std::string, std::int64_t>{{"wine64-preloader", 1}}));

  // Truncating keeps the same file, as a process rewriting its argv keeps its pid and start time;
  // the name must therefore be read again on each refresh. The 19 bytes are 17 characters, the
  // written NUL and the literal's own terminator.
  std::ofstream(proc.root() + "/10/cmdline", std::ios::binary | std::ios::trunc)
      << std::string("C:\\Games\\Game.EXE\0", 19);
  EXPECT_EQ(listed(snapshot), (std::map<std::string, std::int64_t>{{"game.exe", 1}}));
}

TEST(ProcessSnapshotTest, SeveralProcessesOfOneProgramEachGiveAnEntry) {
  ProcFixture proc;
  proc.add_program(10, "/bin/worker", 1);
  proc.add_program(11, "/bin/worker", 1);
  ProcessSnapshot snapshot(proc.root());
  // Not through listed(), which reports a repeated name as a failure.
  snapshot.refresh();
  EXPECT_EQ(snapshot.programs().size(), 2u);
}

TEST(ProcessSnapshotTest, UnreadableTreeGivesAnEmptyList) {
  ProcessSnapshot snapshot("/nonexistent/proc");
  snapshot.refresh();
  EXPECT_TRUE(snapshot.programs().empty());
}

// The default constructor reads the machine's own /proc, where this test binary must show up under
// its file name.
TEST(ProcessSnapshotTest, ListsThisProcessFromTheRealProc) {
  ProcessSnapshot snapshot;
  snapshot.refresh();
  const std::int64_t now = std::time(nullptr);
  auto programs = snapshot.programs();
  auto self = std::find_if(programs.begin(), programs.end(),
                           [](const RunningProgram& p) { return p.exe == "platform_linux_test"; });
  ASSERT_NE(self, programs.end());
  // One second of slack covers rounding, as boot time is given in whole seconds.
  EXPECT_LE(self->started_at, now + 1);
  EXPECT_GT(self->started_at, now - 3600);
}

// The soft limit on open descriptors, set for one case (never above the hard limit).
class DescriptorLimit {
 public:
  explicit DescriptorLimit(rlim_t soft) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    // Only the soft limit changes: a process without privileges could not raise a lowered hard
    // limit again.
    rlimit changed = saved_;
    changed.rlim_cur = std::min(soft, saved_.rlim_max);
    EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &changed), 0);
  }
  ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
  // Asks the system instead of using the constructor's argument, which the hard limit may have cut
  // down. A soft limit of 128 gives 64.
  std::size_t half() const {
    rlimit now{};
    getrlimit(RLIMIT_NOFILE, &now);
    return static_cast<std::size_t>(now.rlim_cur / 2);
  }

 private:
  rlimit saved_{};
};

// Whatever else the host has open and however many processes run, the snapshots
// together keep it under half its limit, listing every process all the same; with
// room to spare they keep one descriptor per process, and none once told not to.
TEST(ProcessSnapshotTest, TwoSnapshotsKeepTheProcessUnderHalfItsDescriptorLimit) {
  constexpr std::size_t kProcesses = 200;
  ProcFixture proc;
  for (std::size_t pid = 1; pid <= kProcesses; ++pid) {
    proc.add_program(static_cast<int>(pid), "/bin/p" + std::to_string(pid), static_cast<std::int64_t>(pid));
  }
  struct Case {
    const char* name;
    rlim_t limit;
    int others;  // descriptors the rest of the host holds
  };
  const Case cases[] = {
      {"more processes than the limit allows", 128, 0},
      {"more processes and a busy host", 128, 40},
      {"room for every process", 1024, 10},
  };
  for (const auto& c : cases) {
    DescriptorLimit limit(c.limit);
    std::vector<UniqueFd> others;
    for (int i = 0; i < c.others; ++i) others.emplace_back(open("/dev/null", O_RDONLY));
    // Taken after the other descriptors are open, so it counts everything the snapshots do not
    // own.
    const std::size_t before = open_descriptors();

    ProcessSnapshot first(proc.root());
    ProcessSnapshot second(proc.root());
    // The first snapshot comes round again after the second has taken its share, so the bound must
    // also hold when both already keep handles.
    for (ProcessSnapshot* snapshot : {&first, &second, &first}) {
      snapshot->refresh();
      EXPECT_EQ(snapshot->programs().size(), kProcesses) << c.name;
      EXPECT_LT(open_descriptors(), limit.half()) << c.name;
    }
    // Holds only with room to spare: under 1024 the half is 512, and 400 handles plus a few others
    // fit. Under 128 the half is 64, so the exact count is not checked.
    if (before + 2 * kProcesses < limit.half() - 4) {
      EXPECT_EQ(open_descriptors(), before + 2 * kProcesses) << c.name << ": every process kept";
    }
    // The count is taken with no refresh in between, so the handles must be closed by this call
    // itself.
    first.keep_handles(false);
    second.keep_handles(false);
    EXPECT_EQ(open_descriptors(), before) << c.name;
  }
}

// Other processes may share names in the real /proc, so this counts matches where listed() would
// fail.
std::size_t count_named(ProcessSnapshot& snapshot, const std::string& exe) {
  snapshot.refresh();
  auto programs = snapshot.programs();
  return std::count_if(programs.begin(), programs.end(),
                       [&](const RunningProgram& p) { return p.exe == exe; });
}

std::string read_exactly(int fd, std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t got = 0; got < size;) {
    const ssize_t n = read(fd, text.data() + got, size - got);
    // End of input or an error gives the shorter text, so the caller's comparison fails instead of
    // waiting on.
    if (n <= 0) return text.substr(0, got);
    got += static_cast<std::size_t>(n);
  }
  return text;
}

// A child shell named qs-before-exec-<pid> that, once told, replaces itself with cat
// started through a link named qs-after-exec-<pid>; cat echoes a line and ends when
// its input closes. Names of their own keep the machine's other processes out of the
// counts, and each stage echoes before it is counted, as a process is listed under
// its new name only once its exec has completed.
TEST(ProcessSnapshotTest, FollowsARealProcessThroughExecAndExit) {
  const std::string suffix = std::to_string(getpid());
  const std::string before = "qs-before-exec-" + suffix;
  const std::string after = "qs-after-exec-" + suffix;
  qs::testing::TempDir dir;
  const auto cat = dir.path() / after;
  std::filesystem::create_symlink("/bin/cat", cat);
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  ProcessSnapshot snapshot;
  EXPECT_EQ(count_named(snapshot, before), 0u);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    // The child must not keep in[1]: cat would then hold its own input open and never see it end.
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    // The second argument becomes argv[0], the name the listing shows. After the script, "sh"
    // fills $0 and the link's path $1; exec keeps the pid, so the same process changes its name.
    execl("/bin/sh", before.c_str(), "-c", "echo ready; read line; exec \"$1\"", "sh", cat.c_str(),
          static_cast<char*>(nullptr));
    // Leaves without running the exit handlers copied from the test process.
    _exit(127);
  }
  close(in[0]);
  // With the parent's copy closed, a child that dies early ends the read below.
  close(out[1]);
  ASSERT_EQ(read_exactly(out[0], 6), "ready\n");  // the shell runs
  EXPECT_EQ(count_named(snapshot, before), 1u);
  EXPECT_EQ(count_named(snapshot, after), 0u);

  const char lines[] = "go\nping\n";
  // The shell's read takes "go" and no further, since on a pipe it reads byte by byte; "ping" is
  // left for cat.
  ASSERT_EQ(write(in[1], lines, sizeof lines - 1), static_cast<ssize_t>(sizeof lines - 1));
  ASSERT_EQ(read_exactly(out[0], 5), "ping\n");  // cat runs
  EXPECT_EQ(count_named(snapshot, before), 0u);
  EXPECT_EQ(count_named(snapshot, after), 1u);

  close(in[1]);
  // Until it is waited for, an ended child keeps its /proc entry.
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  EXPECT_EQ(count_named(snapshot, after), 0u);
  close(out[0]);
}

}  // namespace
}  // namespace qs::platform
