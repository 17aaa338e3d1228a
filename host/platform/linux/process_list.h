#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/linux/kept_descriptors.h"
#include "platform/process_list.h"

namespace qs::platform {

// Every process of the system, read from a /proc tree. Refreshed in place: a process
// seen before is read again through the descriptor kept open on its argv, which
// cannot outlive it, so a refresh costs one read per process. The descriptors kept
// stay within the whole process's budget (kept_descriptors.h); processes beyond it
// are read again by path.
class ProcessSnapshot final : public ProcessList {
 public:
  explicit ProcessSnapshot(std::string proc_root = "/proc");
  ProcessSnapshot(const ProcessSnapshot&) = delete;
  ProcessSnapshot& operator=(const ProcessSnapshot&) = delete;

  // Lists the processes again; those that end while being read are left out.
  void refresh() override;
  std::span<const RunningProgram> programs() const override { return {programs_.data(), count_}; }
  // Whether refreshes keep descriptors open (the default); off closes them all.
  void keep_handles(bool keep) override;

 private:
  struct Known {
    ino_t inode = 0;       // of /proc/<pid>: a reused pid comes with a new one
    kept_descriptors::Kept cmdline;  // empty when not kept open
    std::int64_t started_at = 0;
    std::string comm;
    unsigned seen = 0;
  };

  bool read_known(int root_fd, const char* pid, Known& known);
  bool read_new(int root_fd, const char* pid, Known& known);
  std::optional<std::int64_t> boot_time(int root_fd);
  void add(const Known& known);
  std::size_t allowance();
  void shed_beyond(std::size_t allowance);

  std::string root_;
  long ticks_per_second_;
  bool keep_ = true;
  std::optional<std::size_t> allowance_;  // measured once in a refresh, when needed
  unsigned refreshes_ = 0;
  std::optional<std::int64_t> boot_time_;
  std::unordered_map<int, Known> known_;
  unsigned generation_ = 0;
  std::vector<RunningProgram> programs_;
  std::size_t count_ = 0;
  std::string buffer_;
};

// The name a process is known by: the last element of its argv[0], split on both
// "/" and "\" so that Wine games report their .exe, else the kernel's name for it;
// turned into valid UTF-8 and lower-cased.
std::string program_name(std::string_view argv0, std::string_view comm);

}  // namespace qs::platform
