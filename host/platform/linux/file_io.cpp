#include "platform/file_io.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/unique_fd.h"
#include "platform/temporary_name.h"

namespace qs::platform {
namespace {

std::string system_text(int error) { return std::system_category().message(error); }

std::expected<void, std::string> write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(system_text(errno));
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Appends what `fd` holds until its end, or fails once more than `max_bytes` were read.
std::expected<void, std::string> read_all(int fd, std::string& content, std::uintmax_t max_bytes) {
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(system_text(errno));
    }
    if (got == 0) return {};
    content.append(buffer, static_cast<std::size_t>(got));
    if (content.size() > max_bytes) return std::unexpected(std::string("too large"));
  }
}

// Makes the rename itself durable. By then the new content is in place, so a
// directory that cannot be synced (some file systems refuse) is not a failure.
void sync_directory(const std::filesystem::path& dir) {
  UniqueFd handle(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.get() >= 0) ::fsync(handle.get());
}

}  // namespace

std::expected<std::string, std::string> read_file(const std::filesystem::path& path) {
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return std::unexpected(system_text(errno));
  std::string content;
  if (auto read = read_all(file.get(), content, content.max_size()); !read) return std::unexpected(read.error());
  return content;
}

std::expected<std::string, ReadProblem> read_bounded_file(const std::filesystem::path& path,
                                                          std::uintmax_t max_bytes) {
  // Non-blocking, so that a FIFO put in the file's place cannot hang the reader.
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    const int error = errno;
    return std::unexpected(ReadProblem{error == ENOENT, false, system_text(error)});
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return std::unexpected(ReadProblem{false, false, system_text(errno)});
  if (!S_ISREG(info.st_mode)) return std::unexpected(ReadProblem{false, false, "not a regular file"});
  const ReadProblem too_large{false, true, "larger than " + std::to_string(max_bytes >> 20) + " MiB"};
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) return std::unexpected(too_large);
  std::string content;
  // The size said may be stale already: the read stops at the bound whatever it finds.
  if (auto read = read_all(file.get(), content, max_bytes); !read) {
    return std::unexpected(content.size() > max_bytes ? too_large : ReadProblem{false, false, read.error()});
  }
  return content;
}

std::expected<void, std::string> write_file_atomically(const std::filesystem::path& path,
                                                       std::string_view text) {
  // mkstemps picks a name no one uses and creates the file exclusively, with mode 0600.
  std::string temporary = temporary_template(path);
  UniqueFd file(::mkostemps(temporary.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC));
  if (file.get() < 0) return std::unexpected(system_text(errno));
  auto fail = [&](std::string error) -> std::expected<void, std::string> {
    ::unlink(temporary.c_str());
    return std::unexpected(std::move(error));
  };
  if (auto written = write_all(file.get(), text); !written) return fail(written.error());
  if (::fsync(file.get()) != 0 || file.close() != 0) return fail(system_text(errno));
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(system_text(errno));
  sync_directory(path.parent_path());
  return {};
}

void remove_stale_temporaries(const std::filesystem::path& dir, std::string_view stem) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const auto& path = it->path();
    if (!is_temporary_name(path.filename().native(), stem)) continue;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    ::unlink(path.c_str());
  }
}

}  // namespace qs::platform
