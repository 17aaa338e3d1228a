/*
 * Launches an update script as a /bin/sh process in a session of its own, tells whether it got
 * going, and makes the private folder for it. The script's standard output is the write end of a
 * pipe, and only the exact line "started" read from the other end counts as success. On anything
 * else the launch waits for the child to end and returns false.
 */
#include "platform/update_install.h"

#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace qs::platform {
namespace {

constexpr std::string_view kStarted = "started\n";

// Reads until the handshake line is complete or the writers are gone.
std::string read_handshake(int fd) {
  std::string line;
  char byte = 0;
  // Stops at eight bytes, the length of kStarted, so a longer line is cut there and cannot match;
  // end of file or a read error gives back what came so far.
  while (line.size() < kStarted.size()) {
    const ssize_t got = ::read(fd, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    line += byte;
    if (byte == '\n') break;
  }
  return line;
}

class SpawnSetup {
 public:
  SpawnSetup(int handshake_fd) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions_, handshake_fd, 1);
    posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_init(&attr_);
    // A spawned program inherits blocked signals and an ignored SIGPIPE, so the script gets an
    // empty mask and the default SIGPIPE.
    sigset_t none;
    sigemptyset(&none);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &pipe);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                         POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attr_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

}  // namespace

Installer native_installer() { return Installer::debian; }

std::filesystem::path update_folder_root() { return g_get_user_runtime_dir(); }

std::expected<std::filesystem::path, std::string> make_private_folder(const std::filesystem::path& root) {
  // mkdtemp writes the chosen name over the X's in this buffer, which must therefore be writable.
  std::string pattern = (root / (std::string(kUpdateFolderPrefix) + "XXXXXX")).string();
  // mkdtemp makes it 0700 under a fresh random name, so nothing planted can be in the way.
  if (::mkdtemp(pattern.data()) == nullptr) return std::unexpected(std::string(std::strerror(errno)));
  return std::filesystem::path(pattern);
}

std::expected<std::string, std::string> update_script_bytes(std::string_view utf8_script) {
  return std::string(utf8_script);
}

long own_process_id() { return static_cast<long>(::getpid()); }

bool start_update_script(const std::filesystem::path& script) {
  int handshake[2];
  // Close-on-exec leaves the script only the copy on its descriptor 1. The write end is closed
  // here before reading: while this process held it, a script that died early would never give end
  // of file.
  if (::pipe2(handshake, O_CLOEXEC) != 0) return false;
  pid_t child = 0;
  int spawned = 0;
  {
    SpawnSetup setup(handshake[1]);
    std::string shell = "/bin/sh";
    std::string path = script.string();
    char* argv[] = {shell.data(), path.data(), nullptr};
    spawned = ::posix_spawn(&child, shell.c_str(), setup.actions(), setup.attr(), argv, environ);
  }
  ::close(handshake[1]);
  const std::string line = spawned == 0 ? read_handshake(handshake[0]) : std::string();
  ::close(handshake[0]);
  if (line == kStarted) return true;  // the script carries on after this process ends
  if (spawned == 0) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return false;
}

}  // namespace qs::platform
