/*
 * Finds the path of a running program from its /proc link, also after the file on disk was
 * replaced. own_executable() asks this for the current process.
 */
#include "platform/linux/own_executable.h"

#include <unistd.h>

#include <string_view>
#include <system_error>

namespace qs::platform {
namespace {

constexpr std::string_view kReplaced = " (deleted)";

}  // namespace

std::expected<std::filesystem::path, std::string> program_path(const std::filesystem::path& exe_link) {
  std::error_code error;
  auto path = std::filesystem::read_symlink(exe_link, error);
  if (error) return std::unexpected(error.message());
  const std::string& text = path.native();
  if (text.ends_with(kReplaced)) {
    std::filesystem::path installed = text.substr(0, text.size() - kReplaced.size());
    // "/usr/bin/app (deleted)" becomes "/usr/bin/app" only if an executable file is there now.
    // Otherwise the link's text is returned unchanged, suffix included.
    if (std::filesystem::is_regular_file(installed, error) && ::access(installed.c_str(), X_OK) == 0) {
      return installed;
    }
  }
  return path;
}

std::expected<std::filesystem::path, std::string> own_executable() { return program_path("/proc/self/exe"); }

}  // namespace qs::platform
