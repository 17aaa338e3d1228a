/*
 * Reads and replaces files through POSIX calls, turning errno into the system's text on failure. A
 * replacement keeps a strict order: the temporary file is written and synced, renamed over the
 * target, and then the directory is synced. Renaming before the first sync could leave the
 * target's name on incomplete content after a power cut.
 */
#include "storage/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "app/unique_fd.h"

namespace qs::storage {
namespace {

std::string system_text(int error) { return std::system_category().message(error); }

// A write may take only part of the text, so the loop drops what was taken and goes on with the
// rest. EINTR means a signal came before anything was written, and the same part is tried again.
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

std::expected<void, std::string> write_synced(const std::filesystem::path& path, std::string_view text) {
  // O_TRUNC clears whatever an interrupted earlier attempt left in the temporary file.
  UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.get() < 0) return std::unexpected(system_text(errno));
  if (auto written = write_all(file.get(), text); !written) return written;
  // The close is checked too, since some file systems report a failed write only then.
  if (::fsync(file.get()) != 0 || file.close() != 0) return std::unexpected(system_text(errno));
  return {};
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
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(system_text(errno));
    }
    // Only a read of zero bytes means the end; a short read is simply appended.
    if (got == 0) return content;
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

std::expected<void, std::string> write_file_atomically(const std::filesystem::path& path,
                                                       std::string_view text) {
  auto temporary = path;
  // "state.json" gives "state.tmp" in the same directory, which keeps the rename within one
  // directory, as an atomic replacement needs.
  temporary.replace_extension("tmp");
  if (auto written = write_synced(temporary, text); !written) return written;
  if (::rename(temporary.c_str(), path.c_str()) != 0) return std::unexpected(system_text(errno));
  sync_directory(path.parent_path());
  return {};
}

}  // namespace qs::storage
