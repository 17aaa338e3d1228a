#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qs::system {

// The full path of the running program, or the system's error text. Once the package
// manager has replaced the program while it runs, the kernel names the running file
// "<path> (deleted)": the program installed at <path> is then the one named.
std::expected<std::filesystem::path, std::string> own_executable();

// One of the programs the application starts (`name`): beside the running one (a build
// tree), else in the package's helper folder `installed_dir`.
std::filesystem::path companion_program(std::string_view name, const std::filesystem::path& installed_dir);

// The same for the program a /proc/<pid>/exe link points to.
std::expected<std::filesystem::path, std::string> program_path(const std::filesystem::path& exe_link);

}  // namespace qs::system
