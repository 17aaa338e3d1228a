#include "platform/windows/pipe_lines.h"

#include <array>

#include "platform/windows/system_text.h"

namespace qs::platform {
namespace {

struct Event {
  HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~Event() {
    if (handle != nullptr) CloseHandle(handle);
  }
};

DWORD remaining(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
}

// Runs one overlapped read or write to its end, or cancels it at the deadline.
std::expected<DWORD, std::string> finish(HANDLE pipe, OVERLAPPED& overlapped, BOOL started,
                                         std::chrono::steady_clock::time_point deadline) {
  if (!started && GetLastError() != ERROR_IO_PENDING) {
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) return std::unexpected(std::string("closed"));
    return std::unexpected(system_text(error));
  }
  if (WaitForSingleObject(overlapped.hEvent, remaining(deadline)) != WAIT_OBJECT_0) {
    CancelIoEx(pipe, &overlapped);
    DWORD ignored = 0;
    GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
    return std::unexpected(std::string("timed out"));
  }
  DWORD count = 0;
  if (!GetOverlappedResult(pipe, &overlapped, &count, FALSE)) {
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) return std::unexpected(std::string("closed"));
    // A message longer than the read's buffer: the rest comes with the next read.
    if (error != ERROR_MORE_DATA) return std::unexpected(system_text(error));
  }
  return count;
}

}  // namespace

std::expected<std::string, std::string> read_line(HANDLE pipe, std::size_t limit, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  Event event;
  std::string received;
  std::array<char, 16 * 1024> chunk{};
  while (received.find('\n') == std::string::npos) {
    if (received.size() > limit) return std::unexpected(std::string("too long"));
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.handle;
    ResetEvent(event.handle);
    const BOOL started = ReadFile(pipe, chunk.data(), static_cast<DWORD>(chunk.size()), nullptr, &overlapped);
    auto count = finish(pipe, overlapped, started, deadline);
    if (!count) return std::unexpected(count.error());
    if (*count == 0) return std::unexpected(std::string("closed"));
    received.append(chunk.data(), *count);
  }
  received.resize(received.find('\n'));
  if (received.size() > limit) return std::unexpected(std::string("too long"));
  return received;
}

std::expected<void, std::string> write_line(HANDLE pipe, std::string_view line, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  Event event;
  while (!line.empty()) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.handle;
    ResetEvent(event.handle);
    const auto size = static_cast<DWORD>(std::min<std::size_t>(line.size(), 1u << 20));
    const BOOL started = WriteFile(pipe, line.data(), size, nullptr, &overlapped);
    auto count = finish(pipe, overlapped, started, deadline);
    if (!count) return std::unexpected(count.error());
    line.remove_prefix(*count);
  }
  return {};
}

}  // namespace qs::platform
