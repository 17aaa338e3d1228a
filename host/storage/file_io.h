#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qs::storage {

// The whole content of a file, or the system's error text.
std::expected<std::string, std::string> read_file(const std::filesystem::path& path);

// Replaces `path` with `text` so that readers, crashes and power cuts see either the
// old content or the new one, never a mix: the text goes to a temporary file beside it
// (same stem, extension "tmp"), is flushed to the disk, then renamed over `path`.
// On failure `path` is untouched and the error is the system's text.
std::expected<void, std::string> write_file_atomically(const std::filesystem::path& path,
                                                       std::string_view text);

}  // namespace qs::storage
