/*
 * Makes overlapped reads and writes on a pipe behave as blocking calls with a time limit. The
 * public functions turn their wait into one Deadline, which goes down through read_chunk or
 * write_chunks to finish, so the limit covers the whole call and not each piece. finish reduces an
 * operation to a byte count, "closed", "timed out" or the system's text; read_chunk turns "closed"
 * into a count of 0, which read_line turns back into an error.
 */
#include "platform/windows/pipe_lines.h"

#include <array>

#include "platform/windows/system_text.h"

namespace qs::platform {
namespace {

// Manual-reset: the wait in finish leaves it signalled, so write_chunks resets it before each
// piece.
struct Event {
  HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~Event() {
    if (handle != nullptr) CloseHandle(handle);
  }
};

class Deadline {
 public:
  // "Forever" is kept as a flag because now() plus milliseconds::max() would overflow the clock.
  explicit Deadline(std::chrono::milliseconds wait)
      : forever_(wait == kWaitForever), at_(forever_ ? std::chrono::steady_clock::time_point{}
                                                      : std::chrono::steady_clock::now() + wait) {}
  DWORD remaining() const {
    if (forever_) return INFINITE;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(at_ - std::chrono::steady_clock::now());
    // Once the time is up this gives 0, with which finish still accepts an operation that has
    // already completed.
    return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
  }

 private:
  bool forever_;
  std::chrono::steady_clock::time_point at_;
};

// Runs one overlapped read or write to its end, or cancels it at the deadline.
std::expected<DWORD, std::string> finish(HANDLE pipe, OVERLAPPED& overlapped, BOOL started, const Deadline& deadline) {
  // FALSE with ERROR_IO_PENDING is the normal start of an overlapped operation, not a failure.
  if (!started && GetLastError() != ERROR_IO_PENDING) {
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) return std::unexpected(std::string("closed"));
    return std::unexpected(system_text(error));
  }
  if (WaitForSingleObject(overlapped.hEvent, deadline.remaining()) != WAIT_OBJECT_0) {
    // Cancelling only asks for the end. The blocking GetOverlappedResult waits for it, since until
    // then the system may still write to the buffer and to `overlapped`, which lives on the
    // caller's stack.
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

std::expected<std::size_t, std::string> read_chunk(HANDLE pipe, std::span<char> buffer, const Deadline& deadline) {
  Event event;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event.handle;
  const BOOL started = ReadFile(pipe, buffer.data(), static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30)),
                                nullptr, &overlapped);
  auto count = finish(pipe, overlapped, started, deadline);
  if (!count && count.error() == "closed") return 0;
  if (!count) return std::unexpected(count.error());
  return *count;
}

std::expected<void, std::string> write_chunks(HANDLE pipe, std::string_view bytes, const Deadline& deadline) {
  Event event;
  while (!bytes.empty()) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.handle;
    ResetEvent(event.handle);
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    const BOOL started = WriteFile(pipe, bytes.data(), size, nullptr, &overlapped);
    auto count = finish(pipe, overlapped, started, deadline);
    if (!count) return std::unexpected(count.error());
    // Advances by what was really written, so a short write is continued by the next pass.
    bytes.remove_prefix(*count);
  }
  return {};
}

}  // namespace

std::expected<std::size_t, std::string> read_some(HANDLE pipe, std::span<char> buffer, std::chrono::milliseconds wait) {
  return read_chunk(pipe, buffer, Deadline(wait));
}

std::expected<void, std::string> write_all(HANDLE pipe, std::string_view bytes, std::chrono::milliseconds wait) {
  return write_chunks(pipe, bytes, Deadline(wait));
}

std::expected<std::string, std::string> read_line(HANDLE pipe, std::size_t limit, std::chrono::milliseconds wait) {
  const Deadline deadline(wait);
  std::string received;
  std::array<char, 16 * 1024> chunk{};
  while (received.find('\n') == std::string::npos) {
    // Checked before each read, so `received` never grows past `limit` plus one chunk of 16 KiB.
    if (received.size() > limit) return std::unexpected(std::string("too long"));
    auto count = read_chunk(pipe, chunk, deadline);
    if (!count) return std::unexpected(count.error());
    if (*count == 0) return std::unexpected(std::string("closed"));
    received.append(chunk.data(), *count);
  }
  received.resize(received.find('\n'));
  // The newline may arrive in the same chunk that passes the limit: with a limit of 100, a line of
  // 150 bytes read at once gets here. Bytes after the newline were dropped above.
  if (received.size() > limit) return std::unexpected(std::string("too long"));
  return received;
}

std::expected<void, std::string> write_line(HANDLE pipe, std::string_view line, std::chrono::milliseconds wait) {
  return write_chunks(pipe, line, Deadline(wait));
}

}  // namespace qs::platform
