#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace qs::platform {

struct RunningProgram {
  std::string exe;          // executable file name only, valid UTF-8, lower case
  std::int64_t started_at;  // whole seconds since 1970 UTC
};

// Every process of the system, the host's own included, with its executable's name and
// start time: /proc on Linux, a Toolhelp snapshot on Windows. Kept by its owner and
// refreshed in place; not thread-safe (ProcessWatch serialises its users).
class ProcessList {
 public:
  virtual ~ProcessList() = default;
  // Lists the processes again; those that end while being read are left out. Never
  // fails: an unreadable system gives an empty list.
  virtual void refresh() = 0;
  virtual std::span<const RunningProgram> programs() const = 0;
  // Whether refreshes may keep handles on the processes open so that the next costs
  // less (Linux keeps descriptors on their argv); off closes any kept now.
  virtual void keep_handles(bool keep) = 0;
};

// The system's processes, not yet listed.
std::unique_ptr<ProcessList> system_process_list();

}  // namespace qs::platform
