#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <filesystem>
#include <string>

#include "core/json_limits.h"

namespace qs::storage {

// A JSON file of the host as it was found.
struct StoredJson {
  enum class Kind { missing, usable, unusable };
  Kind kind = Kind::missing;
  nlohmann::json value;  // the object, when usable; null otherwise
  std::string problem;   // why it is unusable, in words
};

// Usable: a regular file within kConfigLimits holding one JSON object in UTF-8.
// Missing: nothing at `path`. Anything else (unreadable, cut short, not JSON, invalid
// UTF-8, not an object, too large, too deep) is unusable, and must be kept, never written over.
StoredJson read_json_file(const std::filesystem::path& path);

// Atomically replaces the file with `value` in the host's text form (json_text.h),
// through a temporary file of its own beside it (file_io.h). A symbolic link at `path`
// stays: the file it leads to is the one replaced, so a setup kept elsewhere stays linked.
// A value that read_json_file would refuse (over kConfigLimits) is not written, and the
// error says why.
std::expected<void, std::string> write_json_file(const std::filesystem::path& path,
                                                 const nlohmann::json& value);

// Why a file chosen for an import gives no configuration.
struct ImportProblem {
  bool unreadable = false;  // the file itself could not be read; otherwise its content is refused
  std::string text;
};

// The JSON value of a file chosen for an import, read as config.json is: whatever sits at
// `path` (a FIFO, a device, a file growing or swapped meanwhile) is opened without
// blocking, read only when it is a regular file and never past kConfigLimits.
std::expected<nlohmann::json, ImportProblem> read_import_file(const std::filesystem::path& path);

}  // namespace qs::storage
