#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <string>

namespace qs::storage {

// The text form of the host's JSON files: two spaces of indentation per level, one
// member or element per line, members in ascending byte order of their keys, {} and []
// for empty containers, UTF-8 kept as is, no trailing newline. Integers are written
// without a fraction; other numbers with the fewest digits that read back to the same
// value, and always in a form that reads back as a non-integer.
// Fails only on strings that are not valid UTF-8.
std::expected<std::string, std::string> to_file_text(const nlohmann::json& value);

// One non-integer number in that form, e.g. 0.1, 1.5, -0.0, 100.0, 1e300, 1e-7.
std::string float_text(double value);

}  // namespace qs::storage
