#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qs::platform {

// The whole content of a file, or the system's error text.
std::expected<std::string, std::string> read_file(const std::filesystem::path& path);

// Why a bounded read found no content to use.
struct ReadProblem {
  bool missing = false;    // nothing at the path
  bool too_large = false;  // over the bound
  std::string text;        // in words
};

// The content of the regular file at `path` when it holds at most `max_bytes`. Anything
// else (a directory, a device, a larger file, a read error) is a problem in words.
std::expected<std::string, ReadProblem> read_bounded_file(const std::filesystem::path& path,
                                                          std::uintmax_t max_bytes);

// Replaces `path` with `text` so that readers, crashes and power cuts see either the
// old content or the new one, never a mix: the text goes to a temporary file beside it
// whose name no other writer uses ("<stem>.XXXXXX.tmp", temporary_name.h), is flushed to
// the disk, then renamed over `path` and the rename made durable. On Linux the file ends
// up with mode 0600; on Windows it takes the folder's access list, and a reader holding
// `path` open may make the rename fail (Wine refuses it even when the reader shares
// deletion). On failure the temporary is removed, `path` is untouched and the error is
// the system's text. Any thread.
std::expected<void, std::string> write_file_atomically(const std::filesystem::path& path,
                                                       std::string_view text);

// Removes from `dir` the temporaries that writes of the files named `stem`.<extension>
// left when killed halfway: regular files (on Linux, of this user) named exactly as
// write_file_atomically names them. Nothing else is touched; to be run while no write runs.
void remove_stale_temporaries(const std::filesystem::path& dir, std::string_view stem);

}  // namespace qs::platform
