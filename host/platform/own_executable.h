#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qs::platform {

// The full path of the running program, or the system's error text.
std::expected<std::filesystem::path, std::string> own_executable();

// One of the programs the application starts (`name`): beside the running one (a build
// tree, or the Windows install folder), else in the package's helper folder `installed_dir`.
// `name` is the program's name without the platform's ending (".exe" on Windows).
std::filesystem::path companion_program(std::string_view name, const std::filesystem::path& installed_dir);

}  // namespace qs::platform
