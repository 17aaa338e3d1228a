#include "storage/own_files.h"

#include <sys/stat.h>

#include "platform/data_folder.h"

namespace qs::storage {
namespace {

namespace fs = std::filesystem;

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

bool is_data_file(const fs::path& target) {
  const auto dir = platform::data_dir();
  struct stat dir_info {};
  if (!dir || ::stat(dir->c_str(), &dir_info) != 0) return false;
  struct stat found {};
  const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (::stat(parent.c_str(), &found) == 0 && same_file(found, dir_info)) return true;
  if (::stat(target.c_str(), &found) != 0) return false;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(*dir, error)) {
    struct stat own {};
    if (::stat(entry.path().c_str(), &own) == 0 && same_file(own, found)) return true;
  }
  return false;
}

}  // namespace qs::storage
