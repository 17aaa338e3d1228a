#include "storage/kept_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace qs::storage {
namespace {

// A move that fails with EEXIST rather than replace an existing file. File systems
// without RENAME_NOREPLACE get a check first: only another instance could race it.
int move_without_replacing(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::access(to, F_OK) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from, to);
}

}  // namespace

std::string kept_name(const std::filesystem::path& path, std::time_t at, int attempt, std::string_view why) {
  std::tm local{};
  ::localtime_r(&at, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = path.filename().string() + "." + std::string(why) + "-" + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name;
}

std::expected<std::filesystem::path, std::string> keep_aside(const std::filesystem::path& path,
                                                             std::time_t at, std::string_view why) {
  bool can_link = true;
  for (int attempt = 1; attempt <= kKeptNamesPerSecond; ++attempt) {
    const auto kept = path.parent_path() / kept_name(path, at, attempt, why);
    // A link never replaces its target; directories and some file systems refuse it. It
    // is made to the file itself, so that a save through a symbolic link spares it.
    if (can_link && ::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), AT_SYMLINK_FOLLOW) == 0) return kept;
    if (can_link && errno != EEXIST) {
      if (errno == ENOENT) return std::unexpected(std::system_category().message(errno));
      can_link = false;
    }
    if (!can_link && move_without_replacing(path.c_str(), kept.c_str()) == 0) return kept;
    if (errno != EEXIST) return std::unexpected(std::system_category().message(errno));
  }
  return std::unexpected(std::system_category().message(EEXIST));
}

}  // namespace qs::storage
