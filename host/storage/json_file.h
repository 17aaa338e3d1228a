#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace qs::storage {

// Far above any configuration or state the program writes: a larger file is not ours.
inline constexpr std::uintmax_t kMaxJsonFileBytes = std::uintmax_t{64} << 20;

// A JSON file of the host as it was found.
struct StoredJson {
  enum class Kind { missing, usable, unusable };
  Kind kind = Kind::missing;
  nlohmann::json value;  // the object, when usable; null otherwise
  std::string problem;   // why it is unusable, in words
};

// Usable: a regular file of at most kMaxJsonFileBytes holding one JSON object in UTF-8.
// Missing: nothing at `path`. Anything else (unreadable, cut short, not JSON, invalid
// UTF-8, not an object, too large) is unusable, and must be kept, never written over.
StoredJson read_json_file(const std::filesystem::path& path);

// Atomically replaces the file with `value` in the host's text form (json_text.h),
// through a temporary file of its own beside it (file_io.h). A symbolic link at `path`
// stays: the file it leads to is the one replaced, so a setup kept elsewhere stays linked.
std::expected<void, std::string> write_json_file(const std::filesystem::path& path,
                                                 const nlohmann::json& value);

}  // namespace qs::storage
