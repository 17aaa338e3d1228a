/*
 * Finds a companion beside the running program first; a failed lookup or anything but a regular
 * file there falls back to the installed folder, unchecked.
 */
#include "platform/own_executable.h"

#include <system_error>

namespace qs::platform {

std::filesystem::path companion_program(std::string_view name, const std::filesystem::path& installed_dir) {
  const std::string file = std::string(name) + QS_PROGRAM_SUFFIX;
  if (auto own = own_executable()) {
    auto beside = own->parent_path() / file;
    std::error_code error;
    if (std::filesystem::is_regular_file(beside, error)) return beside;
  }
  return installed_dir / file;
}

}  // namespace qs::platform
