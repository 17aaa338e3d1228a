#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "platform/own_executable.h"

namespace qs::platform {

// The program a /proc/<pid>/exe link points to. Once the package manager has replaced
// the program while it runs, the kernel names the running file "<path> (deleted)": the
// program installed at <path> is then the one named.
std::expected<std::filesystem::path, std::string> program_path(const std::filesystem::path& exe_link);

}  // namespace qs::platform
