/*
 * Creates a named folder under the user's configuration directory; create_directories reports no
 * error for an existing one, so repeated calls succeed.
 */
#include "platform/data_folder.h"

#include <system_error>

namespace qs::platform {

std::expected<std::filesystem::path, std::string> config_subdir(std::string_view name) {
  auto base = user_config_dir();
  if (!base) return base;
  auto dir = *base / name;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return std::unexpected(error.message());
  return dir;
}

}  // namespace qs::platform
