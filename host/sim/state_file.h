#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "sim/memory.h"

namespace qs::sim {

// The mouse memory as JSON, in the simulated mouse record's shape:
// {"active": 0, "tables": ["07 7d 00 …", …], "slots": {"0:15": "08 13 04 …"}}.
// Nothing when the file does not exist; an error text when it cannot be used.
std::expected<std::optional<Memory>, std::string> load_state(const std::filesystem::path& file);
// The same from the file's text.
std::expected<Memory, std::string> read_state(std::string_view text);
// Replaced atomically, through a temporary file beside it.
std::expected<void, std::string> save_state(const std::filesystem::path& file, const Memory& memory);

}  // namespace qs::sim
