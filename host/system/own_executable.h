#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace qs::system {

// The full path of the running program, or the system's error text.
std::expected<std::filesystem::path, std::string> own_executable();

}  // namespace qs::system
