#pragma once

#include <ctime>
#include <expected>
#include <filesystem>
#include <string>

namespace qs::storage {

// How many names one second gives: far more unusable files than can be found in a second.
inline constexpr int kKeptNamesPerSecond = 100;

// The name an unusable file is kept under, beside it: "<name>.unreadable-YYYYMMDD-HHMMSS"
// in local time, then "-2", "-3"... up to kKeptNamesPerSecond for `attempt` 2, 3...
std::string kept_name(const std::filesystem::path& path, std::time_t at, int attempt = 1);

// Gives the file at `path` a lasting name of its own (kept_name), never replacing an
// existing file, and returns that path. Where the file system allows it the kept name is
// a second link and the file is still at `path` as well, so that the caller can replace it
// atomically; otherwise the file is moved. Errors are the system's text.
std::expected<std::filesystem::path, std::string> keep_aside(const std::filesystem::path& path,
                                                             std::time_t at);

}  // namespace qs::storage
