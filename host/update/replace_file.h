#pragma once

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qs::update {

// Writes `bytes` with permissions `mode` to a new file beside `path`, then renames it
// over `path`: a link or another user's file planted at that name in a shared folder
// is replaced, never followed. The error is the system's text.
std::expected<void, std::string> replace_file(const std::filesystem::path& path,
                                              std::string_view bytes, mode_t mode);

}  // namespace qs::update
