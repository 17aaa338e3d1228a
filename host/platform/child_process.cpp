/*
 * Passes pipe handles between owners so that one Pipe at a time closes them, and gathers a whole
 * stream through repeated read_some calls.
 */
#include "platform/child_process.h"

#include <array>
#include <utility>

namespace qs::platform {

Pipe::Pipe(Pipe&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoPipe)), writes_(other.writes_) {}

Pipe& Pipe::operator=(Pipe&& other) noexcept {
  if (this != &other) {
    // Must come before the two assignments: close works on the old handle and the old writes_.
    close();
    handle_ = std::exchange(other.handle_, kNoPipe);
    writes_ = other.writes_;
  }
  return *this;
}

NativePipe Pipe::release() { return std::exchange(handle_, kNoPipe); }

std::expected<std::string, std::string> Pipe::read_all(std::size_t limit) {
  std::string received;
  std::array<char, 16 * 1024> chunk{};
  for (;;) {
    auto count = read_some(chunk);
    if (!count) return std::unexpected(count.error());
    if (*count == 0) return received;
    // Tested before appending, so received never outgrows the limit: with limit 10 and 8 bytes
    // held, 2 more pass and 3 more fail.
    if (received.size() + *count > limit) return std::unexpected(std::string("too long"));
    received.append(chunk.data(), *count);
  }
}

ChildProcess::ChildProcess(std::shared_ptr<State> state, Pipe input, Pipe output, Pipe errors)
    : state_(std::move(state)), input_(std::move(input)), output_(std::move(output)), errors_(std::move(errors)) {}

}  // namespace qs::platform
