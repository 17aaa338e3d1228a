#pragma once

#include <ctime>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qs::storage {

// How many names one second gives: far more unusable files than can be found in a second.
inline constexpr int kKeptNamesPerSecond = 100;

// Why a file is kept: it could not be read, or the program could not use all it held.
inline constexpr std::string_view kUnreadable = "unreadable";
inline constexpr std::string_view kBeforeRepair = "before-repair";

// The name a file is kept under, beside it: "<name>.<why>-YYYYMMDD-HHMMSS" in local time,
// then "-2", "-3"... up to kKeptNamesPerSecond for `attempt` 2, 3...
std::string kept_name(const std::filesystem::path& path, std::time_t at, int attempt = 1,
                      std::string_view why = kUnreadable);

// Gives the file at `path` a lasting name of its own (kept_name), never replacing an
// existing file, and returns that path. Where the file system allows it the kept name is
// a second link (to the file a symbolic link at `path` leads to) and the file is still at
// `path` as well, so that the caller can replace it atomically; otherwise the file is
// moved. Errors are the system's text.
std::expected<std::filesystem::path, std::string> keep_aside(const std::filesystem::path& path,
                                                             std::time_t at, std::string_view why = kUnreadable);

}  // namespace qs::storage
