/*
 * Reads the kernel's /proc/self/exe link to name the running program, returning a failure as the
 * system's message text.
 */
#include "system/own_executable.h"

#include <system_error>

namespace qs::system {

std::expected<std::filesystem::path, std::string> own_executable() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::unexpected(error.message());
  return path;
}

}  // namespace qs::system
