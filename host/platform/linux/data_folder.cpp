#include "platform/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace qs::platform {
namespace {

std::filesystem::path absolute_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

// $HOME first, as GLib does, then the password database.
std::filesystem::path home_dir() {
  if (auto home = absolute_env("HOME"); !home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return std::filesystem::path(found->pw_dir);
  }
  return {};
}

}  // namespace

std::expected<std::filesystem::path, std::string> user_config_dir() {
  if (auto configured = absolute_env("XDG_CONFIG_HOME"); !configured.empty()) return configured;
  auto home = home_dir();
  if (home.empty()) return std::unexpected(std::string("cannot find the home directory"));
  return home / ".config";
}

std::expected<std::filesystem::path, std::string> private_config_subdir(std::string_view name) {
  auto base = user_config_dir();
  if (!base) return base;
  auto dir = *base / name;
  int made = ::mkdir(dir.c_str(), 0700);
  if (made != 0 && errno == ENOENT) {
    std::error_code error;
    std::filesystem::create_directories(*base, error);
    if (error) return std::unexpected(error.message());
    made = ::mkdir(dir.c_str(), 0700);
  }
  if (made != 0 && errno != EEXIST) return std::unexpected(std::system_category().message(errno));
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0) return std::unexpected(std::system_category().message(errno));
  if (!S_ISDIR(info.st_mode)) return std::unexpected(std::system_category().message(ENOTDIR));
  // Narrowed where we may; a folder of another owner stays as it is.
  if ((info.st_mode & 077) != 0) ::chmod(dir.c_str(), info.st_mode & 0700);
  return dir;
}

}  // namespace qs::platform
