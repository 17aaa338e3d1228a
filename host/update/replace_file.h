#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qs::update {

// Writes `bytes` to a new file beside `path`, then renames it over `path`: a link or
// another user's file planted at that name is replaced, never followed. The file is
// then given the permission bits `mode` where the platform has them (Windows: the
// folder's access list). The error is the system's text.
std::expected<void, std::string> replace_file(const std::filesystem::path& path, std::string_view bytes,
                                              unsigned mode);

}  // namespace qs::update
