/*
 * Finds the user's roaming application data folder through the shell and checks that a subfolder
 * made for private settings really is a directory. Failures come back as the system's text for the
 * code.
 */
#include "platform/data_folder.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <system_error>

#include "platform/windows/system_text.h"

namespace qs::platform {

std::expected<std::filesystem::path, std::string> user_config_dir() {
  wchar_t* folder = nullptr;
  const HRESULT found = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &folder);
  if (FAILED(found)) {
    // The shell's buffer is the caller's to free even when the call failed.
    CoTaskMemFree(folder);
    return std::unexpected(system_text(static_cast<unsigned long>(found)));
  }
  std::filesystem::path path(folder);
  CoTaskMemFree(folder);
  return path;
}

std::expected<std::filesystem::path, std::string> private_config_subdir(std::string_view name) {
  // The roaming folder's access list admits its user only, and the new folder inherits it.
  auto dir = config_subdir(name);
  if (!dir) return dir;
  std::error_code error;
  // The overload with `error` doesn't throw; a failed lookup also counts as no directory.
  if (!std::filesystem::is_directory(*dir, error)) return std::unexpected(system_text(ERROR_DIRECTORY));
  return dir;
}

}  // namespace qs::platform
