#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <filesystem>
#include <string>

namespace qs::storage {

// The parsed content, or null when the file is missing, unreadable or not JSON.
nlohmann::json read_json_file(const std::filesystem::path& path);

// Atomically replaces the file with `value` in the host's text form (json_text.h);
// the temporary file is the same name with the extension "tmp".
std::expected<void, std::string> write_json_file(const std::filesystem::path& path,
                                                 const nlohmann::json& value);

}  // namespace qs::storage
