#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace qs::platform {

// One line each way over a pipe opened for overlapped I/O, as the single-instance
// channel carries its requests and replies.

// Reads up to and without the first "\n". Fails with the system's text, "too long"
// past `limit` bytes, "timed out" once `wait` has passed, or "closed" when the other
// end went before a whole line came.
std::expected<std::string, std::string> read_line(HANDLE pipe, std::size_t limit, std::chrono::milliseconds wait);

// Writes all of `line`, which ends with "\n", within `wait`.
std::expected<void, std::string> write_line(HANDLE pipe, std::string_view line, std::chrono::milliseconds wait);

}  // namespace qs::platform
