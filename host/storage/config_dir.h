#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "build_settings.h"

namespace qs::storage {

// The user's configuration directory: $XDG_CONFIG_HOME when it is an absolute path,
// otherwise ~/.config. Read afresh on every call.
std::expected<std::filesystem::path, std::string> user_config_dir();

// `name` inside the user's configuration directory, created with any missing parent;
// one that exists already is fine. Errors are the system's text.
std::expected<std::filesystem::path, std::string> config_subdir(std::string_view name);

// Like config_subdir, for a directory only its owner may enter: created with mode 0700,
// and narrowed to it when found with wider rights.
std::expected<std::filesystem::path, std::string> private_config_subdir(std::string_view name);

// The data directory holding config.json and state.json (macros are keystrokes, which may
// spell a password), created if missing.
inline std::expected<std::filesystem::path, std::string> data_dir() {
  return private_config_subdir(build::kAppIdentifier);
}

}  // namespace qs::storage
