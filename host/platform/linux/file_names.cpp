/*
 * Links or moves a file to a name that must still be free, and reports any failure as a NameError.
 * Each function hands errno to name_error(), which flags a taken name and a missing one apart from
 * the system's message.
 */
#include "platform/file_names.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace qs::platform {
namespace {

NameError name_error(int error) {
  return {error == EEXIST, error == ENOENT, std::system_category().message(error)};
}

}  // namespace

std::expected<void, NameError> link_without_replacing(const std::filesystem::path& from,
                                                      const std::filesystem::path& to) {
  // linkat() itself fails with EEXIST when `to` is taken. AT_SYMLINK_FOLLOW links the file a
  // symbolic link at `from` points to, not the link.
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
  return std::unexpected(name_error(errno));
}

std::expected<void, NameError> move_without_replacing(const std::filesystem::path& from,
                                                      const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return std::unexpected(name_error(errno));
  // File systems without RENAME_NOREPLACE get a check first: only another instance
  // could race it.
  if (::access(to.c_str(), F_OK) == 0) return std::unexpected(name_error(EEXIST));
  if (::rename(from.c_str(), to.c_str()) == 0) return {};
  return std::unexpected(name_error(errno));
}

}  // namespace qs::platform
