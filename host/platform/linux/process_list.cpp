#include "platform/linux/process_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/unique_fd.h"

namespace qs::platform {
namespace {

// Refreshes between two looks at what else the process has open: a minute at one
// refresh every 2 seconds.
constexpr unsigned kMeasureEvery = 30;

// Reads from the start of `fd` into `out`, whose allocation is kept between calls.
// With `first_field_only` it stops once a NUL has been read: argv[0] is complete.
bool read_from_start(int fd, std::string& out, bool first_field_only) {
  out.clear();
  char chunk[4096];
  for (;;) {
    ssize_t got = pread(fd, chunk, sizeof chunk, static_cast<off_t>(out.size()));
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    out.append(chunk, static_cast<std::size_t>(got));
    if (first_field_only && std::memchr(chunk, '\0', static_cast<std::size_t>(got)) != nullptr) {
      return true;
    }
  }
}

bool read_file(int dir_fd, const char* path, std::string& out) {
  UniqueFd fd(openat(dir_fd, path, O_RDONLY | O_CLOEXEC));
  return fd.get() >= 0 && read_from_start(fd.get(), out, false);
}

std::string_view first_field(const std::string& cmdline) {
  return {cmdline.data(), strnlen(cmdline.data(), cmdline.size())};
}

bool parse_pid(const char* name, int& pid) {
  auto end = name + std::strlen(name);
  auto [stop, error] = std::from_chars(name, end, pid);
  return error == std::errc{} && stop == end && pid > 0;
}

std::string_view after_last_separator(std::string_view path) {
  auto cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

template <class T>
bool parse_number(std::string_view text, T& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

// "pid (comm) state ppid ...": the name sits between the first "(" and the last ")"
// (it may hold both); the start time is the 22nd field, the 20th after the name.
bool parse_stat(std::string_view stat, std::string_view& comm, std::uint64_t& start_ticks) {
  auto open = stat.find('(');
  auto close = stat.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    return false;
  }
  comm = stat.substr(open + 1, close - open - 1);
  std::string_view rest = stat.substr(close + 1);
  for (int field = 0; field < 20; ++field) {
    auto start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    rest = rest.substr(start);
    auto end = rest.find(' ');
    std::string_view token = rest.substr(0, end);
    if (field == 19) return parse_number(token, start_ticks);
    if (end == std::string_view::npos) return false;
    rest = rest.substr(end);
  }
  return false;
}

}  // namespace

std::string program_name(std::string_view argv0, std::string_view comm) {
  std::string_view name = after_last_separator(argv0);
  if (name.empty()) name = comm;
  bool ascii = true;
  for (char c : name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    std::string lower(name);
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
  }
  g_autofree char* valid = g_utf8_make_valid(name.data(), static_cast<gssize>(name.size()));
  g_autofree char* lower = g_utf8_strdown(valid, -1);
  return lower;
}

ProcessSnapshot::ProcessSnapshot(std::string proc_root)
    : root_(std::move(proc_root)), ticks_per_second_(sysconf(_SC_CLK_TCK)) {
  if (ticks_per_second_ <= 0) ticks_per_second_ = 100;
}

// Measuring lists the process's descriptors, the kept ones included: a cost worth
// paying only when a new process is to be kept, or now and then to give some back.
std::size_t ProcessSnapshot::allowance() {
  if (!allowance_) allowance_ = keep_ ? kept_descriptors::allowance() : 0;
  return *allowance_;
}

void ProcessSnapshot::shed_beyond(std::size_t allowance) {
  for (auto it = known_.begin(); it != known_.end(); ++it) {
    if (kept_descriptors::held() <= allowance) return;
    it->second.cmdline.reset();
  }
}

void ProcessSnapshot::keep_handles(bool keep) {
  keep_ = keep;
  if (!keep) shed_beyond(0);
}

// The boot time moves only with the wall clock; reading it once keeps the start
// times of one snapshot's life comparable with each other.
std::optional<std::int64_t> ProcessSnapshot::boot_time(int root_fd) {
  if (boot_time_) return boot_time_;
  if (!read_file(root_fd, "stat", buffer_)) return std::nullopt;
  std::string_view text = buffer_;
  for (std::size_t at = 0; at < text.size();) {
    auto end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
    std::int64_t seconds = 0;
    if (line.starts_with("btime ") && parse_number(line.substr(6), seconds)) {
      boot_time_ = seconds;
      return boot_time_;
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return std::nullopt;
}

// A process seen before: only its argv can have changed (by exec or by the program
// itself). The kept descriptor fails once the process has ended.
bool ProcessSnapshot::read_known(int root_fd, const char* pid, Known& known) {
  if (known.cmdline) return read_from_start(known.cmdline.get(), buffer_, true);
  return read_file(root_fd, (std::string(pid) + "/cmdline").c_str(), buffer_);
}

// Both files are opened through the process's own directory, so they describe the
// same process even when its pid is reused meanwhile.
bool ProcessSnapshot::read_new(int root_fd, const char* pid, Known& known) {
  UniqueFd dir(openat(root_fd, pid, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || !read_file(dir.get(), "stat", buffer_)) return false;
  std::string_view comm;
  std::uint64_t start_ticks = 0;
  if (!parse_stat(buffer_, comm, start_ticks)) return false;
  known.comm.assign(comm);
  known.started_at =
      *boot_time_ + static_cast<std::int64_t>(start_ticks / static_cast<std::uint64_t>(ticks_per_second_));
  UniqueFd cmdline(openat(dir.get(), "cmdline", O_RDONLY | O_CLOEXEC));
  if (cmdline.get() < 0 || !read_from_start(cmdline.get(), buffer_, true)) return false;
  if (keep_) known.cmdline.keep(cmdline, allowance());
  return true;
}

void ProcessSnapshot::add(const Known& known) {
  if (count_ == programs_.size()) programs_.emplace_back();
  RunningProgram& program = programs_[count_++];
  program.exe = program_name(first_field(buffer_), known.comm);
  program.started_at = known.started_at;
}

void ProcessSnapshot::refresh() {
  count_ = 0;
  ++generation_;
  allowance_.reset();
  // The rest of the process may have opened more since.
  if (++refreshes_ % kMeasureEvery == 0) shed_beyond(allowance());
  UniqueFd root(open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  DIR* dir = root.get() >= 0 && boot_time(root.get()) ? fdopendir(root.get()) : nullptr;
  if (dir != nullptr) {
    root.release();  // the listing owns it now; openat() through it leaves its place alone
    const int root_fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
      int pid = 0;
      if (!parse_pid(entry->d_name, pid)) continue;
      auto [it, added] = known_.try_emplace(pid);
      Known& known = it->second;
      bool same = !added && known.inode == entry->d_ino;
      if (!same) {
        known.cmdline.reset();
        known.inode = entry->d_ino;
      }
      if (same ? read_known(root_fd, entry->d_name, known) : read_new(root_fd, entry->d_name, known)) {
        known.seen = generation_;
        add(known);
      }
    }
    closedir(dir);
  }
  // Processes that ended, or were not readable this time.
  for (auto it = known_.begin(); it != known_.end();) {
    if (it->second.seen == generation_) {
      ++it;
      continue;
    }
    it = known_.erase(it);
  }
}

std::unique_ptr<ProcessList> system_process_list() { return std::make_unique<ProcessSnapshot>(); }

}  // namespace qs::platform
