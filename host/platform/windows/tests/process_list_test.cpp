/*
 * Checks the process list against a real child process and against the test program itself. The
 * child is a copy of this program that waits on a pipe, so the test decides when it ends. Each
 * check needs a `refresh` first, after which the list is searched by lower-case file name.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/own_executable.h"
#include "platform/process_list.h"

namespace qs::platform {
namespace {

namespace fs = std::filesystem;

// This test program copied under an upper-case name and started with --hold: it runs
// until its standard input closes.
class HeldProcess {
 public:
  explicit HeldProcess(const fs::path& copy) {
    fs::copy_file(own_executable().value(), copy, fs::copy_options::overwrite_existing);
    // Makes both pipe ends inheritable, as the child needs the read end for its standard input.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read_end = nullptr;
    CreatePipe(&read_end, &write_end_, &inherit, 0);
    // The child must not inherit the write end: holding it, the child would keep its own input
    // open and never see it close.
    SetHandleInformation(write_end_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = read_end;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // `CreateProcessW` may write into the command line, so it gets a mutable string.
    std::wstring command = L"\"" + copy.wstring() + L"\" --hold";
    started_ = CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                              &info_) != FALSE;
    // The child has its own copy of the read end; this process needs only the write end.
    CloseHandle(read_end);
  }
  ~HeldProcess() {
    // Must come before the handles are closed, because it waits on the process handle.
    end();
    if (started_) {
      CloseHandle(info_.hProcess);
      CloseHandle(info_.hThread);
    }
  }

  bool started() const { return started_; }

  std::int64_t start_time() const {
    FILETIME created{}, exited{}, kernel{}, user{};
    GetProcessTimes(info_.hProcess, &created, &exited, &kernel, &user);
    // A FILETIME counts 100-nanosecond ticks from 1601 in two halves. The subtraction moves the
    // start to 1970 and the division leaves whole seconds, comparable with `std::time`.
    const std::int64_t ticks = (static_cast<std::int64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    return (ticks - 116444736000000000LL) / 10000000LL;
  }

  // Closes its input and waits until it has ended.
  void end() {
    // The exchange leaves null behind, so the destructor can call this again after an explicit
    // end.
    if (write_end_ != nullptr) CloseHandle(std::exchange(write_end_, nullptr));
    if (started_) WaitForSingleObject(info_.hProcess, INFINITE);
  }

 private:
  HANDLE write_end_ = nullptr;
  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

// Matches the whole name exactly, case included, and returns the first match.
std::optional<RunningProgram> find(const ProcessList& list, const std::string& exe) {
  const auto programs = list.programs();
  const auto found = std::ranges::find(programs, exe, &RunningProgram::exe);
  if (found == programs.end()) return std::nullopt;
  return *found;
}

TEST(WindowsProcessListTest, AStartedProcessIsFoundWithItsLowerCaseNameAndStartTime) {
  const fs::path copy = fs::temp_directory_path() / L"Held-Probe.EXE";
  // Both modes must give the same results, with a new list and a new child for each.
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "handles kept" : "no handles kept");
    auto list = system_process_list();
    list->keep_handles(keep);
    {
      const std::int64_t before = std::time(nullptr);
      // Lives in the inner block, so the child has ended before the copy is overwritten in the
      // next round or removed at the end.
      HeldProcess held(copy);
      const std::int64_t after = std::time(nullptr);
      ASSERT_TRUE(held.started());
      list->refresh();
      const auto found = find(*list, "held-probe.exe");
      ASSERT_TRUE(found);
      EXPECT_EQ(found->started_at, held.start_time());
      EXPECT_GE(found->started_at, before - 1);
      EXPECT_LE(found->started_at, after);
      // The second refresh finds it again, through its kept handle or afresh.
      list->refresh();
      EXPECT_TRUE(find(*list, "held-probe.exe"));
      held.end();
      list->refresh();
      // An ended process must drop out even when the list had kept a handle to it.
      EXPECT_FALSE(find(*list, "held-probe.exe"));
    }
  }
  fs::remove(copy);
}

TEST(WindowsProcessListTest, ListsThisProcess) {
  auto list = system_process_list();
  list->refresh();
  const std::string own = own_executable().value().filename().string();
  std::string lower = own;
  // Taking `unsigned char` matters, since `std::tolower` is undefined for negative values.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  EXPECT_TRUE(find(*list, lower)) << lower;
}

}  // namespace
}  // namespace qs::platform
