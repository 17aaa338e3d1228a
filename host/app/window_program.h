#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace qs {

// The window's program: beside the running one (a build tree), else where the package
// installs it.
std::expected<std::filesystem::path, std::string> window_program();

}  // namespace qs
