#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace qs::platform {

// Why a file could not be given a new name.
struct NameError {
  bool exists = false;   // the new name is taken: nothing was replaced
  bool missing = false;  // nothing at the old name
  std::string text;      // the system's words
};

// Gives the file at `from` (the file a symbolic link there leads to) a second name `to`,
// never replacing a file there. Fails with `text` alone where the file system or the
// kind of file allows no second name.
std::expected<void, NameError> link_without_replacing(const std::filesystem::path& from,
                                                      const std::filesystem::path& to);

// Moves `from` to `to`, never replacing a file there.
std::expected<void, NameError> move_without_replacing(const std::filesystem::path& from,
                                                      const std::filesystem::path& to);

}  // namespace qs::platform
