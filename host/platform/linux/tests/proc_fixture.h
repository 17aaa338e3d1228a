#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/tests/temp_dir.h"

namespace qs::platform::testing {

// A /proc look-alike in a temporary directory: the boot time, and per process the
// two files the listing reads.
class ProcFixture {
 public:
  explicit ProcFixture(std::int64_t boot_time = 0) {
    write(dir_.path() / "stat", "cpu  1 2 3 4\nbtime " + std::to_string(boot_time) + "\nprocesses 9\n");
    std::filesystem::create_directories(dir_.path() / "self");
  }
  std::string root() const { return dir_.path().string(); }

  // `cmdline` holds argv joined by NULs, as the kernel shows it.
  void add(int pid, const std::string& cmdline, std::int64_t seconds_after_boot,
           const std::string& comm = "comm") {
    auto dir = dir_.path() / std::to_string(pid);
    std::filesystem::create_directories(dir);
    const std::uint64_t ticks = static_cast<std::uint64_t>(seconds_after_boot) *
                                static_cast<std::uint64_t>(sysconf(_SC_CLK_TCK));
    std::string stat = std::to_string(pid) + " (" + comm + ") S 1 1 1 0 -1 4194560";
    for (int field = 10; field <= 21; ++field) stat += " 0";
    stat += " " + std::to_string(ticks) + " 1000 200 18446744073709551615\n";
    write(dir / "stat", stat);
    write(dir / "cmdline", cmdline);
  }

  // A program started with argv[0] = `argv0` and one argument.
  void add_program(int pid, const std::string& argv0, std::int64_t seconds_after_boot) {
    add(pid, argv0 + std::string(1, '\0') + "--flag" + std::string(1, '\0'), seconds_after_boot);
  }

  void remove(int pid) { std::filesystem::remove_all(dir_.path() / std::to_string(pid)); }
  void remove_file(int pid, const char* file) {
    std::filesystem::remove(dir_.path() / std::to_string(pid) / file);
  }

 private:
  static void write(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }

  qs::testing::TempDir dir_;
};

// Descriptors this process has open now.
inline std::size_t open_descriptors() {
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return 0;
  std::size_t count = 0;
  while (const dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
  closedir(dir);
  return count - 1;
}

}  // namespace qs::platform::testing
