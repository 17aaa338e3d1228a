#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qs::platform {

#ifdef _WIN32
// A pipe HANDLE opened for overlapped I/O, as windows/pipe_lines.h reads and writes.
using NativePipe = void*;
inline const NativePipe kNoPipe = nullptr;
#else
// A close-on-exec descriptor. With ChildStdio::both the child's standard input and
// output are one socket, which ipc::LinePeer adopts: input() and output() are two
// descriptors of it.
using NativePipe = int;
inline constexpr NativePipe kNoPipe = -1;
#endif

// The parent's end of one of a child's standard streams; closed when dropped.
class Pipe {
 public:
  Pipe() = default;
  // `writes`: the parent writes to it, so closing it ends the child's input.
  Pipe(NativePipe handle, bool writes) : handle_(handle), writes_(writes) {}
  Pipe(Pipe&& other) noexcept;
  Pipe& operator=(Pipe&& other) noexcept;
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() { close(); }

  explicit operator bool() const { return handle_ != kNoPipe; }
  NativePipe native() const { return handle_; }
  // Hands the handle over to a reader or writer of its own.
  NativePipe release();
  // The other side then reads the end of its input.
  void close();

  // Blocking. The bytes that came, at most `buffer.size()`; none at the end of the stream.
  std::expected<std::size_t, std::string> read_some(std::span<char> buffer);
  // Everything up to the end of the stream; "too long" past `limit` bytes.
  std::expected<std::string, std::string> read_all(std::size_t limit);
  // Blocking; fails when the child no longer reads.
  std::expected<void, std::string> write_all(std::string_view bytes);

 private:
  NativePipe handle_ = kNoPipe;
  bool writes_ = false;
};

enum class ChildStdio {
  none,    // standard input and output are the null device
  output,  // the parent reads standard output; standard input is the null device
  both,    // the parent writes standard input and reads standard output
};

struct ChildLaunch {
  std::filesystem::path program;
  std::vector<std::string> arguments;  // after the program's own name; never seen by a shell
  ChildStdio stdio = ChildStdio::none;
  // Else inherited. A captured stream must be read, or the child stalls once it fills.
  bool capture_stderr = false;
};

// A program started with its arguments, without a console window, inheriting none of
// this process's handles but its own three standard streams.
class ChildProcess {
 public:
  // Fails with the system's text (a missing program, no pipes).
  static std::expected<std::unique_ptr<ChildProcess>, std::string> start(const ChildLaunch& launch);
  // Neither waits for the child nor ends it; its pipes close.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  Pipe& input() { return input_; }    // ChildStdio::both
  Pipe& output() { return output_; }  // ChildStdio::output and both
  Pipe& errors() { return errors_; }  // capture_stderr
  // The process id, for logs and tests.
  std::string id() const;

  // Blocks until the child ends and gives its exit code (Linux: 128 + the signal that
  // ended it).
  std::expected<int, std::string> wait();
  // Runs `ended` once on the event loop with the exit code when the child ends; never
  // after this object is dropped.
  void on_exit(std::function<void(int exit_code)> ended);
  // Ends the child at once; nothing when it has already ended.
  void kill();

  struct State;  // the platform's, shared with the exit watch

 private:
  ChildProcess(std::shared_ptr<State> state, Pipe input, Pipe output, Pipe errors);
  std::shared_ptr<State> state_;
  Pipe input_;
  Pipe output_;
  Pipe errors_;
};

}  // namespace qs::platform
