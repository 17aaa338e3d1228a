#include "platform/file_io.h"

#include <windows.h>

#include <random>

#include "platform/temporary_name.h"
#include "platform/windows/system_text.h"
#include "platform/windows/wide_text.h"

namespace qs::platform {
namespace {

struct Handle {
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~Handle() { close(); }
  bool valid() const { return handle != INVALID_HANDLE_VALUE; }
  bool close() {
    const bool closed = !valid() || CloseHandle(handle) != 0;
    handle = INVALID_HANDLE_VALUE;
    return closed;
  }
};

// Readers share delete access, so that a write's rename over the file is not refused for
// their sake where the system allows it.
HANDLE open_for_reading(const std::filesystem::path& path) {
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Appends what `file` holds until its end, or fails once more than `max_bytes` were read.
std::expected<void, std::string> read_all(HANDLE file, std::string& content, std::uintmax_t max_bytes) {
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) return std::unexpected(last_error_text());
    if (got == 0) return {};
    content.append(buffer, got);
    if (content.size() > max_bytes) return std::unexpected(std::string("too large"));
  }
}

std::expected<void, std::string> write_all(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    const DWORD chunk = text.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(text.size());
    DWORD written = 0;
    if (!WriteFile(file, text.data(), chunk, &written, nullptr)) return std::unexpected(last_error_text());
    text.remove_prefix(written);
  }
  return {};
}

// `pattern` with its X's replaced by random letters and digits.
std::wstring fill_unique(std::string pattern) {
  static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  const std::size_t end = pattern.size() - kTemporarySuffix.size();
  for (std::size_t at = end - (kUniquePart.size() - 1); at < end; ++at) {
    pattern[at] = kAlphabet[random() % kAlphabet.size()];
  }
  return widen(pattern);
}

// A new file of our own beside `path`, created exclusively, as mkstemps does.
std::expected<std::wstring, std::string> create_temporary(const std::filesystem::path& path, Handle& file) {
  const std::string pattern = temporary_template(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name = fill_unique(pattern);
    file.handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file.valid()) return name;
    if (GetLastError() != ERROR_FILE_EXISTS) return std::unexpected(last_error_text());
  }
  return std::unexpected(system_text(ERROR_FILE_EXISTS));
}

}  // namespace

std::expected<std::string, std::string> read_file(const std::filesystem::path& path) {
  Handle file{open_for_reading(path)};
  if (!file.valid()) return std::unexpected(last_error_text());
  std::string content;
  if (auto read = read_all(file.handle, content, content.max_size()); !read) return std::unexpected(read.error());
  return content;
}

std::expected<std::string, ReadProblem> read_bounded_file(const std::filesystem::path& path,
                                                          std::uintmax_t max_bytes) {
  Handle file{open_for_reading(path)};
  if (!file.valid()) {
    const DWORD error = GetLastError();
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return std::unexpected(ReadProblem{missing, false, system_text(error)});
  }
  // A pipe or a device put in the file's place is refused before it could block the reader.
  if (GetFileType(file.handle) != FILE_TYPE_DISK) return std::unexpected(ReadProblem{false, false, "not a regular file"});
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.handle, &size)) return std::unexpected(ReadProblem{false, false, last_error_text()});
  const ReadProblem too_large{false, true, "larger than " + std::to_string(max_bytes >> 20) + " MiB"};
  if (static_cast<std::uintmax_t>(size.QuadPart) > max_bytes) return std::unexpected(too_large);
  std::string content;
  // The size said may be stale already: the read stops at the bound whatever it finds.
  if (auto read = read_all(file.handle, content, max_bytes); !read) {
    return std::unexpected(content.size() > max_bytes ? too_large : ReadProblem{false, false, read.error()});
  }
  return content;
}

std::expected<void, std::string> write_file_atomically(const std::filesystem::path& path,
                                                       std::string_view text) {
  Handle file;
  auto temporary = create_temporary(path, file);
  if (!temporary) return std::unexpected(temporary.error());
  auto fail = [&](std::string error) -> std::expected<void, std::string> {
    file.close();
    DeleteFileW(temporary->c_str());
    return std::unexpected(std::move(error));
  };
  if (auto written = write_all(file.handle, text); !written) return fail(written.error());
  if (!FlushFileBuffers(file.handle)) return fail(last_error_text());
  if (!file.close()) return fail(last_error_text());
  // The rename reaches the disk before the call returns, as the directory's fsync does on Linux.
  if (!MoveFileExW(temporary->c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return fail(last_error_text());
  }
  return {};
}

void remove_stale_temporaries(const std::filesystem::path& dir, std::string_view stem) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const auto& path = it->path();
    if (!is_temporary_name(narrow(path.filename().native()), stem)) continue;
    // The data folder is the user's own; links and folders are never ours.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) continue;
    DeleteFileW(path.c_str());
  }
}

}  // namespace qs::platform
