#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "build_settings.h"

namespace qs::platform {

// The user's folder for application settings: on Windows the roaming application-data
// folder (SHGetKnownFolderPath, FOLDERID_RoamingAppData); on Linux $XDG_CONFIG_HOME when
// it is an absolute path, otherwise ~/.config. Read afresh on every call.
std::expected<std::filesystem::path, std::string> user_config_dir();

// `name` inside the user's configuration directory, created with any missing parent;
// one that exists already is fine. Errors are the system's text.
std::expected<std::filesystem::path, std::string> config_subdir(std::string_view name);

// Like config_subdir, for a directory only its owner may enter. On Linux created with
// mode 0700 and narrowed to it when found with wider rights; on Windows the roaming
// folder's own access list, which admits only its user, is inherited.
std::expected<std::filesystem::path, std::string> private_config_subdir(std::string_view name);

// The data directory holding config.json and state.json (macros are keystrokes, which may
// spell a password), created if missing.
inline std::expected<std::filesystem::path, std::string> data_dir() {
  return private_config_subdir(build::kAppIdentifier);
}

}  // namespace qs::platform
