#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qs::platform {

// Starts `program` with `arguments` without waiting for it: it outlives this process,
// away from its terminal (Linux: in a session of its own; Windows: without a console),
// its standard streams on the null device, and with the environment variable `mark`
// set to "1". The error is the system's text.
std::expected<void, std::string> start_detached(const std::filesystem::path& program,
                                                const std::vector<std::string>& arguments, std::string_view mark);

// Whether the environment variable `mark` is set in this process; it is removed, so
// that nothing this process starts inherits it.
bool take_mark(std::string_view mark);

}  // namespace qs::platform
