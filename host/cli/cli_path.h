#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace qs::cli {

// A file name goes to the running Quillspark byte for byte. JSON carries only UTF-8
// text, so a name that is not UTF-8 travels in base64 beside a readable form of it:
// re-encoded, it would name another file.
void put_path(nlohmann::json& request, const std::string& path);

// The exact file name `request` carries, or nothing.
std::optional<std::string> path_in(const nlohmann::json& request);

}  // namespace qs::cli
