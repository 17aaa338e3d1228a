#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace qs::platform {

// Reading and writing a pipe opened for overlapped I/O, each within a time limit: the
// single-instance channel's requests and replies, a child process's standard streams.

// A wait without a time limit.
inline constexpr std::chrono::milliseconds kWaitForever = std::chrono::milliseconds::max();

// The bytes that came, at most `buffer.size()`; none when the other end has gone.
// Fails with the system's text or "timed out".
std::expected<std::size_t, std::string> read_some(HANDLE pipe, std::span<char> buffer, std::chrono::milliseconds wait);

// Writes all of `bytes`; "closed" when the other end has gone.
std::expected<void, std::string> write_all(HANDLE pipe, std::string_view bytes, std::chrono::milliseconds wait);

// Reads up to and without the first "\n". Fails with the system's text, "too long"
// past `limit` bytes, "timed out" once `wait` has passed, or "closed" when the other
// end went before a whole line came.
std::expected<std::string, std::string> read_line(HANDLE pipe, std::size_t limit, std::chrono::milliseconds wait);

// Writes all of `line`, which ends with "\n", within `wait`.
std::expected<void, std::string> write_line(HANDLE pipe, std::string_view line, std::chrono::milliseconds wait);

}  // namespace qs::platform
