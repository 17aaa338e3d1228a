#include "platform/linux/kept_descriptors.h"

#include <dirent.h>
#include <sys/resource.h>

#include <atomic>
#include <optional>

namespace qs::platform::kept_descriptors {
namespace {

std::atomic<std::size_t> g_held{0};

// A refresh holds the /proc listing, one process's folder and one of its files at a
// time; one more keeps the total strictly under half.
constexpr std::size_t kRefreshDescriptors = 4;
// Half of what a process without a limit is taken to have.
constexpr std::size_t kHalfWithoutLimit = 512;

std::size_t half_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kHalfWithoutLimit;
  return static_cast<std::size_t>(limit.rlim_cur / 2);
}

std::optional<std::size_t> open_descriptors() {
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return std::nullopt;
  std::size_t count = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(dir);
  return count > 0 ? count - 1 : 0;  // less the listing's own
}

}  // namespace

std::size_t allowance() {
  const auto open = open_descriptors();
  if (!open) return 0;
  const std::size_t kept = g_held.load();
  const std::size_t used = (*open > kept ? *open - kept : 0) + kRefreshDescriptors;
  const std::size_t half = half_limit();
  return half > used ? half - used : 0;
}

std::size_t held() { return g_held.load(); }

bool Kept::keep(UniqueFd& fd, std::size_t allowance) {
  if (g_held.fetch_add(1) >= allowance) {
    g_held.fetch_sub(1);
    return false;
  }
  reset();
  fd_ = std::move(fd);
  return true;
}

void Kept::reset() {
  if (!fd_) return;
  fd_.reset();
  g_held.fetch_sub(1);
}

}  // namespace qs::platform::kept_descriptors
