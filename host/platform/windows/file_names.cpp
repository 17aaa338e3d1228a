/*
 * Gives a file a second name or a new one, failing if the target name is taken. The system call
 * itself does the refusing, so there is no gap between a check and the act.
 */
#include "platform/file_names.h"

#include <windows.h>

#include "platform/windows/system_text.h"

namespace qs::platform {
namespace {

NameError name_error(DWORD error) {
  return {error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS,
          error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND, system_text(error)};
}

}  // namespace

std::expected<void, NameError> link_without_replacing(const std::filesystem::path& from,
                                                      const std::filesystem::path& to) {
  // Through a symbolic link, the link is made to the file it leads to.
  std::error_code unresolved;
  auto file = std::filesystem::canonical(from, unresolved);
  // An unresolvable path is tried as given, so that the link call reports the error.
  if (unresolved) file = from;
  if (CreateHardLinkW(to.c_str(), file.c_str(), nullptr)) return {};
  return std::unexpected(name_error(GetLastError()));
}

std::expected<void, NameError> move_without_replacing(const std::filesystem::path& from,
                                                      const std::filesystem::path& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
  return std::unexpected(name_error(GetLastError()));
}

}  // namespace qs::platform
